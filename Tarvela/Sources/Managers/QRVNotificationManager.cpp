#include "Managers/QRVNotificationManager.h"

#include <memory>

namespace {

std::unique_ptr<QRVNotificationManager>& instance() {
    static std::unique_ptr<QRVNotificationManager> manager;
    return manager;
}

} // namespace

QRVNotificationManager& QRVNotificationManager::shared() {
    auto& manager = instance();
    if (!manager)
        manager.reset(new QRVNotificationManager());
    return *manager;
}

void QRVNotificationManager::resetShared() {
    auto& manager = instance();
    if (manager)
        manager->resignDelegates();
    manager.reset();
}
