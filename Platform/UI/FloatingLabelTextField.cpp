/*
 * Draws a small title above a line edit's text. The constructor reserves a top margin of
 * kTitleHeight and repaints on every text change, sizeHint makes room for the title, and
 * paintEvent draws the elided placeholder in that band after the base painting whenever
 * isTitleVisible holds.
 */
#include "Platform/UI/FloatingLabelTextField.h"

#include "Platform/UI/Font.h"

#include <QPainter>

namespace platform::ui {

FloatingLabelTextField::FloatingLabelTextField(QWidget* parent) : TextField(parent) {
    setTextMargins(0, kTitleHeight, 0, 0);
    // The title appears and goes as the text becomes empty or not.
    connect(this, &QLineEdit::textChanged, this, [this] { update(); });
}

void FloatingLabelTextField::setTitleColor(const Color& color) {
    m_titleColor = color;
    update();
}

QSize FloatingLabelTextField::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    // The height is the font height plus the title band plus 8 pixels of room, e.g. a font height
    // of 20 gives at least 44, unless the base hint is taller.
    size.rheight() = std::max(size.height(), fontMetrics().height() + kTitleHeight + 8);
    return size;
}

void FloatingLabelTextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!isTitleVisible())
        return;
    QPainter p(this);
    p.setFont(Font::system(12, Font::Weight::Regular));
    p.setPen(m_titleColor.resolved(this));
    const QRect title(0, 2, width(), kTitleHeight);
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(placeholderText(), Qt::ElideRight, title.width()));
}

} // namespace platform::ui
