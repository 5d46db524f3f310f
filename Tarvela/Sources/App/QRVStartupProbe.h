#pragma once

#include <QObject>

class QWidget;

// Start-up measurement (bench/StartupBench): with TARVELA_STARTUP_PROBE set, the process writes
// "first-frame" on standard output once the first screen has been drawn, and ends.
class QRVStartupProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kEnvironmentVariable = "TARVELA_STARTUP_PROBE";

    // Watches the view when the measurement asks for it; nothing otherwise.
    static void installIfRequested(QWidget* firstView);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QRVStartupProbe(QObject* parent) : QObject(parent) {}
    bool m_reported = false;
};
