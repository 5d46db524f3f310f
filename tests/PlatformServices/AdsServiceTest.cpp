/*
 * Tests the ads service through its public calls: starting it, loading and presenting
 * interstitial, app-open and rewarded ads, native ad loaders and views, adaptive banner sizes and
 * banners. Each test runs on a fresh AdsService whose loads answer after kLoadDelay, and hands it
 * a Journal that turns every delegate callback into an event string. Tests then compare the whole
 * event list, so both the order of callbacks and the absence of extra ones are checked. Failures
 * are forced through the service's switches (fail the next call, go offline) or through bad input,
 * and are checked by error code.
 */
#include "Platform/Ads/AdsService.h"
#include "Platform/Ads/AdLoader.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Ads/AppOpenAd.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/Ads/BannerViewDelegate.h"
#include "Platform/Ads/FullScreenContentDelegate.h"
#include "Platform/Ads/InterstitialAd.h"
#include "Platform/Ads/MediaView.h"
#include "Platform/Ads/NativeAdLoaderDelegate.h"
#include "Platform/Ads/NativeAdView.h"
#include "Platform/Ads/RewardedAd.h"
#include "ServicesTestSupport.h"
#include "support/Screenshots.h"

#include <QLabel>

namespace ads = platform::ads;
using ads::AdError;

namespace {

// Milliseconds the service waits before answering any load; tests compare load times against it
// and wait past it to show that no late answer arrives.
constexpr int kLoadDelay = 60;

// The app's ad manager, as far as the ads see it: a journal of the events in their order.
class Journal : public ads::FullScreenContentDelegate,
                public ads::BannerViewDelegate,
                public ads::NativeAdLoaderDelegate {
public:
    // Full-screen ads and banners both write "impression" and "click", so a test reads these in
    // the context of whichever ad it is driving.
    QStringList events;
    // Holds only the most recent error; each failure callback overwrites it.
    std::optional<AdError> error;
    std::shared_ptr<ads::NativeAd> nativeAd;
    // Runs after a native ad is received and after a native failure, but not after "finished", so
    // a test can see which loader answered.
    std::function<void(ads::AdLoader&)> onNativeAnswer;

    // The ad is stored before the hook runs, so the hook can already read it.
    void adLoaderDidReceiveNativeAd(ads::AdLoader& loader, std::shared_ptr<ads::NativeAd> ad) override {
        events << "nativeReceived";
        nativeAd = std::move(ad);
        if (onNativeAnswer)
            onNativeAnswer(loader);
    }
    void adLoaderDidFailToReceiveAd(ads::AdLoader& loader, const AdError& e) override {
        events << "nativeFailed";
        error = e;
        if (onNativeAnswer)
            onNativeAnswer(loader);
    }
    // Recorded without calling the hook; a failed load is expected to report no "finished" at all.
    void adLoaderDidFinishLoading(ads::AdLoader&) override { events << "nativeFinished"; }

    void adDidRecordImpression(ads::FullScreenAd&) override { events << "impression"; }
    void adDidRecordClick(ads::FullScreenAd&) override { events << "click"; }
    void adWillPresentFullScreenContent(ads::FullScreenAd&) override { events << "willPresent"; }
    void adWillDismissFullScreenContent(ads::FullScreenAd&) override { events << "willDismiss"; }
    void adDidDismissFullScreenContent(ads::FullScreenAd&) override { events << "didDismiss"; }
    void adDidFailToPresentFullScreenContent(ads::FullScreenAd&, const AdError& e) override {
        events << "failToPresent";
        error = e;
    }
    void bannerViewDidReceiveAd(ads::BannerView&) override { events << "received"; }
    void bannerViewDidFailToReceiveAd(ads::BannerView&, const AdError& e) override {
        events << "failed";
        error = e;
    }
    void bannerViewDidRecordImpression(ads::BannerView&) override { events << "impression"; }
    void bannerViewDidRecordClick(ads::BannerView&) override { events << "click"; }
};

class AdsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Set before any test body runs, so every load in every test answers after the same delay.
        service.setLoadDelayMilliseconds(kLoadDelay);
    }

    // Loads a full-screen ad of the format; answers the ad, or the error.
    struct Loaded {
        std::shared_ptr<ads::FullScreenAd> ad;
        std::optional<AdError> error;
        qint64 milliseconds = 0;
    };
    // Turns the asynchronous format-specific load into a blocking call; on timeout it returns an
    // empty Loaded, so callers' checks on the ad fail.
    Loaded load(ads::AdsService::Format format, const QString& unit) {
        // The answer slot is shared with the completion, so it stays valid however long the
        // completion is held.
        auto answer = std::make_shared<std::optional<Loaded>>();
        QElapsedTimer clock;
        clock.start();
        // Generic parameter so one callback fits all three load functions, whichever ad pointer
        // type each passes.
        auto done = [answer, &clock](auto ad, std::optional<AdError> error) {
            *answer = Loaded{std::move(ad), std::move(error), clock.elapsed()};
        };
        if (format == ads::AdsService::Format::AppOpen)
            ads::AppOpenAd::load(service, unit, done);
        else if (format == ads::AdsService::Format::Rewarded)
            ads::RewardedAd::load(service, unit, done);
        else
            ads::InterstitialAd::load(service, unit, done);
        // A completion that ran before load returned would already have filled the slot here.
        EXPECT_FALSE(answer->has_value()); // never inside the call
        waitFor([&] { return answer->has_value(); });
        return answer->value_or(Loaded{});
    }

    ads::AdsService service;
    Journal journal;
};

