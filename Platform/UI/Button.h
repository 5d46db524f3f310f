#pragma once

#include <QPushButton>

namespace platform::ui {

// A push button that reports the touch as the phone's controls do: down, the finger leaving and coming back
// over the button while held, and the end inside (a tap), outside, or cancelled (a drag taken by a gesture,
// or the button going away mid-touch).
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QString& text, QWidget* parent = nullptr);

    bool isTracking() const { return m_tracking; }

signals:
    void touchDown();
    void touchDragEnter();
    void touchDragExit();
    void touchUpInside();
    void touchUpOutside();
    void touchCancel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_tracking = false;
    bool m_inside = false;
};

} // namespace platform::ui
