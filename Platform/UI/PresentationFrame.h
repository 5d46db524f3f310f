#pragma once

#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

namespace platform::ui {

class PanGestureRecognizer;

// Holds a presented screen's view inside the window, in the presentation style: full screen, a page sheet
// over a dimmed presenter (dragged down to dismiss), or over the presenter with a fade.
class PresentationFrame : public QWidget {
    Q_OBJECT
public:
    PresentationFrame(QWidget* window, ModalPresentationStyle style, QWidget* content);

    // 0: off screen (or transparent), 1: in place.
    void setProgress(qreal progress);
    // Asked when the sheet is dragged far enough; answers whether the drag may dismiss.
    std::function<bool()> dragMayDismiss;
    std::function<void()> dragDismiss;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect contentRect() const;
    void place();
    void onPan();

    ModalPresentationStyle m_style;
    QPointer<QWidget> m_content;
    qreal m_progress = 0;
    qreal m_dragOffset = 0;
    QGraphicsOpacityEffect* m_fade = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
};

} // namespace platform::ui
