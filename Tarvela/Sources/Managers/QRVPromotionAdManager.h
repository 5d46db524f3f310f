#pragma once

#include <functional>
#include <memory>
#include <vector>

class QRVPromotionAd;

// The published house promotions, fetched once per process and then answered from memory. A failed fetch
// counts as one that found nothing: there is no second fetch until the next launch. Main thread only.
class QRVPromotionAdManager : public std::enable_shared_from_this<QRVPromotionAdManager> {
public:
    using Promotions = std::vector<std::shared_ptr<QRVPromotionAd>>;
    using Completion = std::function<void(const Promotions&)>;

    // Made on first use.
    static QRVPromotionAdManager& shared();
    // Ends the shared manager (a fetch still running finds it gone), so that the next shared() starts
    // afresh (tests).
    static void resetShared();

    // The promotions in fetched order: by priority, then as the read returned them.
    Promotions promotionList;
    // A fetch has ended, successfully or not.
    bool isDidGetPromotionData = false;

    // Answers at once, before returning, once a fetch has ended; until then the completion waits in line and
    // the first request starts the one fetch. Waiting completions are called in the order they came.
    void getPromotionAds(Completion completion);

    static constexpr int kFetchLimit = 100;

private:
    QRVPromotionAdManager() = default;

    std::vector<Completion> _spendingCallbacks;
    bool _isGettingPromotionList = false;
};
