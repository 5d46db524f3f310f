/*
 * Owns every contact between the app and the ads service: startAdService must finish before
 * interstitials or app-open ads load, and the load callbacks keep each ad and make this manager
 * its delegate. Interstitials are kept per unit and scene, rewarded ads per unit, the app-open ad
 * alone. The dismiss and failure events return through endFullScreenAd, which clears
 * isFullscreenAdShowing, answers the waiting completion and loads the next ad. Every asynchronous
 * answer carries a weak copy of m_alive, so it does nothing once the manager is gone.
 */
#include "QKAdKit/QKAdManager.h"

#include "Platform/Ads/AdSize.h"
#include "Platform/Ads/AppOpenAd.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/Ads/InterstitialAd.h"
#include "Platform/Ads/RewardedAd.h"
#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Foundation/Log.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKNativeAdLoader.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace ads = platform::ads;
using platform::ui::ViewController;
using platform::ui::Window;
using Format = ads::AdsService::Format;

// One kept interstitial: the ad, its unit and the scene it was loaded for (held weakly).
class QKAdManager::InterstialAdInfo {
public:
    // Shared with the ads service's loader, which hands it over; a kept entry with no ad is
    // refused by showInterstitialAd.
    std::shared_ptr<ads::InterstitialAd> interstitialAd;
    std::optional<QString> adUnitID;
    // Becomes null when the window goes; such an entry then matches only lookups made without a
    // scene.
    QPointer<Window> scene;
};

namespace {

// Empty until shared() first runs, and again after resetShared().
std::unique_ptr<QKAdManager>& instance() {
    static std::unique_ptr<QKAdManager> manager;
    return manager;
}

// Negative when to is earlier than from, e.g. 10:02:00 to 10:00:30 gives -90.
double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}

QWidget* rootWidget(ViewController* screen) {
    return screen ? screen->view() : nullptr;
}

// The part of the window's safe-area insets that the view covers.
QMarginsF safeAreaInsets(const QWidget* view) {
    // The insets are read from the platform window only; a plain top-level widget gives zero
    // insets.
    const auto* window = qobject_cast<const Window*>(view->window());
    if (!window || window == view)
        return window ? window->safeAreaInsets() : QMarginsF();
    // The view's frame in window coordinates, so it compares directly with the window's safe
    // frame.
    const QRectF frame(view->mapTo(window, QPoint(0, 0)), QSizeF(view->size()));
    const QRectF safe = window->safeAreaFrame();
    // Each side counts only the part of the safe-area margin that overlaps the view. Example: safe
    // frame top 44, bottom 810, view at y 0 with height 844 gives top 44 and bottom 34; the same
    // view moved to y 100 with height 700 gives 0 and 0.
    return QMarginsF(qMax<qreal>(0, safe.left() - frame.left()), qMax<qreal>(0, safe.top() - frame.top()),
                     qMax<qreal>(0, frame.right() - safe.right()),
                     qMax<qreal>(0, frame.bottom() - safe.bottom()));
}

// The anchored adaptive banner for the container's width inside the safe area, logged.
ads::AdSize adaptiveBannerSize(const QWidget* containerView) {
    const QMarginsF insets = safeAreaInsets(containerView);
    // Example: a container 844 wide with 47 of safe-area inset on each side gives a 750-wide
    // banner.
    const qreal width = containerView->width() - insets.left() - insets.right();
    const ads::AdSize size = ads::AdSize::currentOrientationAnchoredAdaptiveBanner(width);
    platform::log(QStringLiteral("Load banner ad with size --> ") + size.toString());
    return size;
}

} // namespace

QKAdManager& QKAdManager::shared() {
    auto& manager = instance();
    // Built on first use with the default service and the system clock.
    if (!manager)
        manager = std::make_unique<QKAdManager>();
    return *manager;
}

void QKAdManager::resetShared() {
    instance().reset();
}

QKAdManager::QKAdManager(ads::AdsService* service, Clock clock)
    : m_service(service ? *service : ads::AdsService::shared()), m_clock(std::move(clock)) {
    // Counts the launch as a serve, so showAppOpenAd refuses until appOpenAdMinInterval seconds
    // after construction.
    lastDateServeAppOpenAd = now();
}

