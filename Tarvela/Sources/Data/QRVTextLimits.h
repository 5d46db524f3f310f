#pragma once

#include <QString>

// How long a person's text may be where the hosted service stores it, and how both the service and the
// app's forms count it: characters (not UTF-16 units: an emoji is one) and lines. The service refuses a
// text over its limit; a form counts the same way, so that it never sends one only to be refused.
// Either part 0: no limit of that kind.
struct QRVTextLimit {
    int characters = 0;
    int lines = 0;
};

namespace QRVTextLimits {

// A comment, a review or a listing's introduction.
inline constexpr QRVTextLimit kProse{4000, 50};
inline constexpr QRVTextLimit kFeedback{5000, 500};
// A listing's name, a division's name, an account's display name.
inline constexpr QRVTextLimit kName{200, 1};
// A listing's contacts: a phone number, an e-mail address (a feedback's too) and a street address.
inline constexpr QRVTextLimit kPhone{50, 1};
inline constexpr QRVTextLimit kEmail{254, 1};
inline constexpr QRVTextLimit kStreetAddress{300, 1};

inline qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

// Line feeds, carriage returns (a CR LF pair counts once) and the line and paragraph separators.
inline qsizetype lineCount(const QString& text) {
    qsizetype lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029)
            ++lines;
    }
    return lines;
}

// How far the text is over the limit (0 where it fits), in characters and in lines.
struct Excess {
    qsizetype characters = 0;
    qsizetype lines = 0;
    bool any() const { return characters > 0 || lines > 0; }
};

inline Excess excess(const QString& text, QRVTextLimit limit) {
    const qsizetype characters = limit.characters > 0 ? characterCount(text) - limit.characters : 0;
    const qsizetype lines = limit.lines > 0 ? lineCount(text) - limit.lines : 0;
    return {characters > 0 ? characters : 0, lines > 0 ? lines : 0};
}

} // namespace QRVTextLimits
