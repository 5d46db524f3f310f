#pragma once

#include "Platform/UI/Timer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace platform::ui {

class PanGestureRecognizer;

// A short message that drops in under the top of the key window, stays a while and leaves again. A drag
// upwards closes it early. A new toast takes the place of the one on screen.
class Toast : public QWidget {
    Q_OBJECT
public:
    struct Configuration {
        bool hidesAutomatically = true;
        bool closesOnPan = true;
        int displayMilliseconds = 2000;
        int animationMilliseconds = 200;
    };

    // Null when there is no key window.
    static Toast* show(const QString& title, const std::optional<QString>& subtitle,
                       const Configuration& configuration);
    static Toast* current();

    QString title() const;
    QString subtitle() const;
    void close();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Toast(QWidget* window, const Configuration& configuration);
    void place(qreal progress);
    void onPan();
    // Starts the display time, after which the toast closes.
    void stay();

    Configuration m_configuration;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    Timer m_stay;
    PanGestureRecognizer* m_pan = nullptr;
    qreal m_drag = 0;
    qreal m_progress = 0;
    bool m_closing = false;
};

} // namespace platform::ui