QKAdManager::~QKAdManager() {
    // Expires first, so a load or start answer arriving during or after destruction sees the
    // manager as gone.
    m_alive.reset();
    // Only ads and banners that still name this manager are cleared, so a delegate set later by
    // another owner is left alone.
    for (const auto& weak : m_delegatedAds)
        if (auto ad = weak.lock(); ad && ad->fullScreenContentDelegate() == this)
            ad->setFullScreenContentDelegate(nullptr);
    for (const auto& banner : std::as_const(m_delegatedBanners))
        if (banner && banner->delegate() == this)
            banner->setDelegate(nullptr);
}

QDateTime QKAdManager::now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

// MARK: Start-up

void QKAdManager::startAdService(const std::optional<QStringList>& adMobTestDevices,
                                 const std::optional<QStringList>& fanTestDevices, Completion beforeStart,
                                 Completion completion) {
    startAdService(adMobTestDevices, fanTestDevices, false, std::move(beforeStart), std::move(completion));
}

void QKAdManager::startAdService(const std::optional<QStringList>& adMobTestDevices,
                                 const std::optional<QStringList>& fanTestDevices, bool debugMode,
                                 Completion beforeStart, Completion completion) {
    // The device hash is what a tester adds to the partner's test devices; the advertising identifier is
    // personal data and stays out of the log.
    if (debugMode)
        platform::log(logPrefix + QStringLiteral("PARTNER TEST DEVICE HASH --> ") +
                      ads::AdsService::partnerTestDeviceHash());
    // Applies to later calls even when the service has already started, so a second call can
    // switch the test units on or off.
    isDebugMode = debugMode;
    // Queued before the state check, so the completion runs in every state: now, when the running
    // start finishes, or after this start.
    adServiceInitializtionCallbacks.push_back(std::move(completion));

    switch (adServiceInitializationState) {
    case AdServiceInitializationState::initializing:
        // The running start will run this completion along with the earlier ones.
        return;
    case AdServiceInitializationState::initialized:
        runInitializationCallbacks();
        return;
    case AdServiceInitializationState::notYet:
        break;
    }

    // Built-in devices come first; given devices are appended only when not already present, so
    // duplicates never reach the service.
    QStringList testDevices = QKAdAccount::builtInTestDevices;
    for (const QString& device : adMobTestDevices.value_or(QStringList()))
        if (!testDevices.contains(device))
            testDevices.append(device);
    m_service.setTestDeviceIdentifiers(testDevices);
    m_service.addPartnerTestDevices(fanTestDevices.value_or(QStringList()));
    // Runs after the test devices are set and before the start.
    if (beforeStart)
        beforeStart();
    // Set before start() so that a second call made while starting only queues its completion.
    adServiceInitializationState = AdServiceInitializationState::initializing;
    m_service.start(
        [this, alive = std::weak_ptr<char>(m_alive)](const std::vector<ads::AdapterStatus>& statuses) {
            // The manager is gone; its queued completions are dropped with it.
            if (alive.expired())
                return;
            for (const ads::AdapterStatus& status : statuses)
                platform::log(logPrefix + QStringLiteral("SDK INIT --> ") + status.name +
                              QStringLiteral(" --> ") + status.description);
            adServiceInitializationState = AdServiceInitializationState::initialized;
            runInitializationCallbacks();
        });
}

void QKAdManager::runInitializationCallbacks() {
    // The list is swapped out before any completion runs, so a completion that calls
    // startAdService again queues into the fresh list and is run by that call, never twice.
    for (const Completion& completion : std::exchange(adServiceInitializtionCallbacks, {}))
        if (completion)
            completion();
}

// MARK: Tracking

bool QKAdManager::isTrackingAuthorizationNotDetermined() const {
    return ads::TrackingAuthorization::status() == ads::TrackingAuthorization::Status::NotDetermined;
}

bool QKAdManager::isTrackingAuthorizationDenied() const {
    return ads::TrackingAuthorization::status() == ads::TrackingAuthorization::Status::Denied;
}

