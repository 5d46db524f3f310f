/*
 * Runs a piece of work once, after a view's first paint, and writes start-up markers on standard
 * output when the environment variable is set. afterFirstPaint makes a probe owned by the
 * application object, which watches the view's events and also arms a fallback timer. The first
 * paint or the timer, whichever comes first, leads to runOnce. runOnce runs the work and schedules
 * the probe's deletion; later triggers find no work and do nothing.
 */
#include "App/QRVStartupProbe.h"

#include "Platform/UI/Timer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Any non-empty value asks for the markers.
bool requested() {
    return !qEnvironmentVariableIsEmpty(QRVStartupProbe::kEnvironmentVariable);
}

// Flushed at once, so a reader on a pipe sees the line even though the process exits right after.
void report(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

} // namespace

// Owned by the application rather than the view: the work may well replace the view.
QRVStartupProbe::QRVStartupProbe(QWidget* view, std::function<void()> work)
    : QObject(qApp), m_view(view), m_work(std::move(work)) {}

// A null view or empty work makes no probe and arms no timer.
void QRVStartupProbe::afterFirstPaint(QWidget* view, std::function<void()> work, double latestSeconds) {
    if (!view || !work)
        return;
    auto* probe = new QRVStartupProbe(view, std::move(work));
    view->installEventFilter(probe);
    platform::ui::Timer::singleShot(latestSeconds, probe, [probe] { probe->runOnce(); });
}

void QRVStartupProbe::launchScreenDrawn() {
    if (requested())
        report("first-frame\n");
}

void QRVStartupProbe::reportSplashIfRequested(QWidget* splashView) {
    if (requested())
        afterFirstPaint(
            splashView,
            [] {
                report("splash-frame\n");
                // Ends the run loop with success once the splash marker is out.
                QCoreApplication::exit(0);
            },
            20);
}

// Returns false so the paint itself still happens. Each paint before the work runs queues another
// call, and runOnce lets only the first act.
bool QRVStartupProbe::eventFilter(QObject*, QEvent* event) {
    // After the paint has finished, on the next turn of the loop.
    if (event->type() == QEvent::Paint && m_work)
        QTimer::singleShot(0, this, [this] { runOnce(); });
    return false;
}

void QRVStartupProbe::runOnce() {
    if (!m_work)
        return;
    // The work is moved out and emptied before it runs, so a paint or timer that fires during or
    // after it finds nothing to do.
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    // m_view is null if the view was destroyed meanwhile, and then there is no filter to remove.
    if (m_view)
        m_view->removeEventFilter(this);
    // Deleted only after the work returns and control is back in the loop, so the work can still
    // replace the view while the probe is alive.
    deleteLater();
    work();
}
