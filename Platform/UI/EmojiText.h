#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

class QLineEdit;
class QPainter;
class QPointF;
class QRectF;
class QTextDocument;

namespace platform::ui {

// Emoji sequences drawn as one picture each. Qt picks a font for each character by itself: where a text font
// holds a character of a sequence (Noto Sans Symbols2 the white flag of "🏳️‍🌈", DejaVu Sans the "♀" of "🙋‍♀️"
// and the variation selectors), the sequence is split between fonts and shaped in pieces, and shows a flag
// beside a rainbow. A sequence that asks for the emoji picture (a variation selector 16, a joiner between
// emoji, a skin tone, a keycap) is drawn from the colour emoji font alone, which shapes it whole; every other
// character keeps the font it had, a lone "♀" or "©" too. The platform's labels, text inputs and HTML views
// draw their text so from their making, and Qt's own widgets (labels, buttons) once the application's style
// is installed.
class EmojiText {
public:
    // The sequences of the text, each with the format that draws it from the colour emoji font; none when the
    // text holds none or the font is not installed. A sequence the font cannot draw whole keeps its fonts.
    static QList<QTextLayout::FormatRange> formats(const QString& text);

    // As QPainter::drawText at a baseline and in a rectangle with alignment and wrapping flags, in the
    // painter's font and pen.
    static void draw(QPainter* painter, const QPointF& baseline, const QString& text);
    static void draw(QPainter* painter, const QRectF& rect, int flags, const QString& text);

    // Keeps the sequences of a document (a text box, an HTML page) or of a one-line field drawn so as its
    // text changes; the text itself is left as it is. More calls do nothing.
    static void follow(QTextDocument* document);
    static void follow(QLineEdit* field);

    // Qt's widgets have the application's style draw their texts: makes it one that draws them so, the rest
    // of the style left as it was. More calls do nothing.
    static void installStyle();
};

} // namespace platform::ui