void QKAdManager::requestTrackingAuthorization(Completion completion) {
    // The platform answers on the main queue.
    ads::TrackingAuthorization::requestAuthorization(
        [this, alive = std::weak_ptr<char>(m_alive), completion = std::move(completion)](auto status) {
            // The completion below still runs after the manager is gone; only the partner flag is
            // skipped.
            if (!alive.expired())
                m_service.setPartnerAdvertiserTrackingEnabled(status ==
                                                              ads::TrackingAuthorization::Status::Authorized);
            if (completion)
                completion();
        });
}

// MARK: Banners

void QKAdManager::loadBannerAd(ads::BannerView* bannerView, QKLayoutConstraint* heightConstraint,
                               const QString& adUnitID, QWidget* containerView,
                               ViewController* rootViewController) {
    if (!bannerView || !containerView)
        return;
    const ads::AdSize size = adaptiveBannerSize(containerView);
    if (heightConstraint)
        heightConstraint->setConstant(size.size.height());
    prepareBanner(bannerView, adUnitID, size, rootViewController);
}

void QKAdManager::loadBannerAd(bool isLoad, const QString& adUnitID, ads::BannerView* bannerView,
                               QWidget* containerView, ViewController* rootViewController, qreal padding) {
    if (!isLoad)
        return;
    loadBannerAd(adUnitID, bannerView, containerView, rootViewController, padding);
}

void QKAdManager::loadBannerAd(const QString& adUnitID, ads::BannerView* bannerView, QWidget* containerView,
                               ViewController* rootViewController, qreal padding) {
    if (!bannerView || !containerView)
        return;
    const ads::AdSize size = adaptiveBannerSize(containerView);
    using Attribute = QKLayoutConstraint::Attribute;
    // Only the first active constraint that ties the container's height is changed; others keep
    // their constants. Example: padding 8 and a banner 50 high set it to 66.
    for (QKLayoutConstraint* constraint : QKLayoutConstraint::constraints(containerView)) {
        const bool aboutHeight =
            (constraint->firstAttribute() == Attribute::height && constraint->firstItem() == containerView) ||
            (constraint->secondAttribute() == Attribute::height && constraint->secondItem() == containerView);
        if (aboutHeight && constraint->isActive()) {
            constraint->setConstant(2 * padding + size.size.height());
            break;
        }
    }
    prepareBanner(bannerView, adUnitID, size, rootViewController);
}

void QKAdManager::prepareBanner(ads::BannerView* bannerView, const QString& adUnitID, const ads::AdSize& size,
                                ViewController* rootViewController) {
    // In debug mode every banner loads the service's test unit instead of the given one.
    bannerView->setAdUnitID(isDebugMode ? ads::AdsService::testAdUnitID(Format::Banner) : adUnitID);
    bannerView->setDelegate(this);
    // Drops banners that were destroyed, so the list holds only live ones and each at most once.
    m_delegatedBanners.removeAll(nullptr);
    if (!m_delegatedBanners.contains(bannerView))
        m_delegatedBanners.append(bannerView);
    // A null root screen gives the banner a null root widget.
    bannerView->setRootWidget(rootWidget(rootViewController));
    bannerView->setAdSize(size);
    bannerView->load();
}

void QKAdManager::logBannerEvent(const ads::BannerView& bannerView, const QString& event) const {
    platform::log(logPrefix + QStringLiteral("BANNER -> ") + event + QStringLiteral(" -> ") +
                  bannerView.adUnitID());
}

void QKAdManager::bannerViewDidReceiveAd(ads::BannerView& bannerView) {
    logBannerEvent(bannerView, QStringLiteral("bannerViewDidReceiveAd"));
}

void QKAdManager::bannerViewDidFailToReceiveAd(ads::BannerView& bannerView, const ads::AdError&) {
    logBannerEvent(bannerView, QStringLiteral("bannerViewDidFailToReceiveAd"));
}

void QKAdManager::bannerViewDidRecordImpression(ads::BannerView& bannerView) {
    logBannerEvent(bannerView, QStringLiteral("bannerViewDidRecordImpression"));
}

void QKAdManager::bannerViewDidRecordClick(ads::BannerView& bannerView) {
    logBannerEvent(bannerView, QStringLiteral("bannerViewDidRecordClick"));
}

