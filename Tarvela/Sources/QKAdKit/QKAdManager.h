#pragma once

#include "Platform/Ads/AdsService.h"
#include "Platform/Ads/BannerViewDelegate.h"
#include "Platform/Ads/FullScreenContentDelegate.h"
#include "Platform/Ads/NativeAdLoaderDelegate.h"
#include "Platform/Ads/NativeAdViewOptions.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QKLayoutConstraint;
class QKNativeAdLoader;
class QWidget;

namespace platform::ads {
struct AdSize;
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
} // namespace platform::ads

namespace platform::ui {
class ViewController;
class Window;
} // namespace platform::ui

// The one way the app reaches the mobile ads service: starts it, loads adaptive banners, keeps interstitials,
// the app-open ad and rewarded ads loaded ahead of time and shows them under its serving limits, loads native
// ads, and asks for the tracking permission. Refusals answer through completions (false); load failures are
// dropped. Main thread only.
class QKAdManager : public QObject,
                    public platform::ads::BannerViewDelegate,
                    public platform::ads::NativeAdLoaderDelegate,
                    public platform::ads::FullScreenContentDelegate {
    Q_OBJECT
public:
    enum class AdServiceInitializationState { notYet, initializing, initialized };

    using Completion = std::function<void()>;
    using BoolCompletion = std::function<void(bool)>;
    using NativeAdCompletion = std::function<void(std::shared_ptr<platform::ads::NativeAd>)>;
    // The time the serving rules measure with.
    using Clock = std::function<QDateTime()>;

    // Prefix of every log line of the module.
    static inline const QString logPrefix = QStringLiteral("ADS --> ");
    // An app-open ad older than this (seconds since it loaded) is never shown.
    static constexpr double appOpenAdExpiry = 14400.0;

    // Process-wide serving limits; the splash screen overrides them at start-up.
    static inline int maxInterstitialAdsPerSession = 4;
    static inline double interstitialAdMinInterval = 120.0; // seconds
    static inline double appOpenAdMinInterval = 90.0;       // seconds

    // Made on first use (on the process's ads service and the system clock) and alive until exit.
    static QKAdManager& shared();
    // Ends the shared manager so that the next shared() starts afresh (tests).
    static void resetShared();

    // service null: the process's; clock empty: the system clock. The app-open clock starts now.
    explicit QKAdManager(platform::ads::AdsService* service = nullptr, Clock clock = {});
    ~QKAdManager() override;

    bool isDebugMode = false;
    AdServiceInitializationState adServiceInitializationState = AdServiceInitializationState::notYet;
    std::vector<Completion> adServiceInitializtionCallbacks;
    int _curInterstitialAdDidServeInSession = 0;
    std::optional<QDateTime> lastDateServeInterstitial;
    bool isFullscreenAdShowing = false;
    std::shared_ptr<platform::ads::AppOpenAd> _appOpenAd;
    std::optional<QString> _appOpenAdUnitID;
    std::optional<QDateTime> _appOpenAdLoadedMoment;
    // Starts at the manager's creation, so no app-open ad shows within the minimum interval of launch.
    std::optional<QDateTime> lastDateServeAppOpenAd;

    // Starts the ads service once; the completion runs when it has started (at once when it already has),
    // completions given meanwhile in the order given. before-start runs only before the first start.
    void startAdService(const std::optional<QStringList>& adMobTestDevices,
                        const std::optional<QStringList>& fanTestDevices, bool isDebugMode,
                        Completion beforeStart, Completion completion);
    void startAdService(const std::optional<QStringList>& adMobTestDevices,
                        const std::optional<QStringList>& fanTestDevices, Completion beforeStart,
                        Completion completion);

    bool isTrackingAuthorizationNotDetermined() const;
    bool isTrackingAuthorizationDenied() const;
    // Shows the platform's tracking prompt (when not answered yet); the partner network's advertiser-tracking
    // flag then follows the answer, and the completion runs on the main queue whatever the answer.
    void requestTrackingAuthorization(Completion completion);

    // Sizes an adaptive banner to the container's width inside the safe area and loads it. This variant gives
    // the banner's height to the given constraint.
    void loadBannerAd(platform::ads::BannerView* bannerView, QKLayoutConstraint* heightConstraint,
                      const QString& adUnitID, QWidget* containerView,
                      platform::ui::ViewController* rootViewController);
    // This variant gives the banner's height plus twice the padding to the container's own active height
    // constraint, when it has one. Nothing happens when isLoad is false.
    void loadBannerAd(bool isLoad, const QString& adUnitID, platform::ads::BannerView* bannerView,
                      QWidget* containerView, platform::ui::ViewController* rootViewController,
                      qreal padding);
    void loadBannerAd(const QString& adUnitID, platform::ads::BannerView* bannerView, QWidget* containerView,
                      platform::ui::ViewController* rootViewController, qreal padding);

    // Loads an interstitial for the unit unless one is kept for it (and the scene). Dropped, not queued,
    // before the ads service has started or when isLoad is false.
    void preloadInterstitialAd(bool isLoad, const QString& adUnitID, platform::ui::Window* scene = nullptr);
    void preloadInterstitialAd(const QString& adUnitID, platform::ui::Window* scene = nullptr);

    // Shows the kept interstitial of the unit over the root screen. The completion runs exactly once: false
    // at once when refused (no root, a full-screen ad on screen, nothing kept, the session limit or the
    // interval when checked); else true when the ad is dismissed, false when it fails to present. A check
    // that is off neither counts nor moves its clock.
    void showInterstitialAd(bool checkSessionLimit, bool checkInterval, const QString& adUnitID,
                            platform::ui::ViewController* rootViewController, platform::ui::Window* scene,
                            BoolCompletion completion);
    // The same on the shared manager; isShow false answers false at once.
    static void showInterstitialAd(bool isShow, bool checkSessionLimit, bool checkInterval,
                                   const QString& adUnitID, platform::ui::ViewController* rootViewController,
                                   platform::ui::Window* scene, BoolCompletion completion);

    // Forgets the kept app-open ad and loads a new one for the unit (remembered for every reload). Nothing
    // happens without a unit, before the ads service has started or when isLoad is false.
    void loadAppOpenAd(const std::optional<QString>& adUnitID, bool isLoad = true);
    // Shows the kept app-open ad when it is fresh and the minimum interval has passed; an expired one is
    // reloaded instead. Nothing happens when isShow is false, without a root, with a full-screen ad on screen
    // or with no ad kept.
    void showAppOpenAd(bool isShow, platform::ui::ViewController* rootViewController);
    void showAppOpenAd(platform::ui::ViewController* rootViewController);
    void resetAppOpenAdServeDate();

    // Loads a rewarded ad for the unit unless one is kept; does not wait for the start.
    void preloadRewardedAd(const QString& adUnitID);
    // Shows the kept rewarded ad; onReward runs when it grants its reward, onDismiss once: true after the ad
    // was dismissed, false when not started, refused, nothing loaded or failed to present.
    void showRewardedAd(const QString& adUnitID, platform::ui::ViewController* rootViewController,
                        Completion onReward, BoolCompletion onDismiss);

    // Loads one native ad; the completion runs exactly once, with the ad or with none. Requests run side by
    // side: a newer one never drops an older one.
    void loadNativeAd(const QString& adUnitID,
                      platform::ads::NativeAdViewOptions::AdChoicesPosition adChoicesPosition,
                      platform::ui::ViewController* rootViewController, NativeAdCompletion completion);

    // Banner events only log.
    void bannerViewDidReceiveAd(platform::ads::BannerView& bannerView) override;
    void bannerViewDidFailToReceiveAd(platform::ads::BannerView& bannerView,
                                      const platform::ads::AdError& error) override;
    void bannerViewDidRecordImpression(platform::ads::BannerView& bannerView) override;
    void bannerViewDidRecordClick(platform::ads::BannerView& bannerView) override;
    void bannerViewWillPresentScreen(platform::ads::BannerView& bannerView) override;
    void bannerViewWillDismissScreen(platform::ads::BannerView& bannerView) override;
    void bannerViewDidDismissScreen(platform::ads::BannerView& bannerView) override;

    void adLoaderDidReceiveNativeAd(platform::ads::AdLoader& loader,
                                    std::shared_ptr<platform::ads::NativeAd> nativeAd) override;
    void adLoaderDidFailToReceiveAd(platform::ads::AdLoader& loader,
                                    const platform::ads::AdError& error) override;

    void adDidDismissFullScreenContent(platform::ads::FullScreenAd& ad) override;
    void adDidFailToPresentFullScreenContent(platform::ads::FullScreenAd& ad,
                                             const platform::ads::AdError& error) override;

private:
    class InterstialAdInfo;
    using InfoPointer = std::shared_ptr<InterstialAdInfo>;

    QDateTime now() const;
    void runInitializationCallbacks();
    void storeInterstitialAd(std::shared_ptr<platform::ads::InterstitialAd> interstitialAd,
                             const std::optional<QString>& adUnitID, platform::ui::Window* scene);
    void loadInterstitialAd(const QString& adUnitID, platform::ui::Window* scene);
    // The kept infos of the unit, narrowed to the scene when one is given (and alive).
    std::vector<InfoPointer> interstitialAdInfos(const QString& adUnitID, platform::ui::Window* scene) const;
    void handleInterstitialAdDismissed(platform::ads::FullScreenAd& interstitialAd, bool didShow);
    void handleRewardedAdDismissed(platform::ads::FullScreenAd& rewardedAd, bool didShow);
    void endFullScreenAd(platform::ads::FullScreenAd& ad, bool didShow);
    void prepareBanner(platform::ads::BannerView* bannerView, const QString& adUnitID,
                       const platform::ads::AdSize& size, platform::ui::ViewController* rootViewController);
    void logBannerEvent(const platform::ads::BannerView& bannerView, const QString& event) const;
    // Takes the pending native request the loader answers for; none when it is unknown or answered.
    std::optional<NativeAdCompletion> takeNativeAdCompletion(platform::ads::AdLoader& loader);
    void becomeDelegate(const std::shared_ptr<platform::ads::FullScreenAd>& ad);

    platform::ads::AdsService& m_service;
    Clock m_clock;

    std::vector<InfoPointer> _interstitialAdInfos;
    std::map<QString, BoolCompletion> _interstitialAdCallbacks;
    std::map<QString, std::shared_ptr<platform::ads::RewardedAd>> _rewardedAds;
    std::map<QString, BoolCompletion> _rewardedAdDismissedCallbacks;
    std::map<QString, NativeAdCompletion> _nativeAdCompletionCallbackBlocks;
    // Every pending native request's loader, by its key, kept alive until it answers.
    std::map<QString, std::unique_ptr<QKNativeAdLoader>> _nativeAdLoaders;

    // The ads and banners that name this manager as delegate; they are told when it goes.
    std::vector<std::weak_ptr<platform::ads::FullScreenAd>> m_delegatedAds;
    QList<QPointer<platform::ads::BannerView>> m_delegatedBanners;
    // Answers that arrive after the manager is gone are dropped.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
