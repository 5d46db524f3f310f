// A listing's picture is redrawn no wider than its limit, then encoded down the JPEG quality ladder until
// its bytes fit.
#include "Managers/QRVBusinessImageShrinker.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Shrinker = QRVBusinessImageShrinker;

// A picture wider than the limit is scaled by maxWidth / width, keeping its shape: 3000×2000 at
// 1000 gives a factor of 1/3, so 666.67 high. A narrower picture keeps its size, and a 6000×2
// strip would get 0.067 in height, which is raised to 1.
TEST(BusinessImageShrinker, TheSizeKeepsItsShapeAndNeverGrows) {
    struct Case {
        QSizeF size;
        qreal maxWidth;
        QSizeF expected;
    };
    const Case cases[] = {
        {{150, 90}, 200, {150, 90}}, {{400, 300}, 200, {200, 150}},
        {{200, 50}, 200, {200, 50}}, {{3000, 2000}, 1000, {1000, 666.6666666666666}},
        {{6000, 2}, 200, {200, 1}}, // a strip keeps a point of height
    };
    for (const Case& c : cases) {
        const QSizeF target = Shrinker::targetSize(c.size, c.maxWidth);
        EXPECT_DOUBLE_EQ(target.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(target.height(), c.expected.height());
    }
}

// Tries qualities from 90 down in steps of 5, stopping at the first encoding of at most maxBytes.
// 20000 fits and 20001 does not, so the profile's limit is 20000 and the check is "at most".
TEST(BusinessImageShrinker, TheQualityLadderStopsAtTheFirstEncodingThatFits) {
    const QImage any(4, 4, QImage::Format_RGB32);
    // An encoder whose bytes shrink with the quality by a given rule, keeping the qualities asked for.
    auto ladder = [](std::function<qint64(int)> bytesAt, QList<int>& asked) {
        return [bytesAt, &asked](const QImage&, int quality) {
            asked << quality;
            const qint64 size = bytesAt(quality);
            // A negative size stands for an encoder that produced no bytes; the ladder then gives
            // up with no result instead of trying lower qualities.
            return size < 0 ? QByteArray() : QByteArray(qsizetype(size), 'j');
        };
    };
    struct Case {
        const char* label;
        std::function<qint64(int)> bytesAt;
        std::optional<int> quality;
        int encodings;
    };
    const Case cases[] = {
        {"fits at once", [](int) { return 20000; }, 90, 1},
        {"one byte over at 90", [](int q) { return q == 90 ? 20001 : 20000; }, 85, 2},
        {"never fits: 5 is kept", [](int) { return 900000; }, 5, 18},
        {"fits at 40", [](int q) { return q * 500; }, 40, 11},
        {"no bytes at the first", [](int) { return -1; }, std::nullopt, 1},
        {"no bytes at 80", [](int q) { return q == 80 ? -1 : 30000; }, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        QList<int> asked;
        // "fits at 40": q × 500 ≤ 20000 first holds at 40, after the 11 tries 90, 85, …, 40. "no
        // bytes at 80" stops after 90, 85 and 80.
        const auto encoded = Shrinker::jpegData(any, Shrinker::kProfile.maxBytes, ladder(c.bytesAt, asked));
        EXPECT_EQ(encoded ? std::optional<int>(encoded->quality) : std::nullopt, c.quality) << c.label;
        EXPECT_EQ(asked.size(), c.encodings) << c.label;
    }
    // Whole percents all the way down: 90, 85, ..., 5.
    QList<int> asked;
    // A limit of 0 with one byte per encoding never fits, so every step of the ladder is asked.
    Shrinker::jpegData(any, 0, ladder([](int) { return 1; }, asked));
    QList<int> expected;
    for (int q = 90; q >= 5; q -= 5)
        expected << q;
    EXPECT_EQ(asked, expected);
}

TEST(BusinessImageShrinker, AWidePictureIsRedrawnAndEncodedAsJPEG) {
    QPixmap wide(800, 600);
    wide.fill(Qt::darkCyan);
    {
        QPainter p(&wide);
        p.fillRect(0, 0, 400, 300, Qt::yellow);
    }
    // 800×600 exceeds the 200-point limit, so it is redrawn 200 points wide at 4:3 before
    // encoding.
    const auto encoded = Shrinker::shrink(wide, Shrinker::kProfile);
    ASSERT_TRUE(encoded);
    EXPECT_LE(encoded->data.size(), Shrinker::kProfile.maxBytes);
    // JPEG data starts with the bytes FF D8 FF.
    EXPECT_TRUE(encoded->data.startsWith("\xFF\xD8\xFF"));
    QPixmap decoded;
    ASSERT_TRUE(decoded.loadFromData(encoded->data, "JPEG"));
    // 200 points wide at the screen's scale.
    EXPECT_EQ(decoded.width() * 3, decoded.height() * 4);
    // The pixel width is 200 times the device pixel ratio, so a whole multiple of 200.
    EXPECT_EQ(decoded.width() % 200, 0);
}

TEST(BusinessImageShrinker, AThinStripIsEncodedNotLeftOut) {
    QPixmap strip(6000, 2);
    strip.fill(Qt::darkCyan);
    // The strip becomes 200 points by 1 and is encoded, not dropped.
    const auto encoded = Shrinker::shrink(strip, Shrinker::kProfile);
    ASSERT_TRUE(encoded);
    QPixmap decoded;
    ASSERT_TRUE(decoded.loadFromData(encoded->data, "JPEG"));
    EXPECT_EQ(decoded.width() % 200, 0);
    // Height 1 point against width 200 points, at the same scale on both sides.
    EXPECT_EQ(decoded.height() * 200, decoded.width());
}

} // namespace
