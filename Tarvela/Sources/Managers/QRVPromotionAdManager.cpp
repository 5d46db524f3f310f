/*
 * Holds the shared promotion manager and runs its single fetch. Requests made before the fetch
 * ends queue their completions, and only the first of them starts the read. The read's answer
 * stores the list, marks the fetch done and calls every queued completion in order.
 */
#include "Managers/QRVPromotionAdManager.h"

#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAd.h"

namespace {
// The manager is owned by a shared_ptr because the fetch captures weak_from_this(), which works
// only for shared-owned objects. Dropping the slot makes a running fetch's lock() fail.
std::shared_ptr<QRVPromotionAdManager>& sharedSlot() {
    static std::shared_ptr<QRVPromotionAdManager> manager;
    return manager;
}
} // namespace

QRVPromotionAdManager& QRVPromotionAdManager::shared() {
    std::shared_ptr<QRVPromotionAdManager>& slot = sharedSlot();
    if (!slot)
        slot.reset(new QRVPromotionAdManager);
    return *slot;
}

void QRVPromotionAdManager::resetShared() {
    sharedSlot().reset();
}

void QRVPromotionAdManager::getPromotionAds(Completion completion) {
    if (isDidGetPromotionData && !_isGettingPromotionList) {
        if (completion)
            completion(promotionList);
        return;
    }
    if (completion)
        _spendingCallbacks.push_back(std::move(completion));
    // Later requests that arrive while the read runs only join the queue.
    if (isDidGetPromotionData || _isGettingPromotionList)
        return;
    _isGettingPromotionList = true;
    QRVDataProviderManager::getPromotionAds(
        nullptr, kFetchLimit,
        [weakManager = weak_from_this()](bool,
                                         std::optional<std::vector<std::shared_ptr<QRVPromotionAd>>> list) {
            const std::shared_ptr<QRVPromotionAdManager> manager = weakManager.lock();
            if (!manager)
                return;
            // A failed read, which gives no list, stores an empty one. The done flag then stops
            // any further fetch.
            manager->promotionList = list ? std::move(*list) : Promotions{};
            manager->_isGettingPromotionList = false;
            manager->isDidGetPromotionData = true;
            // A completion may ask again; it is answered at once from the list, not queued behind these.
            std::vector<Completion> waiting = std::move(manager->_spendingCallbacks);
            manager->_spendingCallbacks.clear();
            for (const Completion& callback : waiting)
                callback(manager->promotionList);
        });
}
