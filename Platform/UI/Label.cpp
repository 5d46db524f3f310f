/*
 * Measures and paints a label's text through the same code, so the measured size matches what is
 * drawn. Plain text goes through layOut, which wraps each newline-separated paragraph with
 * QTextLayout, stops at the line limit and elides the last line. Text with image attachments is
 * built into a QTextDocument instead, and linesHeight cuts it at the line limit. look takes text,
 * font, alignment and spacing from the attributed text when one is set. Setters that change the
 * size end in changed, which asks for new geometry and a repaint.
 */
#include "Platform/UI/Label.h"

#include "Platform/UI/EmojiText.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace platform::ui {

namespace {

// The result of one layout pass: the size rounded up to whole points, the number of lines kept,
// and whether the limit cut text off.
struct LaidOut {
    QSizeF size;
    int lines = 0;
    bool truncated = false;
};

// Lays the text out at the width; with a line limit, stops there and says whether text was left over. With a
// painter, draws the lines in the box, the last one elided when text was left over.
LaidOut layOut(const QString& text, const QFont& font, qreal width, int maxLines, qreal spacing,
               Qt::Alignment alignment, QPainter* draw = nullptr, const QRectF& box = {}) {
    LaidOut result;
    if (text.isEmpty())
        return result;
    // Lines are kept as offsets into their paragraph plus a top y, because each QTextLayout is
    // dropped after its paragraph; drawing slices the paragraph string again.
    struct Line {
        int paragraph;
        int start;
        int length;
        qreal width;
        qreal y;
    };
    const QFontMetricsF fm(font);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QList<Line> lines;
    qreal y = 0;
    qreal widest = 0;
    // Once truncated, the outer loop also stops, so later paragraphs are never laid out.
    for (int pi = 0; pi < paragraphs.size() && !result.truncated; ++pi) {
        QTextLayout layout(paragraphs[pi], font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFormats(EmojiText::formats(paragraphs[pi]));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The limit is checked after createLine, so truncation is reported only when a further
            // line really exists. With maxLines 2 and exactly two lines, truncated stays false.
            if (maxLines > 0 && int(lines.size()) == maxLines) {
                result.truncated = true;
                break;
            }
            line.setLineWidth(width);
            lines.append({pi, line.textStart(), line.textLength(), line.naturalTextWidth(), y});
            widest = std::max(widest, line.naturalTextWidth());
            // Each line advances by the font height plus spacing, whatever its content. For
            // example, height 17 with spacing 3 puts lines at 0, 20 and 40.
            y += fm.height() + spacing;
        }
        layout.endLayout();
    }
    result.lines = int(lines.size());
    // The height drops the spacing after the last line: three lines give 60 - 3 = 57. The width is
    // capped at the available width.
    result.size = QSizeF(std::ceil(std::min(widest, width)), std::ceil(lines.isEmpty() ? 0 : y - spacing));
    if (!draw)
        return result;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        QString piece = paragraphs[l.paragraph].mid(l.start, l.length);
        qreal w = l.width;
        // The last kept line is rebuilt from its start to the end of the text, joining later
        // paragraphs with spaces, then elided to the box width, so the ellipsis stands for
        // everything that did not fit.
        if (result.truncated && i == lines.size() - 1) {
            QString rest = paragraphs[l.paragraph].mid(l.start);
            for (int pi = l.paragraph + 1; pi < paragraphs.size(); ++pi)
                rest += QLatin1Char(' ') + paragraphs[pi];
            piece = fm.elidedText(rest, Qt::ElideRight, box.width());
            w = fm.horizontalAdvance(piece);
        }
        // Horizontal placement uses the drawn width, which is the elided width on a truncated last
        // line.
        qreal x = box.left();
        if (alignment & Qt::AlignHCenter)
            x += (box.width() - w) / 2;
        else if (alignment & Qt::AlignRight)
            x += box.width() - w;
        // The baseline sits at the line's top plus the font ascent.
        EmojiText::draw(draw, QPointF(x, box.top() + l.y + fm.ascent()), piece);
    }
    return result;
}

// A text with inline images, laid out by a text document at the width.
std::unique_ptr<QTextDocument> attachmentDocument(const QString& text, const QFont& font, qreal spacing,
                                                  Qt::Alignment alignment, const QList<QPixmap>& images,
                                                  qreal width) {
    auto doc = std::make_unique<QTextDocument>();
    EmojiText::follow(doc.get());
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    QTextCursor cursor(doc.get());
    QTextBlockFormat block;
    block.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    // A positive spacing is set as the distance between lines; zero keeps the default line height.
    if (spacing > 0)
        block.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    // next counts attachment characters so that the n-th character takes the n-th image. A
    // character without an image inserts nothing but still uses up its index.
    int next = 0;
    QString run;
    // Characters gather into runs that are inserted before each image or block break, so a stretch
    // of text goes in with one insertion.
    const auto flush = [&] {
        if (!run.isEmpty())
            cursor.insertText(run);
        run.clear();
    };
    for (const QChar c : text) {
        if (c == QChar(Label::kAttachmentCharacter)) {
            flush();
            if (next < images.size()) {
                const QPixmap& image = images[next];
                // Each image is registered under its own name built from its index, and the image
                // format refers to it by that name.
                const QUrl name(QStringLiteral("attachment:%1").arg(next));
                doc->addResource(QTextDocument::ImageResource, name, image);
                QTextImageFormat format;
                format.setName(name.toString());
                // Sizing in device-independent points keeps a high-density pixmap from being drawn
                // at its pixel size.
                const QSizeF points = image.deviceIndependentSize();
                format.setWidth(points.width());
                format.setHeight(points.height());
                cursor.insertImage(format);
            }
            ++next;
        } else if (c == QLatin1Char('\n')) {
            flush();
            // A newline starts a new block with the same alignment and spacing format.
            cursor.insertBlock(block);
        } else {
            run += c;
        }
    }
    flush();
    doc->setTextWidth(width);
    return doc;
}

