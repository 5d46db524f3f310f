/*
 * Builds the sheet's root as a Backdrop that dims the whole window and holds one panel containing
 * the content's view. place sizes the panel to the content height plus the window's bottom safe
 * inset, capped at the root's height. It pins the panel to the root's bottom and masks it so only
 * its top corners are round. The controller filters its own root's resize and show events, so
 * place runs again whenever the root changes. A release over the backdrop runs onTapOutside if it
 * is set, and otherwise dismisses the sheet with animation.
 */
#include "Platform/UI/PopupSheet.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// The root view: it paints the dim layer and the sheet's outline, and reports a completed tap
// through tapped.
class Backdrop : public QWidget {
public:
    std::function<void()> tapped;
    QPointer<QWidget> panel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 90));
        if (!panel || !panel->isVisible())
            return;
        // A hairline around the sheet's rounded top: in the dark look the sheet is as black as the page.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Color::system(SystemColor::OpaqueSeparator).resolved(this), 1));
        p.setBrush(Qt::NoBrush);
        // Half a point outside the panel on three sides and 12 past its bottom, which lies beyond
        // the root's edge, so only the rounded top is stroked; a 390x300 panel at y 500 gives a
        // 391 by 312.5 frame from (-0.5, 499.5).
        const QRectF frame = QRectF(panel->geometry()).adjusted(-0.5, -0.5, 0.5, 12);
        p.drawRoundedRect(frame, 12.5, 12.5);
    }
    // Accepting the press makes this widget the one that receives the matching release.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press dragged off the backdrop before release does not count as a tap.
        if (rect().contains(event->position().toPoint()) && tapped)
            tapped();
    }
};

} // namespace

PopupSheet::PopupSheet(std::unique_ptr<ViewController> content, QSizeF contentSize)
    : m_contentSize(contentSize) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    m_content = addChildViewController(std::move(content));
}

void PopupSheet::setContentSize(QSizeF size) {
    m_contentSize = size;
    place();
}

std::unique_ptr<QWidget> PopupSheet::loadView() {
    auto root = std::make_unique<Backdrop>();
    root->setObjectName(QStringLiteral("popupSheet"));
    root->tapped = [this] {
        if (onTapOutside)
            onTapOutside();
        else
            dismiss(true);
    };
    // Resize and show events of the root reach eventFilter, which runs place.
    root->installEventFilter(this);
    m_panel = new QWidget(root.get());
    m_panel->setObjectName(QStringLiteral("popupPanel"));
    root->panel = m_panel;
    setBackgroundColor(m_panel, Color::system(SystemColor::SystemBackground));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // If the content controller is already gone, the panel stays empty.
    if (m_content)
        layout->addWidget(m_content->view());
    return root;
}

void PopupSheet::place() {
    if (!m_panel)
        return;
    QWidget* root = m_panel->parentWidget();
    const Window* w = window();
    const int bottom = w ? int(w->safeAreaInsets().bottom()) : 0;
    // With a content height of 300, a bottom inset of 34 and a root 800 tall, h is 334 and the
    // panel starts at y 466; a root only 200 tall caps h at 200.
    const int h = std::min(root->height(), int(m_contentSize.height()) + bottom);
    m_panel->setGeometry(0, root->height() - h, root->width(), h);
    // The bottom margin keeps the content out of the inset area, which still carries the panel's
    // background.
    m_panel->setContentsMargins(0, 0, 0, bottom);
    QPainterPath path;
    // The rounded rectangle is 12 taller than the panel, so its lower corners fall outside the
    // panel and only the top ones cut.
    path.addRoundedRect(QRectF(0, 0, m_panel->width(), h + 12), 12, 12);
    m_panel->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool PopupSheet::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    return false;
}

} // namespace platform::ui
