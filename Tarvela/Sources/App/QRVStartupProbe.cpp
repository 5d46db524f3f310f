#include "App/QRVStartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

void QRVStartupProbe::installIfRequested(QWidget* firstView) {
    if (!firstView || qEnvironmentVariableIsEmpty(kEnvironmentVariable))
        return;
    firstView->installEventFilter(new QRVStartupProbe(firstView));
}

bool QRVStartupProbe::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_reported) {
        m_reported = true;
        // Reported once the paint has finished, on the next turn of the loop.
        QTimer::singleShot(0, qApp, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    return false;
}
