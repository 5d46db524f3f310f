#pragma once

#include "Platform/UI/Timer.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

#include <memory>

class QKATTMessageViewController;

// The main storyboard's first screen. It hosts the tracking-permission card; once the card is done it records
// the tracking status, sets the ad limits, starts the ads service and, one second later, hands the window to
// the licence picker (first run) or the main tab bar.
class QRVSplashScreenViewController : public QKViewController {
    Q_OBJECT
public:
    // The ad limits set once the card is done: the app's own, over the ad module's defaults.
    static constexpr int kMaxInterstitialAdsPerSession = 999;
    static constexpr double kInterstitialAdMinInterval = 240.0;
    static constexpr double kAppOpenAdMinInterval = 600.0;
    // Seconds from the card's completion to the first screen.
    static constexpr double kRouteDelay = 1.0;

    explicit QRVSplashScreenViewController(QObject* parent = nullptr);
    ~QRVSplashScreenViewController() override;

    QKATTMessageViewController* attMessageVC() const { return m_attMessageVC.get(); }
    // The route timer, while it waits.
    bool isRouteTimerScheduled() const { return m_timer && m_timer->isValid(); }

    // The card may remind a person who denied tracking on every other session from the fourth on.
    static bool isReminderAllowed(qint64 sessionCounting);

    void setUpHeaderFooterBarsStatus() override;

    // The card's completion: tracking status, ad limits, ads service, then the route timer.
    void handleTrackingMessageFinished();
    // When the person changed the tracking answer outside the app (the platform's page of the app) after the
    // card's completion applied it, the networks and the analytics follow the answer as it is now.
    static void followTrackingAuthorizationChange();
    // The licence picker as the window's root in first-run mode when no class is stored; the tab bar else.
    void showFirstScreen();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Centred in the room between the status bar and the app's name (at least 20 points below the status bar
    // and 24 above the name), 16 points inside each side, at most 380 points wide, as tall as its contents.
    void layoutCard();
    static void loadAdsOnceStarted();
    // The networks' advertiser tracking and "att_auth_status" from the tracking answer; true when allowed.
    static bool applyTrackingAuthorization();

    std::unique_ptr<platform::ui::Timer> m_timer;
    std::unique_ptr<QKATTMessageViewController> m_attMessageVC;
    QPointer<QWidget> m_appName;
};
