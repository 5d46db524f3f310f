/*
 * Counts review requests in one file-level integer, which clearRecorded resets to zero; nothing is
 * shown.
 */
#include "Platform/UI/StoreReview.h"

namespace platform::ui {

namespace {
int g_requests = 0;
} // namespace

void StoreReview::requestReview() {
    ++g_requests;
}

int StoreReview::requestCount() {
    return g_requests;
}

void StoreReview::clearRecorded() {
    g_requests = 0;
}

} // namespace platform::ui
