#pragma once

#include <QColor>
#include <QWidget>

namespace platform::cloud {

// The screen of a stand-in service inside the app's window (permission prompts, the sign-in sheet,
// full-screen ads): a child widget that covers the whole window, takes every tap and stays above the
// app's screens. The stand-ins never open windows or system dialogs of their own.
class ServiceOverlay : public QWidget {
    Q_OBJECT
public:
    // The window a service shows itself in: the window of `from` when it is on screen, else the key
    // window, else the active window, else the first visible top-level widget. Null when the app shows
    // no window.
    static QWidget* hostWindow(QWidget* from = nullptr);

    ServiceOverlay(QWidget* host, QColor background);

    // Hides at once and is deleted on the next turn of the loop.
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_background;
};

} // namespace platform::cloud
