/*
 * Shows how much of a character or line limit a text has left, decides which count shows and when,
 * and builds the message and alert that hold back a too-long text. setLimit() stores the limit,
 * follow() wires an input's changes to showRoomFor(), which sets the count, colour and spoken
 * name, and a fixed one-line size hint keeps the label's room steady while it hides and shows.
 * Counting itself comes from QRVTextLimits.
 */
#include "CustomUI/View/QRVTextRoomLabel.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr qreal kFontSize = 12;

} // namespace

QRVTextRoomLabel::QRVTextRoomLabel(QWidget* parent) : platform::ui::Label(QString(), parent) {
    setObjectName(QStringLiteral("lblTextRoom"));
    setFont(QKFontExtensions::font_SystemRegular(kFontSize));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Measures one line with sample text, as an empty label's hint need not have a line's height;
    // the text is cleared right after.
    setText(QStringLiteral("\u22120"));
    m_lineHeight = Label::sizeHint().height();
    setText(QString());
    // In a layout it keeps its place while hidden, so that nothing moves when it shows.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // Stays hidden until showRoomFor() finds the text near or over the limit.
    hide();
}

QString QRVTextRoomLabel::number(qsizetype number) {
    // Vietnamese grouping uses a dot, so 1234567 becomes "1.234.567".
    return QLocale(QLocale::Vietnamese, QLocale::Vietnam).toString(qint64(number));
}

QSize QRVTextRoomLabel::sizeHint() const {
    // The width follows the text shown; only the height is fixed.
    return {Label::sizeHint().width(), m_lineHeight};
}

QSize QRVTextRoomLabel::minimumSizeHint() const {
    return {0, m_lineHeight};
}

void QRVTextRoomLabel::setLimit(QRVTextLimit limit) {
    m_limit = limit;
    // Shows the room for an empty text, not a followed input's current text; the input's next
    // change shows its own.
    showRoomFor(QString());
}

void QRVTextRoomLabel::showRoomFor(const QString& text) {
    // A limit of zero or less turns that count off, so it never shows.
    const bool countsCharacters = m_limit.characters > 0;
    const bool countsLines = m_limit.lines > 0;
    const qsizetype charactersLeft =
        countsCharacters ? m_limit.characters - QRVTextLimits::characterCount(text) : 0;
    const qsizetype linesLeft = countsLines ? m_limit.lines - QRVTextLimits::lineCount(text) : 0;
    // With 4000 characters the threshold is min(200, 400) = 200, so 3850 typed shows "150"; with a
    // limit of 500 it is min(200, 50) = 50.
    const bool charactersNear =
        countsCharacters && charactersLeft <= std::min(kCharactersShownWithin, m_limit.characters / 10);
    // A one-line text's room shows only beyond it.
    const bool linesNear =
        countsLines && m_limit.lines > 1 && linesLeft <= std::min(kLinesShownWithin, m_limit.lines / 10);
    // What is over the limit first, then what comes near it, characters before lines.
    bool showsCharacters = false;
    // For lines, a 20-line limit is near at min(5, 2) = 2 left, and a 5-line limit only at 0,
    // since 5 / 10 is 0.
    if (countsCharacters && charactersLeft < 0)
        showsCharacters = true;
    else if (countsLines && linesLeft < 0)
        showsCharacters = false;
    else if (charactersNear)
        showsCharacters = true;
    else if (!linesNear) {
        hide();
        return;
    }
    // When lines are shown charactersLeft goes unused, so its 0 for a limit that does not count
    // characters never appears.
    const qsizetype left = showsCharacters ? charactersLeft : linesLeft;
    const QString unit = showsCharacters ? QStringLiteral("ký tự") : QStringLiteral("dòng");
    // A typographic minus beyond the limit, in red.
    QString shown = left < 0 ? QStringLiteral("\u2212") + number(-left) : number(left);
    // Only the line count carries its unit on screen; the spoken name below carries either unit.
    if (!showsCharacters)
        shown += QStringLiteral(" dòng");
    setText(shown);
    setTextColor(left < 0 ? platform::ui::Color::system(platform::ui::SystemColor::SystemRed)
                          : QKColorExtensions::qk_labelSecondary());
    setAccessibleName(left < 0 ? QStringLiteral("Vượt quá %1 %2").arg(number(-left), unit)
                               : QStringLiteral("Còn %1 %2").arg(number(left), unit));
    // Not before it has a place: a label without a parent would show as a window of its own.
    setVisible(parentWidget() != nullptr);
}

void QRVTextRoomLabel::follow(QPlainTextEdit* input) {
    // QPlainTextEdit::textChanged carries no text, so the lambda reads it; with the label as
    // context, the connection ends with the label. Each call adds a connection, and the input's
    // current text shows at once.
    connect(input, &QPlainTextEdit::textChanged, this, [this, input] { showRoomFor(input->toPlainText()); });
    showRoomFor(input->toPlainText());
}

void QRVTextRoomLabel::follow(QLineEdit* input) {
    // QLineEdit's signal carries the new text straight to showRoomFor().
    connect(input, &QLineEdit::textChanged, this, &QRVTextRoomLabel::showRoomFor);
    showRoomFor(input->text());
}

std::optional<QString> QRVTextRoomLabel::tooLongMessage(const QString& subject, const QString& text,
                                                        QRVTextLimit limit) {
    const QRVTextLimits::Excess over = QRVTextLimits::excess(text, limit);
    // No excess, as Excess::any() reports, means the text fits and there is no message.
    if (!over.any())
        return std::nullopt;
    QStringList most;
    QStringList less;
    // Each exceeded count adds its limit and its surplus in the same order, so both over reads
    // "4.000 ký tự và 20 dòng" in the first list and the surpluses likewise in the second.
    if (over.characters > 0) {
        most << number(limit.characters) + QStringLiteral(" ký tự");
        less << number(over.characters) + QStringLiteral(" ký tự");
    }
    if (over.lines > 0) {
        most << number(limit.lines) + QStringLiteral(" dòng");
        less << number(over.lines) + QStringLiteral(" dòng");
    }
    const QString joiner = QStringLiteral(" và ");
    return QStringLiteral("%1 có tối đa %2. Vui lòng bớt %3 rồi gửi lại.")
        .arg(subject, most.join(joiner), less.join(joiner));
}

bool QRVTextRoomLabel::refuseTooLong(platform::ui::ViewController* from, const QString& title,
                                     const QString& subject, const QString& text, QRVTextLimit limit) {
    const std::optional<QString> message = tooLongMessage(subject, text, limit);
    if (!message)
        return false;
    // Without a screen no alert shows, but the answer is still true, so the caller still holds the
    // text back.
    if (from)
        from->present(QKGUIManager::alert(title, *message, {QStringLiteral("OK")}, {}), true);
    return true;
}
