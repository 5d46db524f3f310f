#include "Platform/UI/EmojiText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QRawFont>
#include <QSyntaxHighlighter>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <cmath>

namespace platform::ui {

namespace {

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

const QString kFollowerName = QStringLiteral("_ui_emojiText");

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

bool isSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}

// A character without which no sequence asks for the picture: a text without any is left at once. (A flag's
// regional indicators and tags are in the emoji font alone: Qt takes a flag whole from it by itself.)
bool mayAskForPicture(char32_t c) {
    return c == kEmojiSelector || c == kJoiner || c == kKeycap || isSkinTone(c);
}

// The colour emoji font as it is installed; invalid when it is not. Made once and kept to the end: a raw
// font released after the application would release its font engine after Qt's font database.
const QRawFont& emojiFont() {
    static const QRawFont* font = [] {
        QFont request;
        request.setFamilies({kEmojiFamily});
        request.setStyleStrategy(QFont::NoFontMerging);
        request.setPixelSize(16);
        QRawFont raw =
            QFontDatabase::families().contains(kEmojiFamily) ? QRawFont::fromFont(request) : QRawFont();
        return new QRawFont(raw.familyName() == kEmojiFamily ? raw : QRawFont());
    }();
    return *font;
}

// Whether a grapheme (a user-perceived character) is a sequence that asks for the emoji picture and that the
// emoji font draws whole. A joiner counts between two characters of one grapheme only: Unicode joins those
// when they are emoji, while a joiner after Devanagari's virama (also inside one grapheme) is refused because
// the emoji font lacks the letters; "a" followed by the selector is refused the same way.
bool isPictureSequence(QStringView grapheme) {
    const QList<uint> points = grapheme.toUcs4();
    if (points.size() < 2)
        return false;
    bool asks = false;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (c == kEmojiSelector || c == kJoiner) {
            // Default-ignorable: the font needs no glyph of them, its shaping hides them.
            asks = asks || c != kJoiner || i + 1 < points.size();
            continue;
        }
        if (!emojiFont().supportsCharacter(c))
            return false;
        asks = asks || c == kKeycap || isSkinTone(c);
    }
    return asks;
}

QTextCharFormat pictureFormat() {
    // The emoji font alone, no other for any character of the sequence: Qt would take the variation selector
    // (which the emoji font leaves out of its map) from a text font, and shape the sequence in pieces again.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{kEmojiFamily});
    format.setFontStyleStrategy(QFont::NoFontMerging);
    return format;
}

// Draws a document's sequences from the emoji font, block by block as they change. The formats lie over the
// text's own as the text layout's; the document's text and its undo are untouched.
class DocumentFollower : public QSyntaxHighlighter {
public:
    explicit DocumentFollower(QTextDocument* document) : QSyntaxHighlighter(document) {
        setObjectName(kFollowerName);
        rehighlight(); // now, not on the next turn of the loop
    }

protected:
    void highlightBlock(const QString& text) override {
        for (const QTextLayout::FormatRange& range : EmojiText::formats(text))
            setFormat(range.start, range.length, range.format);
    }
};