TEST_F(AdsTest, StartsOnceAndLaterCompletionsRunAtOnce) {
    QStringList calls;
    service.start([&](const auto&) { calls << "first"; });
    service.start([&](const auto&) { calls << "second"; });
    // start has not finished yet, so neither queued completion has run.
    EXPECT_FALSE(service.isStarted());
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_TRUE(waitFor([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, QStringList({"first", "second"}));
    // Two adapters are reported once start completes, and the first is Ready.
    ASSERT_EQ(service.adapterStatuses().size(), 2u);
    EXPECT_EQ(service.adapterStatuses()[0].state, ads::AdapterStatus::State::Ready);

    service.start([&](const auto& statuses) {
        calls << "late";
        EXPECT_EQ(statuses.size(), 2u);
    });
    // Once started, a new completion runs inside the start call itself, so it is already recorded.
    EXPECT_EQ(calls.last(), "late");
    // Waits long enough that a repeated run of any earlier completion would show up in the count.
    QTest::qWait(200);
    EXPECT_EQ(calls.size(), 3); // nothing ran twice
}

TEST_F(AdsTest, FullScreenAdsLoadAfterTheDelayAndShowOverTheWindowUntilClosed) {
    using Format = ads::AdsService::Format;
    for (const Format format : {Format::Interstitial, Format::AppOpen, Format::Rewarded}) {
        SCOPED_TRACE(int(format));
        journal.events.clear();
        const auto loaded = load(format, "unit/exam");
        ASSERT_TRUE(loaded.ad) << (loaded.error ? loaded.error->localizedDescription().toStdString() : "");
        // Allows 5 ms of slack under the load delay for timer granularity.
        EXPECT_GE(loaded.milliseconds, kLoadDelay - 5);
        EXPECT_EQ(loaded.ad->format(), format);
        EXPECT_EQ(loaded.ad->adUnitID(), "unit/exam");

        loaded.ad->setFullScreenContentDelegate(&journal);
        loaded.ad->present(window.get());
        // willPresent arrives inside present; impression follows later, asynchronously.
        EXPECT_EQ(journal.events, QStringList{"willPresent"});
        QWidget* overlay = find<QWidget>("fullScreenAd");
        ASSERT_TRUE(overlay);
        // The overlay covers the whole window.
        EXPECT_EQ(overlay->geometry(), window->rect());
        ASSERT_TRUE(waitFor([&] { return journal.events.contains("impression"); }));

        // The person sees a test advertisement, not the service's unit.
        for (const QLabel* label : overlay->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains("unit/exam")) << label->text().toStdString();
        auto* note = overlay->findChild<QLabel*>("adClickNote");
        ASSERT_TRUE(note);
        // The note stays hidden until the ad content is tapped.
        EXPECT_FALSE(note->isVisible());
        tap("adContentButton");
        EXPECT_EQ(journal.events.last(), "click");
        EXPECT_TRUE(find<QWidget>("fullScreenAd")); // a click closes nothing and opens nothing, and says why
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), ads::AdOverlay::kClickNote);

        tap("adCloseButton");
        ASSERT_TRUE(waitFor([&] { return journal.events.last() == "didDismiss"; }));
        EXPECT_FALSE(find<QWidget>("fullScreenAd"));
        EXPECT_EQ(journal.events,
                  QStringList({"willPresent", "impression", "click", "willDismiss", "didDismiss"}));

        // An ad shows once.
        loaded.ad->present(window.get());
        // A second present of the same ad fails asynchronously with AdAlreadyUsed and puts up no
        // overlay.
        ASSERT_TRUE(waitFor([&] { return journal.events.last() == "failToPresent"; }));
        EXPECT_EQ(journal.error->code(), AdError::Code::AdAlreadyUsed);
        EXPECT_FALSE(find<QWidget>("fullScreenAd"));
    }
}

