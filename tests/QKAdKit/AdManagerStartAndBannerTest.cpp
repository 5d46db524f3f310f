/*
 * Checks the ads service start and banner loading. startAdService runs its before-block only on
 * the first call, queues the completions of calls made while initializing and runs them in order
 * when done, and runs later completions at once; only the first start registers test devices. The
 * banner tests build a 390-wide container under the root screen and check how each loadBannerAd
 * variant configures the banner and sets a height rule to the adaptive banner height plus padding.
 */
#include "AdKitTestSupport.h"

#include "Platform/Ads/AdSize.h"
#include "Platform/Ads/BannerView.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <QVBoxLayout>

namespace ads = platform::ads;
using State = QKAdManager::AdServiceInitializationState;
using Attribute = QKLayoutConstraint::Attribute;

namespace {

using StartTest = AdManagerTest;

TEST_F(StartTest, StartsOnceRunningQueuedCompletionsInOrderAndLaterOnesAtOnce) {
    QStringList journal;
    const auto note = [&journal](const char* what) { return [&journal, what] { journal << what; }; };

    // The second extra device is already a built-in one, so it is expected only once in the
    // registered list.
    manager->startAdService(QStringList{"EXTRA1", QKAdAccount::builtInTestDevices.first()},
                            QStringList{"partner"}, note("before"), note("first"));
    EXPECT_EQ(manager->adServiceInitializationState, State::initializing);
    manager->startAdService(QStringList{"EXTRA2"}, std::nullopt, note("before again"), note("second"));
    // The second call's before-block never runs, and its completion waits in the queue.
    EXPECT_EQ(journal, QStringList{"before"});

    ASSERT_TRUE(waitFor([&] { return manager->adServiceInitializationState == State::initialized; }));
    EXPECT_EQ(journal, QStringList({"before", "first", "second"}));
    EXPECT_TRUE(manager->adServiceInitializtionCallbacks.empty());
    // The built-in devices first, then the caller's new ones; only the first start registers them.
    EXPECT_EQ(service.testDeviceIdentifiers(), QKAdAccount::builtInTestDevices + QStringList{"EXTRA1"});
    EXPECT_EQ(service.partnerTestDevices(), QStringList{"partner"});
    // One SDK INIT line is expected per adapter status.
    EXPECT_EQ(home.logLines().filter(QKAdManager::logPrefix + "SDK INIT --> ").size(),
              qsizetype(service.adapterStatuses().size()));

    // Once initialized, the completion runs synchronously and the before-block is skipped.
    manager->startAdService(std::nullopt, std::nullopt, note("before late"), note("late"));
    EXPECT_EQ(journal, QStringList({"before", "first", "second", "late"}));
}

TEST_F(StartTest, DebugModeLogsTheDeviceHashButNeverTheAdvertisingIdentifier) {
    bool started = false;
    manager->startAdService(std::nullopt, std::nullopt, true, {}, [&] { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }));
    EXPECT_TRUE(manager->isDebugMode);
    // The device hash is expected in exactly one log line, and no line mentions IDFA.
    EXPECT_EQ(home.logLines().filter(ads::AdsService::partnerTestDeviceHash()).size(), 1);
    EXPECT_TRUE(home.logLines().filter("IDFA").isEmpty());
}

// A banner container as the screens make one: a view of the root screen with a width, maybe with height
// rules of its own.
class BannerTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        // The container is owned by the root view, so the fixture's teardown of the window removes
        // it.
        container = new QWidget(root->view());
        container->setGeometry(0, 600, 390, 80);
        banner = new ads::BannerView(container, &service);
    }

    qreal expectedBannerHeight() const {
        // The adaptive banner height for the container's width, which the banner and height rules
        // are expected to get.
        return ads::AdSize::currentOrientationAnchoredAdaptiveBanner(container->width()).size.height();
    }

    QWidget* container = nullptr;
    ads::BannerView* banner = nullptr;
};

