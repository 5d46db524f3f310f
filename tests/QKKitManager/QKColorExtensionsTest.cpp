#include "QKKit/Extensions/QKColorExtensions.h"

#include <gtest/gtest.h>

using C = QKColorExtensions;

namespace {

TEST(QKColorExtensions, ReadsHexTexts) {
    struct Case {
        const char* text;
        int red, green, blue;
    };
    const Case cases[] = {
        {" #1a2B3c \n", 0x1A, 0x2B, 0x3C},
        {"GG0000", 255, 0, 0},          // a pair that does not start with a digit counts as 255
        {"1G2H3I", 0x1, 0x2, 0x3},      // a pair whose second character is no digit reads the first alone
        {"##FF00ff", 255, 0, 255},      // every "#" goes
        {"abcdef12", 0xAB, 0xCD, 0xEF}, // the rest is ignored
        {"#FFF", 255, 255, 255},        // too short: white
        {"", 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QColor color = C::colorWith(QString::fromUtf8(c.text));
        EXPECT_EQ(color.red(), c.red);
        EXPECT_EQ(color.green(), c.green);
        EXPECT_EQ(color.blue(), c.blue);
        EXPECT_EQ(color.alpha(), 255);
    }
}

TEST(QKColorExtensions, WritesHexTexts) {
    struct Case {
        QColor color;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {QColor::fromRgbF(1.0f, 0.5f, 0.0f), QString("#FF8000")}, // 127.5 rounds up
        {C::colorWith(26, 43, 60, 0.3), QString("#1A2B3C")},      // alpha is ignored
        {C::colorWith(128, 1.0), QString("#808080")},
        {QColor::fromHsv(120, 255, 255), QString("#00FF00")}, // any colour space
        {QColor(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("absent").toStdString());
        EXPECT_EQ(C::toHexString(c.color), c.text);
        EXPECT_EQ(C::colorToHex(c.color), c.text);
    }
    EXPECT_EQ(C::colorToHex(std::nullopt), std::nullopt);
    // A colour read from its own text writes the same text.
    EXPECT_EQ(C::toHexString(C::colorWith(QString("#0A7AFF"))), QString("#0A7AFF"));
}

TEST(QKColorExtensions, SemanticColoursFollowTheLook) {
    using platform::ui::InterfaceStyle;
    EXPECT_TRUE(C::qk_label().isDynamic());
    EXPECT_NE(C::qk_background().resolved(InterfaceStyle::Light),
              C::qk_background().resolved(InterfaceStyle::Dark));
    EXPECT_EQ(C::qk_separatorOpaque(), C::qk_separator());
}

} // namespace