void QKAdManager::bannerViewWillPresentScreen(ads::BannerView& bannerView) {
    logBannerEvent(bannerView, QStringLiteral("bannerViewWillPresentScreen"));
}

void QKAdManager::bannerViewWillDismissScreen(ads::BannerView& bannerView) {
    logBannerEvent(bannerView, QStringLiteral("bannerViewWillDismissScreen"));
}

void QKAdManager::bannerViewDidDismissScreen(ads::BannerView& bannerView) {
    logBannerEvent(bannerView, QStringLiteral("bannerViewDidDismissScreen"));
}

// MARK: Interstitials

std::vector<QKAdManager::InfoPointer> QKAdManager::interstitialAdInfos(const QString& adUnitID,
                                                                       Window* scene) const {
    std::vector<InfoPointer> found;
    // A null scene matches every entry of the unit; a given scene matches only entries kept for
    // that same live window.
    for (const InfoPointer& info : _interstitialAdInfos)
        if (info->adUnitID == adUnitID && (!scene || info->scene == scene))
            found.push_back(info);
    return found;
}

void QKAdManager::storeInterstitialAd(std::shared_ptr<ads::InterstitialAd> interstitialAd,
                                      const std::optional<QString>& adUnitID, Window* scene) {
    if (!interstitialAd || !adUnitID)
        return;
    // Replaces rather than adds: the older ads of the unit and scene are dropped, and with a null
    // scene every ad of the unit is dropped.
    for (const InfoPointer& stale : interstitialAdInfos(*adUnitID, scene))
        std::erase(_interstitialAdInfos, stale);
    auto info = std::make_shared<InterstialAdInfo>();
    info->interstitialAd = std::move(interstitialAd);
    info->adUnitID = adUnitID;
    info->scene = scene;
    _interstitialAdInfos.push_back(std::move(info));
}

void QKAdManager::preloadInterstitialAd(bool isLoad, const QString& adUnitID, Window* scene) {
    if (isLoad)
        preloadInterstitialAd(adUnitID, scene);
}

void QKAdManager::preloadInterstitialAd(const QString& adUnitID, Window* scene) {
    // The debug substitution happens before the kept-ad lookup, so keeping and showing use the
    // same unit.
    const QString unit = isDebugMode ? ads::AdsService::testAdUnitID(Format::Interstitial) : adUnitID;
    // Dropped, not deferred, before the service has started; nothing retries it later.
    if (adServiceInitializationState != AdServiceInitializationState::initialized)
        return;
    if (!interstitialAdInfos(unit, scene).empty())
        return;
    loadInterstitialAd(unit, scene);
}

void QKAdManager::loadInterstitialAd(const QString& adUnitID, Window* scene) {
    ads::InterstitialAd::load(m_service, adUnitID,
                              [this, alive = std::weak_ptr<char>(m_alive), adUnitID,
                               scene = QPointer<Window>(scene)](auto ad, std::optional<ads::AdError> error) {
                                  // A failed load is dropped without retry; the next preload or
                                  // dismissal tries again.
                                  if (error || !ad || alive.expired())
                                      return;
                                  // The manager becomes the ad's delegate before the ad is kept,
                                  // so its dismissal always comes back here.
                                  becomeDelegate(ad);
                                  storeInterstitialAd(std::move(ad), adUnitID, scene);
                              });
}

void QKAdManager::showInterstitialAd(bool isShow, bool checkSessionLimit, bool checkInterval,
                                     const QString& adUnitID, ViewController* rootViewController,
                                     Window* scene, BoolCompletion completion) {
    if (!isShow) {
        if (completion)
            completion(false);
        return;
    }
    // Always goes to the shared manager, whichever manager the call names.
    shared().showInterstitialAd(checkSessionLimit, checkInterval, adUnitID, rootViewController, scene,
                                std::move(completion));
}