TEST_F(AdsTest, TheTestAdAndItsNoteFitBothPhonesInBothLooks) {
    for (const char* device : {"iphone-se", "iphone-14"}) {
        // A new window per device profile, so the overlay is laid out for that screen size.
        window = std::make_unique<platform::ui::Window>(*platform::ui::DeviceProfile::named(device));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (const auto style : {platform::ui::InterfaceStyle::Light, platform::ui::InterfaceStyle::Dark}) {
            const QString look = style == platform::ui::InterfaceStyle::Dark ? "dark" : "light";
            SCOPED_TRACE((device + (" " + look)).toStdString());
            window->setOverrideInterfaceStyle(style);
            const auto loaded = load(ads::AdsService::Format::Interstitial, "tarvela/interstitial/dashboard");
            ASSERT_TRUE(loaded.ad);
            loaded.ad->present(window.get());
            tap("adContentButton");
            auto* note = find<QLabel>("adClickNote");
            ASSERT_TRUE(note);
            // Maps the note's origin into window coordinates so its whole rectangle can be tested
            // against the window.
            const QRect shown(note->mapTo(window.get(), QPoint()), note->size());
            EXPECT_TRUE(window->rect().contains(shown));
            // Holds only if the note is tall enough for its wrapped text at its current width, so
            // no line is cut off.
            EXPECT_GE(note->height(), note->heightForWidth(note->width()));
            saveScreenshot(window.get(), QString("test-ad-%1-%2.png").arg(device, look));
            tap("adCloseButton");
            // The overlay must be gone before the next pass presents another ad on the same
            // window.
            ASSERT_TRUE(waitFor([&] { return !find<QWidget>("fullScreenAd"); }));
        }
    }
}

TEST_F(AdsTest, AnAdOnScreenStaysAliveWithoutOwner) {
    auto loaded = load(ads::AdsService::Format::Interstitial, "unit/dashboard");
    ASSERT_TRUE(loaded.ad);
    std::weak_ptr<ads::FullScreenAd> weak = loaded.ad;
    loaded.ad->setFullScreenContentDelegate(&journal);
    loaded.ad->present(nullptr); // no root: the app's window
    // Drops the test's own reference; the ad must still be held by whatever shows it.
    loaded.ad.reset();
    ASSERT_FALSE(weak.expired());
    tap("adCloseButton");
    ASSERT_TRUE(waitFor([&] { return journal.events.contains("didDismiss"); }));
    QTest::qWait(10);
    // Flushes deferred deletions so that whatever held the ad while it was shown is released
    // before expiry is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weak.expired());
}

