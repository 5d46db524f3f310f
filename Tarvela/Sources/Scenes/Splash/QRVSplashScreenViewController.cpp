/*
 * Shows the launch artwork with the tracking-permission card over it, then routes to the first
 * real screen. viewDidLoad takes the card's view, places it and prepares it, and viewDidAppear
 * shows it. The card's completion runs handleTrackingMessageFinished, which applies the tracking
 * answer, sets ad limits, starts the ads service and arms a timer that leads to showFirstScreen.
 * An event filter on the root view, the name label and the card re-runs layoutCard when their
 * sizes or positions change.
 */
#include "Scenes/Splash/QRVSplashScreenViewController.h"

#include "Common/QRVAnalyticManager.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVHistoryNotice.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVSettingsNotice.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfigurationManager.h"
#include "Platform/Ads/AdsService.h"
#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Social/FacebookSettings.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "QKAdKit/QKATTMessageViewController.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Splash/QRVLaunchScreenViewController.h"

#include <QEvent>
#include <QPointer>

namespace {

// Storyboard identifier of the main tab bar, used by showFirstScreen when licenseIsLearning is
// true.
const QString kTabBarIdentifier = QStringLiteral("QRVTabBarViewController");

constexpr int kCardTopMargin = 20; // below the status bar
constexpr int kCardNameGap = 24;   // above the app's name
constexpr int kCardSideMargin = 16;
constexpr int kCardMaxWidth = 380;

} // namespace

QRVSplashScreenViewController::QRVSplashScreenViewController(QObject* parent) : QKViewController(parent) {}

QRVSplashScreenViewController::~QRVSplashScreenViewController() = default;

// Examples: sessions 4 and 6 allow a reminder; session 5 (odd) and session 2 (below 4) do not.
bool QRVSplashScreenViewController::isReminderAllowed(qint64 sessionCounting) {
    return sessionCounting >= 4 && sessionCounting % 2 == 0;
}

std::unique_ptr<QWidget> QRVSplashScreenViewController::loadView() {
    // The launch screen's artwork, with the card over it.
    QWidget* name = nullptr;
    std::unique_ptr<QWidget> view = QRVLaunchScreenViewController::makeArtwork(&name);
    // Held through a QPointer, so the filter and layoutCard see null once the label is gone.
    m_appName = name;
    // A resize of the root view changes both the card's width and the room it is centred in.
    view->installEventFilter(this);
    // The card keeps clear of the name wherever the layout moves it.
    name->installEventFilter(this);
    return view;
}

void QRVSplashScreenViewController::viewDidLoad() {
    QKViewController::viewDidLoad();

    m_attMessageVC = QKATTMessageViewController::instance();
    // Without a card, no completion callback is installed, so handleTrackingMessageFinished is
    // never reached from here.
    if (!m_attMessageVC)
        return;
    QWidget* card = m_attMessageVC->view();
    // Reparented into the root view so that setGeometry in layoutCard places it in root
    // coordinates over the artwork.
    card->setParent(view());
    // The card's height changes with its buttons (the first time it has no "later" one).
    card->installEventFilter(this);
    layoutCard();
    // The QPointer guard skips the completion if this screen was destroyed before the card
    // finished.
    m_attMessageVC->completionCallback = [screen = QPointer(this)] {
        if (screen)
            screen->handleTrackingMessageFinished();
    };
    // The reminder rule gets the stored session count: for example, session 6 may remind and
    // session 7 may not.
    m_attMessageVC->prepare(isReminderAllowed(QRVConfigurationManager::sessionCounting()), true);
}

void QRVSplashScreenViewController::viewDidAppear(bool animated) {
    QKViewController::viewDidAppear(animated);
    if (m_attMessageVC)
        m_attMessageVC->show();
}

void QRVSplashScreenViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

bool QRVSplashScreenViewController::eventFilter(QObject* watched, QEvent* event) {
    // The card's events count only once its view is loaded, so this check never asks for a view
    // that is not there.
    const bool cardChanged = m_attMessageVC && m_attMessageVC->isViewLoaded() &&
                             watched == m_attMessageVC->view() &&
                             (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show);
    const bool roomChanged =
        (watched == view() && event->type() == QEvent::Resize) ||
        (watched == m_appName && (event->type() == QEvent::Move || event->type() == QEvent::Resize));
    if (cardChanged || roomChanged)
        layoutCard();
    return QKViewController::eventFilter(watched, event);
}

void QRVSplashScreenViewController::layoutCard() {
    if (!m_attMessageVC || !isViewLoaded())
        return;
    QWidget* card = m_attMessageVC->view();
    const QRect bounds = view()->rect();
    // Example: a 390-wide view gives min(380, 358) = 358; a 300-wide one gives 268; anything under
    // 32 wide clamps to 0.
    const int width = qMax(0, qMin(kCardMaxWidth, bounds.width() - 2 * kCardSideMargin));
    const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    // Centred in the room between the status bar and the app's name.
    const platform::ui::Window* w = window();
    const int roomTop = kCardTopMargin + (w ? int(w->safeAreaInsets().top()) : 0);
    const int roomBottom = m_appName ? m_appName->geometry().top() - kCardNameGap : bounds.height();
    // Example: room from 67 to 600 with a 300-tall card gives 67 + (533 − 300) / 2 = 183. A card
    // taller than the room is pinned at roomTop instead of rising above it.
    const int top = qMax(roomTop, roomTop + (roomBottom - roomTop - height) / 2);
    // Centred horizontally: (390 − 358) / 2 = 16.
    card->setGeometry((bounds.width() - width) / 2, top, width, height);
}