TEST_F(BannerTest, ThePaddingVariantSetsTheContainersOwnActiveHeightRule) {
    enum class Rule { OwnActive, OwnInactive, AsSecondItem, None };
    struct Case {
        const char* name;
        Rule rule;
        bool changed;
    };
    // Only a height rule that is active and has the container as either item is changed; an
    // inactive rule or none is left alone.
    const std::vector<Case> cases = {
        {"its own active height", Rule::OwnActive, true},
        {"an inactive one", Rule::OwnInactive, false},
        {"height as the second item", Rule::AsSecondItem, true},
        {"no height rule", Rule::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes the previous case's rules, so the manager finds only this case's rules.
        for (QKLayoutConstraint* old : QKLayoutConstraint::constraints(container))
            delete old;
        QKLayoutConstraint* width = QKLayoutConstraint::width(container, 390);
        QKLayoutConstraint* rule = nullptr;
        if (c.rule == Rule::OwnActive || c.rule == Rule::OwnInactive)
            rule = QKLayoutConstraint::height(container, 50, c.rule == Rule::OwnActive);
        else if (c.rule == Rule::AsSecondItem)
            rule = QKLayoutConstraint::make(container, banner, Attribute::height, container,
                                            Attribute::height, 50);

        // A padding of 8 is added on both sides, so a changed rule becomes the banner height plus
        // 16.
        manager->loadBannerAd(true, "unit/banner", banner, container, root, 8);
        if (rule) {
            EXPECT_EQ(rule->constant(), c.changed ? expectedBannerHeight() + 16 : 50);
        }
        EXPECT_EQ(width->constant(), 390);
        // The banner loads either way.
        EXPECT_EQ(banner->adUnitID(), "unit/banner");
        EXPECT_EQ(banner->delegate(), manager.get());
        EXPECT_EQ(banner->rootWidget(), root->view());
        EXPECT_EQ(banner->adSize().size.height(), expectedBannerHeight());
        // The last log line names the size the banner was loaded with.
        EXPECT_EQ(home.logLines().last(),
                  "Load banner ad with size --> " +
                      ads::AdSize::currentOrientationAnchoredAdaptiveBanner(390).toString());
    }
}

TEST_F(BannerTest, TheHeightRuleVariantGivesTheRuleTheBannerHeight) {
    // A height rule on the banner itself takes the banner height with no padding.
    QKLayoutConstraint* rule = QKLayoutConstraint::height(banner, 0);
    manager->loadBannerAd(banner, rule, "unit/banner", container, root);
    EXPECT_EQ(rule->constant(), expectedBannerHeight());
    EXPECT_EQ(banner->adUnitID(), "unit/banner");
}

TEST_F(BannerTest, BannersLoadBeforeTheStartAndOnlyLogTheirEvents) {
    QKLayoutConstraint* rule = QKLayoutConstraint::height(container, 50);
    // With the load flag off the rule keeps 50 and no unit is set on the banner.
    manager->loadBannerAd(false, "unit/banner", banner, container, root, 8); // the load flag off
    EXPECT_EQ(rule->constant(), 50);
    EXPECT_TRUE(banner->adUnitID().isEmpty());

    // Loads before the start; a padding of 12 makes the rule the banner height plus 24.
    manager->loadBannerAd(true, "unit/banner", banner, container, root, 12);
    const QString received = QKAdManager::logPrefix + "BANNER -> bannerViewDidReceiveAd -> unit/banner";
    ASSERT_TRUE(waitFor([&] { return home.logLines().contains(received); }));
    EXPECT_TRUE(banner->hasAd());

    service.switches().failNextCall();
    manager->loadBannerAd(true, "unit/banner", banner, container, root, 12);
    const QString failed = QKAdManager::logPrefix + "BANNER -> bannerViewDidFailToReceiveAd -> unit/banner";
    ASSERT_TRUE(waitFor([&] { return home.logLines().contains(failed); }));
    // A failed load leaves the height set by the earlier load.
    EXPECT_EQ(rule->constant(), expectedBannerHeight() + 24); // the layout stays
}

TEST_F(BannerTest, ABannerOutlivingItsManagerNoLongerCallsIt) {
    manager->loadBannerAd(true, "unit/banner", banner, container, root, 8);
    // Destroying the manager clears the banner's delegate, so the late answer reaches no one.
    manager.reset();
    EXPECT_EQ(banner->delegate(), nullptr);
    settle(); // the answer arrives with no one to tell
}

} // namespace