void QKAdManager::showInterstitialAd(bool checkSessionLimit, bool checkInterval, const QString& adUnitID,
                                     ViewController* rootViewController, Window* scene,
                                     BoolCompletion completion) {
    // Captures by reference, so it must run before completion is moved into the callback map
    // below.
    const auto refuse = [&completion] {
        if (completion)
            completion(false);
    };
    const QString unit = isDebugMode ? ads::AdsService::testAdUnitID(Format::Interstitial) : adUnitID;
    if (!rootViewController || isFullscreenAdShowing)
        return refuse();
    // With several matches the first kept one is shown.
    const auto infos = interstitialAdInfos(unit, scene);
    if (infos.empty() || !infos.front()->interstitialAd)
        return refuse();
    // Example: with the limit at 4 and 4 already served, the fifth is refused; only shows made
    // with the check on are counted.
    if (checkSessionLimit && _curInterstitialAdDidServeInSession >= maxInterstitialAdsPerSession)
        return refuse();
    const QDateTime moment = now();
    // The absolute gap is used, so a clock set backwards still waits out the interval. Example:
    // served at 10:00:00, asked at 10:01:30, 90 is below 120 and the show is refused.
    if (checkInterval && lastDateServeInterstitial &&
        std::abs(secondsBetween(*lastDateServeInterstitial, moment)) < interstitialAdMinInterval)
        return refuse();

    // Counted and stamped when the ad is handed to present(), before it is known whether it
    // appears.
    if (checkSessionLimit)
        ++_curInterstitialAdDidServeInSession;
    if (checkInterval)
        lastDateServeInterstitial = moment;
    // Keyed by unit; it waits for handleInterstitialAdDismissed, which answers true on dismissal
    // and false on failure.
    if (completion)
        _interstitialAdCallbacks[unit] = std::move(completion);
    // Set before present(), so any show asked for while it is up is refused.
    isFullscreenAdShowing = true;
    infos.front()->interstitialAd->present(rootWidget(rootViewController));
}

void QKAdManager::handleInterstitialAdDismissed(ads::FullScreenAd& interstitialAd, bool didShow) {
    const QString unit = interstitialAd.adUnitID();
    isFullscreenAdShowing = false;
    // Taken out of the map before anything else runs, so it is called at most once.
    BoolCompletion completion;
    if (auto it = _interstitialAdCallbacks.find(unit); it != _interstitialAdCallbacks.end()) {
        completion = std::move(it->second);
        _interstitialAdCallbacks.erase(it);
    }
    QPointer<Window> scene;
    // The dismissed ad's scene, found by identity; it stays null when the ad is no longer kept.
    for (const InfoPointer& info : _interstitialAdInfos)
        if (info->interstitialAd.get() == &interstitialAd) {
            scene = info->scene;
            break;
        }
    for (const InfoPointer& used : interstitialAdInfos(unit, scene))
        std::erase(_interstitialAdInfos, used);
    // Reloads for the same unit and scene; it is skipped when the service has not started.
    preloadInterstitialAd(unit, scene);
    // Last, so that a show asked for inside the completion never finds the used ad.
    if (completion)
        completion(didShow);
}

// MARK: App-open ad

void QKAdManager::loadAppOpenAd(const std::optional<QString>& adUnitID, bool isLoad) {
    if (!isLoad)
        return;
    // In debug mode the test unit replaces the given one, even when none was given.
    const std::optional<QString> unit =
        isDebugMode ? std::optional<QString>(ads::AdsService::testAdUnitID(Format::AppOpen)) : adUnitID;
    if (!unit)
        return;
    if (adServiceInitializationState != AdServiceInitializationState::initialized)
        return;
    // The old ad is dropped before the load answers, so a failed load leaves no app-open ad.
    _appOpenAd.reset();
    // Kept for every later reload, including those made after expiry and after each show.
    _appOpenAdUnitID = unit;
    ads::AppOpenAd::load(
        m_service, *unit,
        [this, alive = std::weak_ptr<char>(m_alive)](auto ad, std::optional<ads::AdError> error) {
            if (error || !ad || alive.expired())
                return;
            becomeDelegate(ad);
            _appOpenAd = std::move(ad);
            // Read from the manager's clock, so expiry is measured in the same time as the serving
            // rules.
            _appOpenAdLoadedMoment = now();
        });
}

void QKAdManager::showAppOpenAd(ViewController* rootViewController) {
    showAppOpenAd(true, rootViewController);
}

