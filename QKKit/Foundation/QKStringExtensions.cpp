#include "QKKit/Foundation/QKStringExtensions.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace {

// The whole text must match, as with a "SELF MATCHES" predicate.
bool wholeTextMatches(const QString& text, const QString& pattern) {
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern),
                                        QRegularExpression::UseUnicodePropertiesOption);
    return expression.match(text).hasMatch();
}

} // namespace

bool QKStringExtensions::qk_isEmpty(const QString& text) {
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

int QKStringExtensions::wordCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int count = 0;
    // Only boundaries that open a word count; spaces and punctuation between words do not.
    while (finder.position() < text.size()) {
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            ++count;
        if (finder.toNextBoundary() < 0)
            break;
    }
    return count;
}

QString QKStringExtensions::acronymString(const QString& text) {
    QString acronym;
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        acronym.append(part.at(0));
    return acronym;
}

std::optional<QString> QKStringExtensions::percentEncoding(const QString& text) {
    if (!QStringView(text).isValidUtf16())
        return std::nullopt;
    // Besides the unreserved characters (letters, digits, - . _ ~) a host may hold the sub-delimiters,
    // the colon and the brackets of an IPv6 literal.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;=:[]"));
}

QString QKStringExtensions::capitalizingFirstLetter(const QString& text) {
    if (text.isEmpty())
        return text;
    const bool pair = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
    const char32_t first = pair ? QChar::surrogateToUcs4(text.at(0), text.at(1)) : text.at(0).unicode();
    const char32_t title = QChar::toTitleCase(first);
    return QString::fromUcs4(&title, 1) + text.mid(pair ? 2 : 1);
}

QString QKStringExtensions::MD5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString QKStringExtensions::stringWithFoldingVNDiacritics(const QString& text) {
    // Decompose so that every accent is a mark of its own, drop the marks, then compose what is left.
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    // đ is a letter of its own, not a d with a mark, so it survives the folding.
    return folded.normalized(QString::NormalizationForm_C).replace(QChar(0x0111), u'd');
}

bool QKStringExtensions::isValidEmail(const QString& text) {
    return wholeTextMatches(text, QStringLiteral(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"));
}

bool QKStringExtensions::isValidPhoneNumber(const QString& text) {
    return wholeTextMatches(text, QStringLiteral(R"([0-9]{6,14}$)"));
}

bool QKStringExtensions::isValidURL(const QString& text) {
    return wholeTextMatches(
        text,
        QStringLiteral(
            R"((http://|https://)?[a-zA-Z0-9]+([\-\.]{1}[a-zA-Z0-9]+)*\.[a-zA-Z]{2,5}(:[0-9]{1,5})?(/.*)?)"));
}

bool QKStringExtensions::isValidURL_RFC1808(const QString& text) {
    return wholeTextMatches(
        text,
        QStringLiteral(
            R"(^http(?:s)?://(?:w{3}\.)?(?!w{3}\.)(?:[\p{L}a-zA-Z0-9\-]+\.){1,}(?:[\p{L}a-zA-Z]{2,})/(?:\S*)?$)"));
}

platform::AttributedText QKStringExtensions::attributedText(const QString& text, const QFont& font,
                                                            Qt::Alignment aligment, qreal lineSpaceFactor) {
    // A font sized in pixels has no point size; its pixel size stands in for it.
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : qreal(font.pixelSize());
    platform::AttributedText attributed;
    attributed.text = text;
    attributed.font = font;
    attributed.alignment = aligment;
    attributed.lineSpacing = size * lineSpaceFactor;
    attributed.elideAtTail = true;
    return attributed;
}

platform::AttributedText QKStringExtensions::attributedText(const QString& text, const QFont& font,
                                                            qreal lineSpaceFactor) {
    return attributedText(text, font, Qt::AlignLeft, lineSpaceFactor);
}
