/*
 * Tests the size a label needs for plain or attributed text at a given width. Absent text or a
 * width of zero or less gives zero height at that width, and a line limit caps the height.
 * Attributed text is measured with its own font and line spacing, and expected heights are whole
 * font lines rounded up.
 */
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

using platform::ui::Font;
using platform::ui::Label;

namespace {

const QString kLong =
    "Câu 3: Người lái xe phải giảm tốc độ thấp hơn tốc độ tối đa cho phép, có thể dừng lại một "
    "cách an toàn trong trường hợp nào?";

TEST(QKLabelExtensions, MeasuresTextAtAWidth) {
    Label label;
    label.setFont(Font::system(17));
    // The font's line height, from which each expected height is built and rounded up.
    const qreal line = QFontMetricsF(label.font()).height();
    struct Case {
        const char* name;
        std::optional<QString> text;
        qreal width;
        int lines; // of the label; 0: as many as needed
        qreal height;
    };
    const Case cases[] = {
        {"absent text", std::nullopt, 300, 0, 0},
        {"no width", QString("Câu 1"), 0, 0, 0},
        {"negative width", QString("Câu 1"), -5, 0, 0},
        {"one line", QString("Câu 1"), 300, 0, std::ceil(line)},
        {"line limit", kLong, 200, 2, std::ceil(2 * line)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label.setNumberOfLines(c.lines);
        const QSizeF size = QKLabelExtensions::sizeWithText(&label, c.text, c.width);
        // Exact equality holds because the measured height is rounded up to whole units, like the
        // expected one.
        EXPECT_EQ(size.height(), c.height);
        if (c.height == 0)
            EXPECT_EQ(size.width(), c.width);
        else
            EXPECT_LE(size.width(), c.width);
    }

    // Unlimited lines: the long text wraps into several, and the label now holds the measured text.
    label.setNumberOfLines(0);
    const QSizeF narrow = QKLabelExtensions::sizeWithText(&label, kLong, 200);
    const QSizeF wide = QKLabelExtensions::sizeWithText(&label, kLong, 360);
    EXPECT_GE(narrow.height(), std::ceil(4 * line) - 1);
    // Widening from 200 to 360 must need fewer lines for the same text.
    EXPECT_LT(wide.height(), narrow.height());
    EXPECT_LE(wide.width(), 360);
    // Measuring leaves the measured text set on the label.
    EXPECT_EQ(label.text(), kLong);
}

TEST(QKLabelExtensions, MeasuresAttributedTextWithItsOwnFontAndSpacing) {
    Label label;
    label.setNumberOfLines(0);
    platform::AttributedText text;
    text.text = "Biển báo cấm\nĐường ưu tiên";
    text.font = Font::system(20, Font::Weight::Bold);
    text.lineSpacing = 8;
    const qreal line = QFontMetricsF(text.font).height();
    const QSizeF size = QKLabelExtensions::sizeWithText(&label, text, 300);
    // Two lines and one 8-unit gap between them, rounded up: a 23.4 line height gives ceil(46.8 +
    // 8) = 55.
    EXPECT_EQ(size.height(), std::ceil(2 * line + 8));
    EXPECT_EQ(QKLabelExtensions::sizeWithText(&label, std::optional<platform::AttributedText>(), 300),
              QSizeF(300, 0));
}

} // namespace