void QKAdManager::showAppOpenAd(bool isShow, ViewController* rootViewController) {
    if (!isShow || !rootViewController || isFullscreenAdShowing || !_appOpenAd)
        return;
    const QDateTime moment = now();
    // Example: an ad loaded 5 hours ago is 18000 seconds old, at or past 14400, so it is reloaded
    // and nothing is shown this time.
    if (!_appOpenAdLoadedMoment || secondsBetween(*_appOpenAdLoadedMoment, moment) >= appOpenAdExpiry) {
        loadAppOpenAd(_appOpenAdUnitID);
        return;
    }
    // Measured from the last serve or from construction or resetAppOpenAdServeDate(), whichever
    // set it last.
    if (lastDateServeAppOpenAd &&
        std::abs(secondsBetween(*lastDateServeAppOpenAd, moment)) < appOpenAdMinInterval)
        return;
    isFullscreenAdShowing = true;
    // Stamped when present() is asked, whether or not the ad then appears.
    lastDateServeAppOpenAd = moment;
    _appOpenAd->present(rootWidget(rootViewController));
}

void QKAdManager::resetAppOpenAdServeDate() {
    // Pushes the next app-open ad back by a full appOpenAdMinInterval from now.
    lastDateServeAppOpenAd = now();
}

// MARK: Rewarded ads

void QKAdManager::preloadRewardedAd(const QString& adUnitID) {
    const QString unit = isDebugMode ? ads::AdsService::testAdUnitID(Format::Rewarded) : adUnitID;
    // A unit with a kept ad is not loaded again; answers of loads still in flight are not tracked,
    // so two early calls can both load.
    if (_rewardedAds.count(unit))
        return;
    ads::RewardedAd::load(
        m_service, unit,
        [this, alive = std::weak_ptr<char>(m_alive), unit](auto ad, std::optional<ads::AdError> error) {
            if (error || !ad || alive.expired())
                return;
            becomeDelegate(ad);
            // A later answer for the same unit replaces the kept ad.
            _rewardedAds[unit] = std::move(ad);
        });
}

void QKAdManager::showRewardedAd(const QString& adUnitID, ViewController* rootViewController,
                                 Completion onReward, BoolCompletion onDismiss) {
    const auto refuse = [&onDismiss] {
        if (onDismiss)
            onDismiss(false);
    };
    const QString unit = isDebugMode ? ads::AdsService::testAdUnitID(Format::Rewarded) : adUnitID;
    // Unlike preloadRewardedAd, showing is refused before the service has started.
    if (adServiceInitializationState != AdServiceInitializationState::initialized)
        return refuse();
    if (!rootViewController || isFullscreenAdShowing)
        return refuse();
    const auto it = _rewardedAds.find(unit);
    if (it == _rewardedAds.end() || !it->second)
        return refuse(); // nothing was watched, so nothing is owed
    // Keyed by unit; handleRewardedAdDismissed takes it out and calls it once.
    if (onDismiss)
        _rewardedAdDismissedCallbacks[unit] = std::move(onDismiss);
    isFullscreenAdShowing = true;
    // The kept ad stays in the map while it is on screen; it is removed only when it ends.
    it->second->present(rootWidget(rootViewController), [onReward = std::move(onReward)] {
        if (onReward)
            onReward();
    });
}

void QKAdManager::handleRewardedAdDismissed(ads::FullScreenAd& rewardedAd, bool didShow) {
    const QString unit = rewardedAd.adUnitID();
    isFullscreenAdShowing = false;
    BoolCompletion completion;
    if (auto it = _rewardedAdDismissedCallbacks.find(unit); it != _rewardedAdDismissedCallbacks.end()) {
        completion = std::move(it->second);
        _rewardedAdDismissedCallbacks.erase(it);
    }
    // The shown ad is used up; removing it first lets the preload below load a new one.
    _rewardedAds.erase(unit);
    preloadRewardedAd(unit);
    if (completion)
        completion(didShow);
}

// MARK: Full-screen ads

void QKAdManager::becomeDelegate(const std::shared_ptr<ads::FullScreenAd>& ad) {
    ad->setFullScreenContentDelegate(this);
    // Expired entries are pruned on each addition, so the list does not grow with ads that are
    // gone.
    std::erase_if(m_delegatedAds, [](const auto& weak) { return weak.expired(); });
    m_delegatedAds.push_back(ad);
}

