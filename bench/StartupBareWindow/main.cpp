// The yardstick of bench/StartupBench: a bare Qt window of the app's size showing one line of text (so it
// pays for Qt's font set-up and text drawing, as any window with words does) that reports its first drawn
// frame on standard output and ends, as Tarvela does under TARVELA_STARTUP_PROBE.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FirstFrameReporter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            QTimer::singleShot(0, qApp, [] {
                std::fputs("first-frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(390, 844);
    QLabel name(QStringLiteral("Tarvela"), &window);
    name.setGeometry(window.rect());
    name.setAlignment(Qt::AlignCenter);
    FirstFrameReporter reporter;
    window.installEventFilter(&reporter);
    window.show();
    return app.exec();
}