void QRVSplashScreenViewController::handleTrackingMessageFinished() {
    const bool trackingAllowed = applyTrackingAuthorization();

    QKAdManager::maxInterstitialAdsPerSession = kMaxInterstitialAdsPerSession;
    QKAdManager::interstitialAdMinInterval = kInterstitialAdMinInterval;
    QKAdManager::appOpenAdMinInterval = kAppOpenAdMinInterval;
    // The lambda captures the answer read above, so the partner networks get the same setting as
    // the social network.
    QKAdManager::shared().startAdService(
        QKAdAccount::splashTestDevices, QKAdAccount::splashPartnerTestDevices,
        [trackingAllowed] {
            platform::ads::AdsService::shared().setPartnerAdvertiserTrackingEnabled(trackingAllowed);
        },
        &QRVSplashScreenViewController::loadAdsOnceStarted);

    m_timer = std::make_unique<platform::ui::Timer>();
    // The route runs on the next turn of the loop, outside the timer's own signal, since it drops the timer.
    m_timer->start(kRouteDelay, false, [screen = QPointer(this)] {
        QKDispatchQueue::qk_mainAsync([screen] {
            if (screen)
                screen->showFirstScreen();
        });
    });
}

bool QRVSplashScreenViewController::applyTrackingAuthorization() {
    // The social and partner networks may track only where the person allowed it.
    const platform::ads::TrackingAuthorization::Status status =
        platform::ads::TrackingAuthorization::status();
    // Any status other than Authorized counts as not allowed.
    const bool trackingAllowed = status == platform::ads::TrackingAuthorization::Status::Authorized;
    platform::social::FacebookSettings::shared().setAdvertiserTrackingEnabled(trackingAllowed);
    QRVAnalyticManager::setTrackingAuthorizationStatus(status);
    return trackingAllowed;
}

void QRVSplashScreenViewController::followTrackingAuthorizationChange() {
    // Before the card is done nothing was applied; the card's completion applies the answer as it is then.
    if (QKAdManager::shared().adServiceInitializationState == QKAdManager::AdServiceInitializationState::notYet)
        return;
    const bool trackingAllowed =
        platform::ads::TrackingAuthorization::status() == platform::ads::TrackingAuthorization::Status::Authorized;
    // Returns early when the social network's flag already matches, so calls with an unchanged
    // answer do nothing.
    if (platform::social::FacebookSettings::shared().isAdvertiserTrackingEnabled() == trackingAllowed)
        return;
    applyTrackingAuthorization();
    // applyTrackingAuthorization covers only the social network and analytics, so the partner
    // networks are set here on their own.
    platform::ads::AdsService::shared().setPartnerAdvertiserTrackingEnabled(trackingAllowed);
}

void QRVSplashScreenViewController::loadAdsOnceStarted() {
    QKAdManager& ads = QKAdManager::shared();
    ads.loadAppOpenAd(QKAdAccount::appOpenAdUnitID, true);
    for (const QString& unit :
         {QKAdAccount::examInterstitialAdUnitID, QKAdAccount::dashboardInterstitialAdUnitID,
          QKAdAccount::settingsInterstitialAdUnitID})
        ads.preloadInterstitialAd(true, unit, nullptr);
}

void QRVSplashScreenViewController::showFirstScreen() {
    // Invalidated before release, so a timer that is still armed cannot fire after routing has
    // begun.
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    // Told over the first screen rather than the splash, once that screen is the window's root.
    QRVHistoryNotice::firstScreenShown();
    QRVSettingsNotice::firstScreenShown();

    // When no licence is being learned, the picker replaces this screen as the root in first-time
    // mode.
    if (!QRVConfigurationManager::licenseIsLearning()) {
        auto picker = QKViewController::qk_instantiateFrom<QRVLicensePickerViewController>(
            QRVStoryboard(QRVStoryboard::setting));
        // If the storyboard cannot build the picker, the splash stays on screen.
        if (!picker)
            return;
        picker->setIsFirstTime(true);
        picker->setHidesBottomBarWhenPushed(true);
        QRVGUIManager::showViewController(
            std::move(picker), std::make_shared<QRVPresentingConfiguration>(
                                   QKCommonPresentingSource::asRootViewController, this, std::nullopt));
        return;
    }
    // If the tab bar cannot be built, nothing is presented and the splash stays.
    if (auto tabBar =
            QRVStoryboard(QRVStoryboard::main).storyboard().instantiateViewController(kTabBarIdentifier))
        QKViewControllerExtensions::presentViewControllerAsRoot(this, std::move(tabBar), true);
}