void QKAdManager::adDidDismissFullScreenContent(ads::FullScreenAd& ad) {
    endFullScreenAd(ad, true);
}

void QKAdManager::adDidFailToPresentFullScreenContent(ads::FullScreenAd& ad, const ads::AdError&) {
    endFullScreenAd(ad, false);
}

void QKAdManager::endFullScreenAd(ads::FullScreenAd& ad, bool didShow) {
    isFullscreenAdShowing = false;
    // Checked by identity before the format, so the kept app-open ad is always reloaded and never
    // reaches the interstitial or rewarded handlers.
    if (_appOpenAd && _appOpenAd.get() == &ad) {
        loadAppOpenAd(_appOpenAdUnitID);
        return;
    }
    switch (ad.format()) {
    case Format::Interstitial:
        handleInterstitialAdDismissed(ad, didShow);
        break;
    case Format::Rewarded:
        handleRewardedAdDismissed(ad, didShow);
        break;
    // An app-open ad that is no longer the kept one has nothing to answer.
    case Format::AppOpen:
    case Format::Banner:
    case Format::Native:
        break;
    }
}

// MARK: Native ads

void QKAdManager::loadNativeAd(const QString& adUnitID,
                               ads::NativeAdViewOptions::AdChoicesPosition adChoicesPosition,
                               ViewController* rootViewController, NativeAdCompletion completion) {
    const QString unit = isDebugMode ? ads::AdsService::testAdUnitID(Format::Native) : adUnitID;
    // A fresh key per request, so concurrent requests keep separate completions and loaders.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Stored before the load starts, so an answer that arrives at once still finds its completion.
    _nativeAdCompletionCallbackBlocks[key] = std::move(completion);

    ads::NativeAdViewOptions options;
    options.preferredAdChoicesPosition = adChoicesPosition;
    auto loader = std::make_unique<QKNativeAdLoader>(
        unit, rootWidget(rootViewController),
        std::vector<ads::AdLoader::AdType>{ads::AdLoader::AdType::Native}, options, &m_service);
    loader->stateString = key;
    loader->setDelegate(this);
    // The raw pointer is taken before the loader moves into the map, which then owns it until it
    // answers.
    QKNativeAdLoader* started = loader.get();
    _nativeAdLoaders[key] = std::move(loader);
    started->load();
}

std::optional<QKAdManager::NativeAdCompletion> QKAdManager::takeNativeAdCompletion(ads::AdLoader& loader) {
    // Loaders of other types, or without a key, are ignored; their answers reach no completion.
    const auto* own = dynamic_cast<const QKNativeAdLoader*>(&loader);
    if (!own || !own->stateString)
        return std::nullopt;
    const QString key = *own->stateString;
    const auto it = _nativeAdCompletionCallbackBlocks.find(key);
    // A second answer for the same key finds nothing, so each completion runs at most once.
    if (it == _nativeAdCompletionCallbackBlocks.end())
        return std::nullopt;
    NativeAdCompletion completion = std::move(it->second);
    _nativeAdCompletionCallbackBlocks.erase(it);
    // The loader has answered for good; it may go now (the service allows it inside its callback).
    _nativeAdLoaders.erase(key);
    return completion;
}

void QKAdManager::adLoaderDidReceiveNativeAd(ads::AdLoader& loader, std::shared_ptr<ads::NativeAd> nativeAd) {
    auto completion = takeNativeAdCompletion(loader);
    if (!completion)
        return;
    platform::log(logPrefix + QStringLiteral("NATIVE -> RECEIVED"));
    // An empty completion still takes and ends the request; it just has nothing to call.
    if (*completion)
        (*completion)(std::move(nativeAd));
}

void QKAdManager::adLoaderDidFailToReceiveAd(ads::AdLoader& loader, const ads::AdError& error) {
    auto completion = takeNativeAdCompletion(loader);
    if (!completion)
        return;
    platform::log(logPrefix + QStringLiteral("NATIVE -> FAILED --> ") + error.localizedDescription());
    if (*completion)
        (*completion)(nullptr);
}
