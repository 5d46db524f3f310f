/*
 * Checks QKDateExtensions' two conversions between a QDateTime and text in fixed formats:
 * qk_parseDateString renders an instant, and qk_parseDateObject parses text. Both answer nullopt
 * when either input is absent, when the instant is invalid, or when the text does not fit the
 * format.
 */
#include "QKKit/Foundation/QKDateExtensions.h"

#include <gtest/gtest.h>

namespace {

// A local-time instant whose fields all differ and whose day and month need a leading zero, so
// padding and field order are both checked.
const QDateTime kThirdOfMarch(QDate(2021, 3, 3), QTime(14, 5, 9));

} // namespace

TEST(QKDateExtensions, RendersInTheFormatGiven) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {kQKDateFormatString_dd_MM_yyyy_HH_mm_ss, "03/03/2021 14:05:09"},
        {kQKDateFormatString_dd_MM_yyyy, "03/03/2021"},
        {kQKDateFormatString_HH_mm_ss, "14:05:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(QKDateExtensions::qk_parseDateString(kThirdOfMarch, QString(c.format)),
                  QString(c.expected));
    }
}

TEST(QKDateExtensions, RendersInstantsInLocalTime) {
    // The same instant given in UTC still renders the local fields.
    EXPECT_EQ(QKDateExtensions::qk_parseDateString(kThirdOfMarch.toUTC(),
                                                   QString(kQKDateFormatString_dd_MM_yyyy_HH_mm_ss)),
              QString("03/03/2021 14:05:09"));
}

TEST(QKDateExtensions, AbsentInputsAnswerAbsent) {
    EXPECT_EQ(QKDateExtensions::qk_parseDateString(kThirdOfMarch, std::nullopt), std::nullopt);
    EXPECT_EQ(QKDateExtensions::qk_parseDateString(std::nullopt, QString(kQKDateFormatString_HH_mm_ss)),
              std::nullopt);
    // A default QDateTime is invalid and is treated as absent.
    EXPECT_EQ(QKDateExtensions::qk_parseDateString(QDateTime(), QString(kQKDateFormatString_HH_mm_ss)),
              std::nullopt);
    EXPECT_EQ(QKDateExtensions::qk_parseDateObject(std::nullopt, QString(kQKDateFormatString_dd_MM_yyyy)),
              std::nullopt);
    EXPECT_EQ(QKDateExtensions::qk_parseDateObject(QString("03/03/2021"), std::nullopt), std::nullopt);
}

TEST(QKDateExtensions, ParsesTextInTheFormat) {
    EXPECT_EQ(QKDateExtensions::qk_parseDateObject(QString("03/03/2021 14:05:09"),
                                                   QString(kQKDateFormatString_dd_MM_yyyy_HH_mm_ss)),
              kThirdOfMarch);
    const struct {
        const char* text;
        const char* format;
    } unparsable[] = {
        {"31/02/2021", kQKDateFormatString_dd_MM_yyyy},
        {"2021-03-03", kQKDateFormatString_dd_MM_yyyy},
        {"25:00:00", kQKDateFormatString_HH_mm_ss},
        {"", kQKDateFormatString_dd_MM_yyyy},
    };
    // An impossible day, the wrong field order, hour 25 and empty text each give nullopt rather
    // than a coerced date.
    for (const auto& c : unparsable) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QKDateExtensions::qk_parseDateObject(QString(c.text), QString(c.format)), std::nullopt);
    }
}

TEST(QKDateExtensions, FixedFormatsKeepLatinDigitsWhateverTheLocale) {
    // A language with its own digits and separators changes nothing.
    const QLocale before;
    // An Arabic default locale would bring its own digits. The locale is restored at the end;
    // EXPECT failures do not stop the test, so the restore still runs.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(QKDateExtensions::qk_parseDateString(kThirdOfMarch, QString(kQKDateFormatString_dd_MM_yyyy)),
              QString("03/03/2021"));
    EXPECT_EQ(QKDateExtensions::qk_parseDateObject(QString("03/03/2021 14:05:09"),
                                                   QString(kQKDateFormatString_dd_MM_yyyy_HH_mm_ss)),
              kThirdOfMarch);
    QLocale::setDefault(before);
}
