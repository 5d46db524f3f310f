/*
 * Declares the twelve-spoke activity wheel, whose animation is driven by an owned timer and whose
 * colour is resolved against the widget each time it is painted.
 */
#pragma once

#include "Platform/UI/Color.h"

#include <QTimer>
#include <QWidget>

namespace platform::ui {

// The spinning wheel of twelve spokes. It hides itself while stopped unless told otherwise.
class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    // Changes only the size hint, 20 by 20 or 37 by 37. Painting scales to whatever size the
    // widget actually has.
    enum class Size { Medium, Large };

    explicit ActivityIndicator(Size size = Size::Medium, QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    // The timer's state is the only record of animating.
    bool isAnimating() const { return m_timer.isActive(); }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    void setColor(const Color& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Size m_size;
    QTimer m_timer;
    int m_step = 0;
    bool m_hidesWhenStopped = true;
    Color m_color = Color::system(SystemColor::SecondaryLabel);
};

} // namespace platform::ui