TEST_F(AdsTest, ARewardedAdGrantsItsRewardOnlyToThoseWhoWatchLongEnough) {
    constexpr int kRewardDelay = 80;
    // Set before loading, so each rewarded ad in the loop uses this delay.
    service.setRewardDelayMilliseconds(kRewardDelay);
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        journal.events.clear();
        const auto loaded = load(ads::AdsService::Format::Rewarded, "unit/rewarded");
        auto ad = std::dynamic_pointer_cast<ads::RewardedAd>(loaded.ad);
        ASSERT_TRUE(ad);
        ad->setFullScreenContentDelegate(&journal);
        // The callback adds "reward" to the same journal, so its position among the delegate
        // events is checked too.
        ad->present(window.get(), [&] { journal.events << "reward"; });
        ASSERT_TRUE(waitFor([&] { return journal.events.contains("impression"); }));
        auto* rewardLabel = find<QLabel>("adRewardLabel");
        ASSERT_TRUE(rewardLabel);
        const QString promise = rewardLabel->text();
        // Only the watching pass waits for the reward; the other closes right after the
        // impression, before the reward delay has passed.
        if (watched) {
            ASSERT_TRUE(waitFor([&] { return journal.events.contains("reward"); }));
            EXPECT_TRUE(ad->hasGrantedReward());
            // The reward label changes once the reward is granted.
            EXPECT_NE(rewardLabel->text(), promise);
        }
        tap("adCloseButton");
        ASSERT_TRUE(waitFor([&] { return journal.events.contains("didDismiss"); }));
        // Waits past the reward delay so a reward granted after closing would still show up in the
        // events.
        QTest::qWait(kRewardDelay + 40);
        const QStringList reward = watched ? QStringList{"reward"} : QStringList{};
        const QStringList expected =
            QStringList{"willPresent", "impression"} + reward + QStringList{"willDismiss", "didDismiss"};
        EXPECT_EQ(journal.events, expected);
        EXPECT_EQ(ad->hasGrantedReward(), watched);
    }
}

TEST_F(AdsTest, ANativeLoaderAnswersEachLoadOnceAndNothingOnceItIsGone) {
    using Position = ads::NativeAdViewOptions::AdChoicesPosition;
    // The app keeps its own state with its loader.
    struct KeyedLoader : ads::AdLoader {
        using AdLoader::AdLoader;
        QString key;
    };
    // Each loader built here starts with the key "request-1" and reports to the shared journal;
    // types default to Native only.
    auto make = [&](std::vector<ads::AdLoader::AdType> types = {ads::AdLoader::AdType::Native}) {
        auto loader = std::make_unique<KeyedLoader>("unit/native", window.get(), std::move(types),
                                                    ads::NativeAdViewOptions{Position::BottomLeft}, &service);
        loader->key = "request-1";
        loader->setDelegate(&journal);
        return loader;
    };
    QString answeredKey;
    journal.onNativeAnswer = [&](ads::AdLoader& loader) {
        if (auto* keyed = dynamic_cast<KeyedLoader*>(&loader))
            answeredKey = keyed->key;
    };

    auto loader = make();
    loader->load();
    // The second load while one is pending is ignored: after an extra delay there is still one
    // "nativeReceived" and one "nativeFinished".
    loader->load(); // one load at a time
    // Nothing is reported inside the load calls.
    EXPECT_TRUE(journal.events.isEmpty());
    ASSERT_TRUE(waitFor([&] { return journal.events.contains("nativeFinished"); }));
    QTest::qWait(kLoadDelay + 20);
    EXPECT_EQ(journal.events, QStringList({"nativeReceived", "nativeFinished"}));
    EXPECT_EQ(answeredKey, "request-1");
    const auto ad = journal.nativeAd;
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->headline() && ad->advertiser() && ad->body() && ad->callToAction() && ad->icon() &&
                ad->price());
    EXPECT_GT(ad->starRating().value_or(0), 0);
    EXPECT_GT(ad->mediaContent().aspectRatio, 1);
    // The position passed in the loader's options reaches the ad.
    EXPECT_EQ(ad->adChoicesPosition(), Position::BottomLeft);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<ads::AdLoader::AdType> types;
        AdError::Code code;
    };
    // failNextCall gives NoFill; a loader with no ad types gives InvalidRequest.
    const std::vector<Case> failures{
        {"fail next",
         [&] { service.switches().failNextCall(); },
         {ads::AdLoader::AdType::Native},
         AdError::Code::NoFill},
        {"no native type", [] {}, {}, AdError::Code::InvalidRequest},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        journal.events.clear();
        c.arrange();
        auto failing = make(c.types);
        failing->load();
        ASSERT_TRUE(waitFor([&] { return journal.events.contains("nativeFailed"); }));
        // Leaves time for a "nativeFinished" to arrive if one were sent after the failure.
        QTest::qWait(20);
        EXPECT_EQ(journal.events, QStringList{"nativeFailed"}); // no "finished" after a failure
        EXPECT_EQ(journal.error->code(), c.code);
    }

    // A loader let go while it loads answers nothing.
    journal.events.clear();
    auto dropped = make();
    dropped->load();
    // Destroying the loader while its load is pending must stop any answer from reaching the
    // delegate.
    dropped.reset();
    QTest::qWait(kLoadDelay + 40);
    EXPECT_TRUE(journal.events.isEmpty());
}

