#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Work that waits for a view's first drawing, and the start-up measurement (bench/StartupBench): with
// TARVELA_STARTUP_PROBE set, the process writes "first-frame" on standard output once the launch screen has
// been drawn, "splash-frame" once the splash has, and ends.
class QRVStartupProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kEnvironmentVariable = "TARVELA_STARTUP_PROBE";

    // Runs `work` once, on the turn of the loop after the view's first drawing (so that drawing reaches the
    // screen first), or after `latestSeconds` on the interface's clock when the view is not drawn by then (a
    // window that starts hidden).
    static void afterFirstPaint(QWidget* view, std::function<void()> work, double latestSeconds = 0.25);

    // For the measurement, when it asks: the launch screen has been drawn; the splash is to be watched.
    static void launchScreenDrawn();
    static void reportSplashIfRequested(QWidget* splashView);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRVStartupProbe(QWidget* view, std::function<void()> work);
    void runOnce();

    QPointer<QWidget> m_view;
    std::function<void()> m_work;
};