// A one-line field shows its text through a text layout of its own, whose formats Qt lets only an input
// method set: the field's sequences are given to it that way, as formats with no text composed, each time its
// text changes. While a person composes text with an input method, that method's formats stand.
class FieldFollower : public QObject {
public:
    explicit FieldFollower(QLineEdit* field) : QObject(field), m_field(field) {
        setObjectName(kFollowerName);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &FieldFollower::apply);
        apply();
    }

    void apply() {
        if (m_composing || m_applying)
            return;
        QList<QInputMethodEvent::Attribute> attributes;
        if (m_field->echoMode() == QLineEdit::Normal) {
            // Places count from the cursor, as a composition's do.
            const int cursor = m_field->cursorPosition();
            for (const QTextLayout::FormatRange& range : EmojiText::formats(m_field->text()))
                attributes.append(
                    {QInputMethodEvent::TextFormat, range.start - cursor, range.length, range.format});
        }
        if (attributes.isEmpty() && !m_formatted)
            return;
        m_formatted = !attributes.isEmpty();
        QInputMethodEvent formats(QString(), attributes);
        m_applying = true;
        QCoreApplication::sendEvent(m_field, &formats);
        m_applying = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_field && event->type() == QEvent::InputMethod && !m_applying) {
            // The method's event replaces the formats; once it composes nothing, the field's come back.
            m_composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
            m_formatted = false;
            if (!m_composing)
                QMetaObject::invokeMethod(this, &FieldFollower::apply, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QLineEdit* m_field;
    bool m_composing = false;
    bool m_applying = false;
    bool m_formatted = false;
};

// The application's style with its item texts (a label's, a button's) drawn by EmojiText when they hold a
// sequence; every other text as the style draws it.
class PictureStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override {
        if (EmojiText::formats(text).isEmpty()) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
            return;
        }
        // A button's text marks its shortcut with "&" ("&&" for the sign itself); no shortcut is underlined.
        QString shown = text;
        if (flags & Qt::TextShowMnemonic) {
            shown.clear();
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i) == u'&' && i + 1 < text.size())
                    ++i;
                shown += text.at(i);
            }
        }
        painter->save();
        if (role != QPalette::NoRole)
            painter->setPen(palette.color(role));
        EmojiText::draw(painter, QRectF(rect), flags & ~Qt::TextShowMnemonic, shown);
        painter->restore();
    }
};

} // namespace

QList<QTextLayout::FormatRange> EmojiText::formats(const QString& text) {
    bool may = false;
    for (qsizetype i = 0; i < text.size() && !may; ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        may = mayAskForPicture(c);
    }
    if (!may || !emojiFont().isValid())
        return {};
    QList<QTextLayout::FormatRange> ranges;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        if (isPictureSequence(QStringView(text).mid(start, end - start))) {
            if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == start)
                ranges.last().length += int(end - start);
            else
                ranges.append({int(start), int(end - start), pictureFormat()});
        }
        start = end;
    }
    return ranges;
}

void EmojiText::draw(QPainter* painter, const QPointF& baseline, const QString& text) {
    const QList<QTextLayout::FormatRange> ranges = formats(text);
    if (ranges.isEmpty()) {
        painter->drawText(baseline, text);
        return;
    }
    QTextLayout layout(text, painter->font(), painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(ranges);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    layout.draw(painter, baseline - QPointF(0, line.ascent()));
}

void EmojiText::draw(QPainter* painter, const QRectF& rect, int flags, const QString& text) {
    const QList<QTextLayout::FormatRange> ranges = formats(text);
    if (ranges.isEmpty()) {
        painter->drawText(rect, flags, text);
        return;
    }
    // Lines as QPainter lays them out: line ends break lines, each line put on a whole pixel below the
    // leading, the block aligned in the rectangle and clipped to it.
    QString lines = text;
    lines.replace(QLatin1Char('\n'), (flags & Qt::TextSingleLine) ? QChar(u' ') : QChar::LineSeparator);
    QTextLayout layout(lines, painter->font(), painter->device());
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    option.setWrapMode((flags & Qt::TextWordWrap)       ? QTextOption::WrapAtWordBoundaryOrAnywhere
                       : (flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere
                                                        : QTextOption::NoWrap);
    if (flags & Qt::TextForceLeftToRight)
        option.setTextDirection(Qt::LeftToRight);
    else if (flags & Qt::TextForceRightToLeft)
        option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.setFormats(ranges);
    const qreal leading = QFontMetricsF(painter->font(), painter->device()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    layout.endLayout();
    qreal top = rect.top();
    if (flags & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2;
    painter->save();
    if (!(flags & Qt::TextDontClip))
        painter->setClipRect(rect, Qt::IntersectClip);
    layout.draw(painter, QPointF(rect.left(), top));
    painter->restore();
}

void EmojiText::follow(QTextDocument* document) {
    if (document && !document->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly))
        new DocumentFollower(document);
}

void EmojiText::follow(QLineEdit* field) {
    if (field && !field->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly))
        new FieldFollower(field);
}

void EmojiText::installStyle() {
    if (!dynamic_cast<PictureStyle*>(QApplication::style()))
        QApplication::setStyle(new PictureStyle(QApplication::style())); // which it takes over
}

} // namespace platform::ui