TEST_F(AdsTest, ANativeAdViewShowsTheMediaAndTheAdChoicesMarkInTheAskedCorner) {
    using Position = ads::NativeAdViewOptions::AdChoicesPosition;
    auto* view = new ads::NativeAdView(window.get());
    // A 300 x 250 view; the mark must land in the half of it that matches each asked corner.
    view->setGeometry(0, 100, 300, 250);
    auto* media = new ads::MediaView(view);
    media->setGeometry(0, 60, 300, 150);
    auto* headline = new QLabel(view);
    view->setMediaView(media);
    view->setHeadlineView(headline);
    view->show();
    // Before any ad is set, no mark exists.
    EXPECT_FALSE(find<QWidget>("adChoicesView")); // no ad, no mark
    EXPECT_EQ(view->headlineView(), headline);

    const std::vector<std::pair<Position, Qt::Corner>> corners{{Position::TopRight, Qt::TopRightCorner},
                                                               {Position::TopLeft, Qt::TopLeftCorner},
                                                               {Position::BottomRight, Qt::BottomRightCorner},
                                                               {Position::BottomLeft, Qt::BottomLeftCorner}};
    for (const auto& [position, corner] : corners) {
        ads::NativeAd::Assets assets;
        assets.mediaContent = {QPixmap(200, 100), 2.0};
        view->setNativeAd(std::make_shared<ads::NativeAd>("unit/native", assets, position));
        EXPECT_EQ(media->mediaContent().aspectRatio, 2.0);
        auto* mark = find<QWidget>("adChoicesView");
        ASSERT_TRUE(mark);
        const QRect area = view->rect();
        const QRect at = mark->geometry();
        const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
        const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
        // The mark's top-left falls left of the centre only for left corners, and above it only
        // for top corners.
        EXPECT_EQ(at.left() < area.center().x(), left) << int(position);
        EXPECT_EQ(at.top() < area.center().y(), top) << int(position);
        EXPECT_TRUE(area.contains(at)) << int(position);
    }
    // Clearing the ad removes the mark and resets the media's aspect ratio to 0.
    view->setNativeAd(nullptr);
    EXPECT_FALSE(find<QWidget>("adChoicesView"));
    EXPECT_EQ(media->mediaContent().aspectRatio, 0);
}

