/*
 * Table-driven tests for the static helpers of QKStringExtensions, aliased S. They cover blank
 * checks, folding Vietnamese into a search key, acronyms, phone, email and URL validation, MD5,
 * percent encoding, capitalising, word counting, and building a platform::AttributedText. Each
 * test walks an array of TextCase or MatchCase entries under SCOPED_TRACE, so a failure names its
 * input. Inputs holding Vietnamese letters go through QString::fromUtf8.
 */
#include "QKKit/Foundation/QKStringExtensions.h"

#include <gtest/gtest.h>

using S = QKStringExtensions;

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

struct MatchCase {
    const char* input;
    bool expected;
};

} // namespace

// Only U+0020 counts as blank. A tab, a newline or a no-break space makes the text non-empty.
TEST(QKStringExtensions, IsEmptyIgnoresOnlyPlainSpaces) {
    const MatchCase cases[] = {
        {"", true}, {"   ", true}, {"\t", false}, {"\n", false}, {" a ", false}, {"\u00a0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::qk_isEmpty(QString::fromUtf8(c.input)), c.expected);
    }
}

// Folding lowercases, drops diacritics and maps Đ or đ to d. Digits, punctuation and the en dash
// are left as they are.
TEST(QKStringExtensions, FoldsVietnameseToASearchKey) {
    const TextCase cases[] = {
        {"Đường Đi", "duong di"},
        {"ĐĂNG KÝ xe máy", "dang ky xe may"},
        {"Ôn thi bằng lái A1, 2024!", "on thi bang lai a1, 2024!"},
        {"Phở (ngõ 12/3) – đđ", "pho (ngo 12/3) – dd"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::stringWithFoldingVNDiacritics(QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.expected));
    }
}

// Each space-separated word gives its first character, keeping its case and diacritics. Runs of
// spaces and leading or trailing spaces add nothing, and "A1" yields "A".
TEST(QKStringExtensions, AcronymTakesTheFirstCharacterOfEveryWord) {
    const TextCase cases[] = {
        {"ôn  thi bằng lái", "ôtbl"}, {"", ""}, {"   ", ""}, {" Giấy phép lái xe ", "Gplx"}, {"A1", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::acronymString(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected));
    }
}

// Only digits are allowed, six to fourteen of them: "123456" passes and "12345" fails, 14 digits
// pass and 15 fail. A plus sign or spaces reject the number.
TEST(QKStringExtensions, ValidatesPhoneNumbers) {
    const MatchCase cases[] = {
        {"0912345678", true}, {"123456", true},           {"12345678901234", true}, {"+84912345678", false},
        {"12345", false},     {"123456789012345", false}, {"0912 345 678", false},  {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::isValidPhoneNumber(c.input), c.expected);
    }
}

// Cases fix one "@", a dotted domain whose last part has at least two letters, and no leading
// space.
TEST(QKStringExtensions, ValidatesEmails) {
    const MatchCase cases[] = {
        {"a.b+c@example.com", true}, {"hoc.vien@mail.vn", true}, {"user@@example.com", false},
        {"user@example", false},     {"user@example.c", false},  {" user@example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::isValidEmail(c.input), c.expected);
    }
}

// The loose check accepts a missing scheme, a port and a query, but rejects ftp, a host with no
// dot, and spaces.
TEST(QKStringExtensions, ValidatesAddresses) {
    const MatchCase loose[] = {
        {"example.com", true},
        {"https://www.example.com/path?q=1", true},
        {"http://example.com:8080", true},
        {"ftp://example.com", false},
        {"example", false},
        {"http://exa mple.com", false},
    };
    for (const auto& c : loose) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::isValidURL(c.input), c.expected);
    }
    const MatchCase strict[] = {
        {"https://example.com/", true},         {"http://www.example.com/path", true},
        {"https://tiếngviệt.vn/bài-học", true}, {"https://www.www.example.com/", false},
        {"https://example.com", false},         {"ftp://example.com/", false},
        {"https://example.com/a b", false},
    };
    for (const auto& c : strict) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::isValidURL_RFC1808(QString::fromUtf8(c.input)), c.expected);
    }
}

// Each expected digest is 32 lowercase hex characters. The Vietnamese case fixes that the bytes
// hashed are UTF-8.
TEST(QKStringExtensions, Md5IsTheLowerCaseHexDigestOfTheUtf8Bytes) {
    const TextCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"Đường Đi", "7adf85c4caca6e4d0ed81cb98823f28b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::MD5(QString::fromUtf8(c.input)), QString(c.expected));
    }
}

TEST(QKStringExtensions, PercentEncodingKeepsOnlyHostCharacters) {
    // Space, "/", "?", "#" and non-ASCII characters are escaped; đ becomes its two UTF-8 bytes
    // %C4%91. Unreserved characters, the sub-delimiters, ":", "[" and "]" stay as they are. A lone
    // surrogate cannot be encoded, so the result is nullopt.
    EXPECT_EQ(S::percentEncoding(QString::fromUtf8("a b/c?d#đ")), QString("a%20b%2Fc%3Fd%23%C4%91"));
    EXPECT_EQ(S::percentEncoding("Az09-._~!$&'()*+,;=:[]"), QString("Az09-._~!$&'()*+,;=:[]"));
    EXPECT_EQ(S::percentEncoding(QString(QChar(0xD800))), std::nullopt);
}

// Only the first character is uppercased, Vietnamese letters included. A leading digit leaves the
// text unchanged, and the rest of the text is never touched.
TEST(QKStringExtensions, CapitalizesOnlyTheFirstLetter) {
    const TextCase cases[] = {
        {"", ""}, {"ôn thi", "Ôn thi"}, {"hello World", "Hello World"}, {"1abc", "1abc"}, {"đi", "Đi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::capitalizingFirstLetter(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected));
    }
}

// Words are runs of letters or digits, so "Hello, world! 42 times" counts 42 and gives 4.
TEST(QKStringExtensions, WordCountSkipsSpacesAndPunctuation) {
    const struct {
        const char* input;
        int expected;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"Hello, world! 42 times", 4},
        {"Ôn thi  bằng lái.", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(S::wordCount(QString::fromUtf8(c.input)), c.expected);
    }
}

TEST(QKStringExtensions, AttributedTextSpacesLinesByTheFontSize) {
    QFont font;
    font.setPointSizeF(16);
    const platform::AttributedText centred = S::attributedText("Câu hỏi", font, Qt::AlignHCenter, 0.25);
    EXPECT_EQ(centred.text, QString("Câu hỏi"));
    EXPECT_EQ(centred.font, font);
    EXPECT_EQ(centred.alignment, Qt::AlignHCenter);
    // Line spacing is point size times the factor: 16 × 0.25 = 4 here, and 16 × 0.5 = 8 below.
    EXPECT_DOUBLE_EQ(centred.lineSpacing, 4.0);
    EXPECT_TRUE(centred.elideAtTail);
    EXPECT_FALSE(centred.color.has_value());

    // The overload without an alignment defaults to AlignLeft.
    const platform::AttributedText left = S::attributedText("x", font, 0.5);
    EXPECT_EQ(left.alignment, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(left.lineSpacing, 8.0);
}