// The height of the document's first lines; all of them when maxLines is 0.
qreal linesHeight(QTextDocument* doc, int maxLines) {
    const qreal all = doc->documentLayout()->documentSize().height();
    if (maxLines <= 0)
        return all;
    // Lines are counted across blocks in order. At the maxLines-th line, the result is the block's
    // top plus that line's bottom, capped at the whole document height.
    int seen = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextLayout* layout = b.layout();
        const QPointF origin = doc->documentLayout()->blockBoundingRect(b).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i)
            if (++seen == maxLines)
                return std::min(all, origin.y() + layout->lineAt(i).rect().bottom());
    }
    return all;
}

} // namespace

Label::Label(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets layouts give a wrapping label more height as it gets narrower.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

Label::Label(const QString& text, QWidget* parent) : Label(parent) {
    m_text = text;
}

QString Label::text() const {
    return m_attributed ? m_attributed->text : m_text;
}

void Label::setText(const QString& text) {
    // Plain text drops any attributed text together with its attachments.
    m_attributed.reset();
    m_attachments.clear();
    m_text = text;
    changed();
}

void Label::setAttributedText(const std::optional<platform::AttributedText>& text) {
    setAttributedText(text, {});
}

void Label::setAttributedText(const std::optional<platform::AttributedText>& text,
                              const QList<QPixmap>& attachments) {
    m_attributed = text;
    // Attachments are kept only alongside an attributed text, so clearing the text clears them
    // too.
    m_attachments = text ? attachments : QList<QPixmap>();
    // A colour carried by the attributed text replaces the label's text colour, and it stays after
    // the attributed text is cleared.
    if (text && text->color)
        platform::ui::setTextColor(this, *text->color);
    changed();
}

void Label::setTextColor(const Color& color) {
    platform::ui::setTextColor(this, color);
    // The colour does not change the measured size, so only a repaint is requested.
    update();
}

void Label::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts clamp to 0, which means no line limit.
    m_lines = std::max(0, lines);
    changed();
}

Label::Look Label::look() const {
    // Limited lines always end in an ellipsis when the text goes on, as the attributed texts ask.
    if (m_attributed)
        return {m_attributed->text, m_attributed->font, m_attributed->alignment, m_attributed->lineSpacing};
    return {m_text, font(), m_alignment, 0};
}

QSizeF Label::sizeThatFits(qreal width) const {
    const Look l = look();
    if (width <= 0)
        return QSizeF(0, 0);
    if (!m_attachments.isEmpty()) {
        auto doc = attachmentDocument(l.text, l.font, l.lineSpacing, l.alignment, m_attachments, width);
        // The document's ideal width is capped at the offered width, and its height is cut at the
        // line limit.
        return QSizeF(std::ceil(std::min(doc->idealWidth(), width)),
                      std::ceil(linesHeight(doc.get(), m_lines)));
    }
    return layOut(l.text, l.font, width, m_lines, l.lineSpacing, l.alignment).size;
}

QSize Label::sizeHint() const {
    const Look l = look();
    // Measuring at a width of 100000 means only newlines break lines, which gives the label's
    // natural unwrapped size.
    const QSizeF s = m_attachments.isEmpty()
                         ? layOut(l.text, l.font, 100000, m_lines, l.lineSpacing, l.alignment).size
                         : sizeThatFits(100000);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

QSize Label::minimumSizeHint() const {
    const QFontMetrics fm(look().font);
    // Any width is allowed, but non-empty text keeps at least one line of height.
    return QSize(0, text().isEmpty() ? 0 : fm.height());
}

int Label::heightForWidth(int width) const {
    return int(std::ceil(sizeThatFits(width).height()));
}

void Label::paintEvent(QPaintEvent*) {
    const Look l = look();
    QPainter p(this);
    p.setFont(l.font);
    p.setPen(palette().color(QPalette::WindowText));
    // Measuring at the current width follows the same path as painting, so vertical placement uses
    // the height actually drawn.
    const qreal h = sizeThatFits(width()).height();
    qreal top = 0;
    // Without a top or bottom flag, the text is centred. For example, 20 points of text in a
    // 60-point widget starts at 20.
    if (l.alignment & Qt::AlignBottom)
        top = height() - h;
    else if (!(l.alignment & Qt::AlignTop))
        top = (height() - h) / 2; // labels centre their text vertically
    if (!m_attachments.isEmpty()) {
        auto doc = attachmentDocument(l.text, l.font, l.lineSpacing, l.alignment, m_attachments, width());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        // The clip cuts the document at the measured height, which hides lines past the limit that
        // the document itself would still draw.
        context.clip = QRectF(0, 0, width(), h);
        p.translate(0, top);
        p.setClipRect(context.clip);
        doc->documentLayout()->draw(&p, context);
        return;
    }
    layOut(l.text, l.font, width(), m_lines, l.lineSpacing, l.alignment, &p, QRectF(0, top, width(), h));
}

void Label::changeEvent(QEvent* event) {
    // A font change alters the measured size, so geometry and painting are refreshed before the
    // base class sees the event.
    if (event->type() == QEvent::FontChange)
        changed();
    QWidget::changeEvent(event);
}

void Label::changed() {
    // updateGeometry makes layouts ask sizeHint and heightForWidth again.
    updateGeometry();
    update();
}

} // namespace platform::ui
