/*
 * Sets up a plain-text editor to look like a phone text view: no frame, a transparent background,
 * hidden scroll bars, wrapping at words and no document margin. Any inset then comes only from the
 * viewport margins.
 */
#include "Platform/UI/TextView.h"

#include "Platform/UI/EmojiText.h"
#include "Platform/UI/PlainPaste.h"

namespace platform::ui {

TextView::TextView(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setBackgroundColor(this, Qt::transparent);
    setBackgroundColor(viewport(), Qt::transparent);
    // The phone shows no bars; the text still scrolls by wheel and keys.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Breaks inside a word only when that word alone is wider than the view.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    PlainPaste::install(this);
    EmojiText::follow(document());
}

void TextView::setTextColor(const Color& color) {
    platform::ui::setTextColor(this, color);
}

qreal TextView::contentHeight() const {
    // Because the document margin is zero, this is the height of the laid-out lines alone.
    return document()->size().height();
}

void TextView::setTextContainerInset(const QMargins& inset) {
    m_inset = inset;
    setViewportMargins(inset);
}

} // namespace platform::ui
