/*
 * Checks rewarded ads, which load before the ads service starts but show only after it, and native
 * ad loads, where each request is answered through its own callback exactly once, with null on
 * failure.
 */
#include "AdKitTestSupport.h"

#include "Platform/Ads/NativeAd.h"

namespace ads = platform::ads;

namespace {

const QString kUnit = QStringLiteral("unit/rewarded");

using RewardedTest = AdManagerTest;

TEST_F(RewardedTest, ShowingAnswersFalseUnlessAnAdWasWatchedAndDismissed) {
    QList<bool> answers;
    const auto answer = [&answers](bool shown) { answers << shown; };

    // Rewards are granted without delay, so the wait for the reward is short.
    service.setRewardDelayMilliseconds(0);
    manager->preloadRewardedAd(kUnit); // loads without waiting for the start
    settle();
    // Three refusals follow, for not started, no root screen and nothing loaded, and each answers
    // false synchronously.
    manager->showRewardedAd(kUnit, root, {}, answer); // not started
    start();
    manager->showRewardedAd(kUnit, nullptr, {}, answer);
    manager->showRewardedAd("unit/none", root, {}, answer); // nothing loaded
    EXPECT_EQ(answers, QList<bool>({false, false, false}));

    int rewards = 0;
    manager->showRewardedAd(
        kUnit, root, [&] { ++rewards; }, answer);
    EXPECT_TRUE(manager->isFullscreenAdShowing);
    // The reward comes while the ad is still on screen; true comes only after it is closed.
    ASSERT_TRUE(waitFor([&] { return rewards == 1; }));
    closeFullScreenAd();
    ASSERT_TRUE(waitFor([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers.last(), true);
    EXPECT_FALSE(manager->isFullscreenAdShowing);

    // The unit reloads at once.
    settle();
    // This show passes no reward callback, so the count stays at the one reward from before.
    manager->showRewardedAd(kUnit, root, {}, answer);
    EXPECT_TRUE(fullScreenAd());
    closeFullScreenAd();
    ASSERT_TRUE(waitFor([&] { return answers.size() == 5; }));
    EXPECT_EQ(rewards, 1);
}

using NativeTest = AdManagerTest;

TEST_F(NativeTest, EveryRequestIsAnsweredExactlyOnceEvenWhenANewerOneFollows) {
    std::vector<std::shared_ptr<ads::NativeAd>> first, second, failed;
    int calls = 0;
    // into makes a callback that counts every answer and keeps the ad, null included.
    const auto into = [&calls](auto& list) {
        return [&calls, &list](std::shared_ptr<ads::NativeAd> ad) {
            ++calls;
            list.push_back(std::move(ad));
        };
    };
    using Position = ads::NativeAdViewOptions::AdChoicesPosition;
    manager->loadNativeAd("unit/native", Position::BottomLeft, root, into(first));
    // The second request is made before the first is answered, yet both must be answered.
    manager->loadNativeAd("unit/native", Position::TopRight, root, into(second));
    ASSERT_TRUE(waitFor([&] { return calls == 2; }));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(first.front() && second.front());
    EXPECT_EQ(first.front()->adChoicesPosition(), Position::BottomLeft);

    // The failed request is answered with a null ad.
    service.switches().failNextCall();
    manager->loadNativeAd("unit/native", Position::TopRight, root, into(failed));
    ASSERT_TRUE(waitFor([&] { return calls == 3; }));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed.front(), nullptr);
    settle();
    // After settling, no extra answer has arrived for any request.
    EXPECT_EQ(calls, 3);
    // Two received lines and one failure line, one per request.
    EXPECT_EQ(home.logLines().filter(QKAdManager::logPrefix + "NATIVE -> RECEIVED").size(), 2);
    EXPECT_EQ(home.logLines().filter(QKAdManager::logPrefix + "NATIVE -> FAILED --> ").size(), 1);
}

} // namespace
