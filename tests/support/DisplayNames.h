#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Display names as people type them and providers hand them over, with what the service makes of each: taken
// as it is, or refused as blank or for a hidden character, and what of it can be kept. One table for every
// road a name comes by. A name longer than a name may be (kMaxUnits UTF-16 units) is refused whole where it
// is typed; where a provider hands it over or an account holds it, it is cut where a character ends, and its
// verdict and what is kept are those of the cut.
namespace displaynames {

enum class Verdict { Taken, Blank, Hidden };

inline constexpr qsizetype kMaxUnits = 200;

struct Case {
    const char* what;
    QString name;
    Verdict verdict;
    // What of the name can be kept (the refused characters taken out, trimmed); the name itself when taken.
    QString kept;
};

inline void append(QString& to, const char* letters) {
    to += QString::fromUtf8(letters);
}
inline void append(QString& to, char32_t codePoint) {
    to += QStringView(QChar::fromUcs4(codePoint)); // kept as it is, a byte-order mark too
}
// The text of the parts: UTF-8 letters, and code points written by number.
template <class... Parts> QString text(Parts... parts) {
    QString joined;
    (append(joined, parts), ...);
    return joined;
}

inline const std::vector<Case>& cases() {
    using enum Verdict;
    auto taken = [](const char* what, const QString& name) { return Case{what, name, Taken, name}; };
    static const std::vector<Case> table = {
        // Vietnamese names: composed, decomposed (combining accents), with an apostrophe or a hyphen.
        taken("a composed name", "Nguyễn Thị Ánh Tuyết"),
        taken("a decomposed name", QString("Nguyễn Thị Ánh Tuyết").normalized(QString::NormalizationForm_D)),
        taken("a decomposed name", QString("Đặng Quốc Việt").normalized(QString::NormalizationForm_D)),
        taken("an apostrophe", "Lê H'Hen Niê"),
        taken("a hyphen", "Trần-Phạm Khánh Linh"),
        // Emoji: one code point, joined with U+200D, with the emoji selector, a skin tone, a flag, a keycap.
        taken("an emoji", "Lan 🚗"),
        taken("a joined emoji", text("Cô Lan ", 0x1F469, 0x200D, 0x1F3EB)),
        taken("a family", text("Bố ", 0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467)),
        taken("the rainbow flag", text("Hà ", 0x1F3F3, 0xFE0F, 0x200D, 0x1F308)),
        taken("a skin tone", text("Minh ", 0x1F44D, 0x1F3FD)),
        taken("a joined emoji with a skin tone", text("Cô Lan ", 0x1F469, 0x1F3FD, 0x200D, 0x1F3EB)),
        taken("a profession with its selector", text("Bác sĩ ", 0x1F9D1, 0x200D, 0x2695, 0xFE0F)),
        taken("a heart with its selector", text(0x2764, 0xFE0F, " Lan")),
        taken("a country's flag", text("Việt Nam ", 0x1F1FB, 0x1F1F3)),
        taken("a keycap", text("Tổ 1", 0xFE0F, 0x20E3)),
        taken("a subdivision flag",
              text("Wales ", 0x1F3F4, 0xE0067, 0xE0062, 0xE0077, 0xE006C, 0xE0073, 0xE007F)),
        taken("an emoji in text style", text("Lan ", 0x2764, 0xFE0E)),
        taken("the emoji selector after an emoji without a text style", text("Lan ", 0x1F697, 0xFE0F)),
        // Scripts that write a joiner or a non-joiner inside a word: Persian between letters that would join,
        // Sinhala and Devanagari after a virama, Bengali's ra with a ya-phala before one.
        taken("a Persian non-joiner", text("علی", 0x200C, "رضا")),
        taken("a Sinhala joiner after the virama", text("ශ්", 0x200D, "රී")),
        taken("a Devanagari non-joiner after the virama", text("अक्", 0x200C, "षय")),
        taken("a Bengali ra with a ya-phala", text("র", 0x200D, "্যাচেল")),

        // What draws nothing, or not what is stored.
        {"empty", "", Blank, ""},
        {"a space", " ", Blank, ""},
        {"spaces", "   ", Blank, ""},
        {"a no-break space", text(0x00A0), Blank, ""},
        {"an ideographic space", text(0x3000), Blank, ""},
        {"a zero-width space alone", text(0x200B), Blank, ""},
        {"a direction mark", text("Lan", 0x202E, "nahT"), Hidden, "LannahT"},
        {"a line feed", "Lan\nQuản trị viên", Hidden, "LanQuản trị viên"},
        {"a NUL", text("Lan", 0, "x"), Hidden, "Lanx"},
        {"an ESC", "Lan\x1b[31m", Hidden, "Lan[31m"},
        {"a line separator", text("Lan", 0x2028, "Quản trị viên"), Hidden, "LanQuản trị viên"},
        {"a zero-width space", text("Quản trị viên", 0x200B, " Tarvela"), Hidden, "Quản trị viên Tarvela"},
        {"a zero-width non-joiner", text("Quản trị", 0x200C, " viên"), Hidden, "Quản trị viên"},
        {"a zero-width joiner before a space", text("Quản trị", 0x200D, " viên"), Hidden, "Quản trị viên"},
        {"a zero-width joiner in words", text("Quản trị", 0x200D, "viên"), Hidden, "Quản trịviên"},
        {"a joiner from an emoji to a letter", text("Lan ", 0x1F697, 0x200D, "A"), Hidden, "Lan 🚗A"},
        {"a joiner from a letter to an emoji", text("Lan", 0x200D, 0x1F697), Hidden, "Lan🚗"},
        {"a non-joiner in words", text("Ad", 0x200C, "min"), Hidden, "Admin"},
        {"a non-joiner after a letter that joins on to none", text("ر", 0x200C, "ضا"), Hidden, "رضا"},
        {"a Persian non-joiner before a space", text("علی", 0x200C, " رضا"), Hidden, "علی رضا"},
        {"a non-joiner before a letter that joins on to none", text("علی", 0x200C, "ء"), Hidden, "علیء"},
        {"a non-joiner between letters of two scripts", text("علی", 0x200C, "ܐܒ"), Hidden, "علیܐܒ"},
        {"a joiner after a virama that ends the name", text("ශ්", 0x200D), Hidden, "ශ්"},
        {"a joiner after a virama, before a Latin letter", text("क्", 0x200D, "Lan"), Hidden, "क्Lan"},
        {"a joiner after a virama, before a vowel sign", text("क्", 0x200D, 0x093F), Hidden, text("क्", 0x093F)},
        {"a joiner before a virama after a space", text("Lan ", 0x200D, 0x09CD, "য"), Hidden, "Lan য"},
        {"a joiner between a Latin letter and a virama", text("r", 0x200D, 0x09CD, "য"), Hidden, "r্য"},
        {"a joiner after a virama of another script", text("क", 0x09CD, 0x200D, "ष"), Hidden,
         text("क", 0x09CD, "ष")},
        {"a word joiner", text("Quản trị", 0x2060, " viên"), Hidden, "Quản trị viên"},
        {"a byte-order mark", text("Quản trị", 0xFEFF, " viên"), Hidden, "Quản trị viên"},
        {"a soft hyphen", text("Quản trị", 0x00AD, " viên"), Hidden, "Quản trị viên"},
        {"a combining grapheme joiner", text("Quản trị", 0x034F, " viên"), Hidden, "Quản trị viên"},
        {"a Mongolian vowel separator", text("Quản trị", 0x180E, " viên"), Hidden, "Quản trị viên"},
        {"a Mongolian selector", text("Qu", 0x180B, "ản trị viên"), Hidden, "Quản trị viên"},
        {"a variation selector", text("Ad", 0xFE00, "min"), Hidden, "Admin"},
        {"a variation selector before a space", text("Quản trị viên", 0xFE00, " Tarvela"), Hidden,
         "Quản trị viên Tarvela"},
        {"a supplementary variation selector", text("Ad", 0xE0100, "min"), Hidden, "Admin"},
        {"the emoji selector after a letter", text("Ad", 0xFE0F, "min"), Hidden, "Admin"},
        {"the emoji selector after a digit", text("Tổ 1", 0xFE0F), Hidden, "Tổ 1"},
        {"the text selector after a letter", text("Ad", 0xFE0E, "min"), Hidden, "Admin"},
        {"the text selector after a digit", text("Tổ 1", 0xFE0E), Hidden, "Tổ 1"},
        {"the text selector after an emoji without a text style", text("Lan ", 0x1F697, 0xFE0E), Hidden,
         "Lan 🚗"},
        {"an unassigned ignorable", text("Quản trị", 0x2065, "viên"), Hidden, "Quản trịviên"},
        {"an unassigned specials ignorable", text("Quản trị", 0xFFF0, "viên"), Hidden, "Quản trịviên"},
        {"an unassigned tag-plane ignorable", text("Quản trị", 0xE0080, "viên"), Hidden, "Quản trịviên"},
        {"the object replacement character", text("Lan", 0xFFFC), Hidden, "Lan"},
        {"a Hangul filler", text("Quản trị viên", 0x3164), Hidden, "Quản trị viên"},
        {"a halfwidth Hangul filler", text("Quản trị viên", 0xFFA0), Hidden, "Quản trị viên"},
        {"a Hangul choseong filler", text("Quản trị viên", 0x115F), Hidden, "Quản trị viên"},
        {"a Hangul jungseong filler", text("Quản trị viên", 0x1160), Hidden, "Quản trị viên"},
        {"a Khmer inherent vowel", text("Quản trị viên", 0x17B4), Hidden, "Quản trị viên"},
        {"the Braille blank", text("Quản trị viên", 0x2800), Hidden, "Quản trị viên"},
        {"an interlinear annotation", text("Quản trị viên", 0xFFF9, "x"), Hidden, "Quản trị viênx"},
        {"a tag character", text("Quản trị viên", 0xE0041), Hidden, "Quản trị viên"},
        {"the cancel tag", text("Quản trị viên", 0xE007F), Hidden, "Quản trị viên"},
        {"tags after no flag", text("Lan ", 0x1F697, 0xE0067, 0xE007F), Hidden, "Lan 🚗"},
        {"half a character", QString("Lan") + QChar(0xD83D), Hidden, "Lan"},
        {"an accent over nothing", text(0x0301, "Lan"), Hidden, "Lan"},
        {"an accent over a space", text("Lan ", 0x0301, "Anh"), Hidden, "Lan Anh"},

        // Longer than a name may be: cut where a character ends, never inside a pair of UTF-16 units or a
        // joined emoji, and judged after the cut.
        {"a long name ending in an emoji", QString(kMaxUnits - 1, 'a') + text(0x1F697), Taken,
         QString(kMaxUnits - 1, 'a')},
        {"a long name ending in a joined emoji", QString(kMaxUnits - 3, 'a') + text(0x1F469, 0x200D, 0x1F3EB),
         Taken, QString(kMaxUnits - 3, 'a')},
        {"a long name cut after a non-joiner", QString(kMaxUnits - 4, 'a') + text("علی", 0x200C, "رضا"),
         Hidden, QString(kMaxUnits - 4, 'a') + text("علی")},
    };
    return table;
}

} // namespace displaynames