TEST_F(AdsTest, LoadsFailOnDemandOfflineAndForAnEmptyUnit) {
    struct Case {
        const char* name;
        std::function<void(ads::AdsService&)> arrange;
        QString unit;
        AdError::Code code;
    };
    const std::vector<Case> cases{
        {"fail next", [](auto& s) { s.switches().failNextCall(); }, "unit/a", AdError::Code::NoFill},
        {"offline", [](auto& s) { s.switches().setOffline(true); }, "unit/a", AdError::Code::NetworkError},
        {"empty unit", [](auto&) {}, "", AdError::Code::InvalidRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case forces its failure on the shared service before loading.
        c.arrange(service);
        const auto failed = load(ads::AdsService::Format::Interstitial, c.unit);
        EXPECT_FALSE(failed.ad);
        ASSERT_TRUE(failed.error);
        EXPECT_EQ(failed.error->code(), c.code);
        // Offline persists until turned off, so it is reset before the following load;
        // failNextCall is spent by the failed load.
        service.switches().setOffline(false);
        // A good unit loads after each failure, so no forced failure carries over.
        EXPECT_TRUE(load(ads::AdsService::Format::Interstitial, "unit/a").ad); // the next load works
    }
}

TEST_F(AdsTest, AnchoredAdaptiveBannerSizes) {
    // The window is 844 points high, so 15 % of it never limits below 90.
    const std::vector<std::pair<qreal, QSizeF>> cases{{390, {390, 61}}, {375, {375, 59}}, {320, {320, 50}},
                                                      {200, {200, 50}}, {728, {728, 90}}, {0, {}}};
    for (const auto& [width, size] : cases) {
        const auto adSize = ads::AdSize::currentOrientationAnchoredAdaptiveBanner(width);
        EXPECT_EQ(adSize.size, size) << width;
        EXPECT_EQ(adSize.isValid(), width > 0);
    }
    EXPECT_EQ(ads::AdSize{QSizeF(390, 61)}.toString(), "AdSize(390 x 61)");
}

TEST_F(AdsTest, BannerReportsItsLoadsToTheDelegate) {
    auto* banner = new ads::BannerView(window.get(), &service);
    banner->setAdUnitID("unit/banner");
    banner->setDelegate(&journal);
    banner->setRootWidget(window.get());
    banner->setAdSize(ads::AdSize::currentOrientationAnchoredAdaptiveBanner(390));
    banner->move(0, 700);
    banner->show();
    // The banner takes its size from the ad size: 390 wide gives 390 x 61.
    EXPECT_EQ(banner->size(), QSize(390, 61));

    // Two loads in a row: only the second answers.
    banner->load();
    banner->load();
    ASSERT_TRUE(waitFor([&] { return journal.events.contains("impression"); }));
    // Waits past one more load delay so that an answer to the first load would still appear in the
    // events.
    QTest::qWait(kLoadDelay + 20);
    EXPECT_EQ(journal.events, QStringList({"received", "impression"}));
    EXPECT_TRUE(banner->hasAd());

    tap(banner);
    EXPECT_EQ(journal.events.last(), "click");

    // Only the next load fails; the switch is spent by it.
    service.switches().failNextCall();
    banner->load();
    ASSERT_TRUE(waitFor([&] { return journal.events.last() == "failed"; }));
    EXPECT_EQ(journal.error->code(), AdError::Code::NoFill);
    // A failed load leaves the earlier ad in place.
    EXPECT_TRUE(banner->hasAd()); // the ad shown before stays

    // No ad size is set on this banner, and its load fails with InvalidRequest.
    auto* unsized = new ads::BannerView(window.get(), &service);
    unsized->setAdUnitID("unit/banner");
    unsized->setDelegate(&journal);
    unsized->load();
    // The journal's error is already set from the NoFill failure, so reading its code while
    // waiting is valid.
    ASSERT_TRUE(waitFor([&] { return journal.error->code() == AdError::Code::InvalidRequest; }));
    EXPECT_FALSE(unsized->hasAd());
}

} // namespace
