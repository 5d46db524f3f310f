#pragma once

#include "Platform/Foundation/AttributedText.h"

#include <QFont>
#include <QString>

#include <optional>

// Text helpers. All are stateless and safe to call from any thread.
class QKStringExtensions {
public:
    // True when nothing but space characters (U+0020) is left; tabs and line breaks count as content.
    static bool qk_isEmpty(const QString& text);
    static int wordCount(const QString& text);
    // The first character of every space-separated word.
    static QString acronymString(const QString& text);
    // Percent-encodes everything outside the characters allowed in an address host; absent for broken UTF-16.
    static std::optional<QString> percentEncoding(const QString& text);
    static QString capitalizingFirstLetter(const QString& text);
    // Lower-case hex MD5 digest of the UTF-8 bytes.
    static QString MD5(const QString& text);
    // The search key: lower case, without accents, and đ/Đ as d.
    static QString stringWithFoldingVNDiacritics(const QString& text);
    static bool isValidEmail(const QString& text);
    static bool isValidPhoneNumber(const QString& text);
    static bool isValidURL(const QString& text);
    static bool isValidURL_RFC1808(const QString& text);
    // Line spacing is the font's point size times the factor; long texts end in an ellipsis; no colour.
    static platform::AttributedText attributedText(const QString& text, const QFont& font,
                                                   Qt::Alignment aligment, qreal lineSpaceFactor);
    static platform::AttributedText attributedText(const QString& text, const QFont& font,
                                                   qreal lineSpaceFactor);
};
