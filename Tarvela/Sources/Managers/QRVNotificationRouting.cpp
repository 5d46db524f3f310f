/*
 * Keeps the process's one routing in a function-local static: install() replaces and destroys the
 * previous one, and installed() answers null until something is installed.
 */
#include "Managers/QRVNotificationRouting.h"

namespace {

std::unique_ptr<QRVNotificationRouting>& routing() {
    static std::unique_ptr<QRVNotificationRouting> installed;
    return installed;
}

} // namespace

QRVNotificationRouting* QRVNotificationRouting::installed() {
    return routing().get();
}

void QRVNotificationRouting::install(std::unique_ptr<QRVNotificationRouting> newRouting) {
    routing() = std::move(newRouting);
}
