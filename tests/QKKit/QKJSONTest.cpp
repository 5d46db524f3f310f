/*
 * Tests the QKJSON free functions. qk_parseJSONObject turns text into a QVariantMap or
 * QVariantList, with whole numbers as qlonglong. qk_parseJSONString turns a map or list back into
 * compact text with sorted keys. logJSONRaw and logJSONPretty print a block framed by rules to
 * standard output. Failures are observed through TestHome::logLines: parse errors log one line
 * containing the input, stringify failures log nothing, and the two log helpers log one fixed line
 * for input that is not JSON.
 */
#include "QKKit/Foundation/QKJSON.h"

#include "support/TestHome.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Eighty hyphens, the rule printed above and below each logged JSON block.
const QString kRule(80, u'-');

} // namespace

TEST(QKJSON, ParsesEveryKindOfValue) {
    TestHome home;
    // The sample has one member of each JSON kind, including a Vietnamese string to check that
    // UTF-8 comes through intact.
    const QVariant parsed = qk_parseJSONObject(QString::fromUtf8(
        R"({"state": 2, "anws": [1, 3], "ratio": 0.5, "whole": 3.0, "huge": 1e300, "name": "Biển báo",)"
        R"( "ok": true, "none": null})"));
    ASSERT_EQ(parsed.typeId(), QMetaType::QVariantMap);
    const QVariantMap map = parsed.toMap();
    EXPECT_EQ(map["state"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(map["state"].toLongLong(), 2);
    EXPECT_EQ(map["anws"], QVariant(QVariantList{qlonglong(1), qlonglong(3)}));
    EXPECT_EQ(map["ratio"].typeId(), QMetaType::Double);
    EXPECT_EQ(map["whole"].typeId(), QMetaType::LongLong); // a whole value is an integer, however written
    // 1e300 is a whole number, but it lies far outside qlonglong's range of about 9.2e18, so it is
    // expected to stay Double.
    EXPECT_EQ(map["huge"].typeId(), QMetaType::Double);
    EXPECT_EQ(map["name"], QVariant(QString::fromUtf8("Biển báo")));
    EXPECT_EQ(map["ok"].typeId(), QMetaType::Bool);
    EXPECT_EQ(map["none"].typeId(), QMetaType::Nullptr);
    EXPECT_TRUE(home.logLines().isEmpty());

    // A top-level array is accepted as well as an object.
    const QVariant list = qk_parseJSONObject(QString("[]"));
    EXPECT_EQ(list.typeId(), QMetaType::QVariantList);
}

TEST(QKJSON, ParseAnswersAbsentAndLogsOnlyReaderErrors) {
    // Absent and empty text give an invalid QVariant without logging. Every other malformed text
    // logs "Parse JSON ERROR: " followed by the input verbatim. Trailing text after a complete
    // object and single-quoted keys are both rejected.
    const struct {
        std::optional<QString> text;
        const char* logLine; // null: nothing logged
    } cases[] = {
        {std::nullopt, nullptr},
        {QString(""), nullptr},
        {QString("{"), "Parse JSON ERROR: {"},
        {QString("42"), "Parse JSON ERROR: 42"}, // a bare value is not a JSON object
        {QString(R"({"a": 1} x)"), R"(Parse JSON ERROR: {"a": 1} x)"},
        {QString("{'a': 1}"), "Parse JSON ERROR: {'a': 1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>").toStdString());
        // A fresh TestHome per case means logLines holds only that case's output.
        TestHome home;
        EXPECT_FALSE(qk_parseJSONObject(c.text).isValid());
        EXPECT_EQ(home.logLines(), c.logLine ? QStringList{c.logLine} : QStringList());
    }
}

TEST(QKJSON, StringifiesMapsAndListsCompactly) {
    // The output has no spaces, and keys come out in sorted order. 1 << 40 must print as the exact
    // integer 1099511627776, not in exponent form.
    const QVariantMap state{{"12", QVariantMap{{"state", 2}, {"anws", QVariantList{1, 3}}}}};
    const struct {
        QVariant value;
        const char* expected;
    } cases[] = {
        {QVariantMap(), "{}"},
        {QVariantList(), "[]"},
        {state, R"({"12":{"anws":[1,3],"state":2}})"},
        {QVariantList{QString("a"), true, QVariant::fromValue(nullptr), 2.5, qlonglong(1) << 40},
         R"(["a",true,null,2.5,1099511627776])"},
        {QStringList{"x", "y"}, R"(["x","y"])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(qk_parseJSONString(c.value), QString(c.expected));
    }
}

TEST(QKJSON, StringifyAnswersAbsentForNonJSONWithoutLogging) {
    TestHome home;
    // Top-level values that are neither map nor list fail, and so do nested values JSON cannot
    // hold: a QDateTime, NaN, or an invalid QVariant.
    const QVariant cases[] = {
        QVariant(),
        QVariant(42),
        QVariant(QString("text")),
        QVariantMap{{"when", QDateTime::currentDateTime()}},
        QVariantList{std::numeric_limits<double>::quiet_NaN()},
        QVariantList{QVariant()},
    };
    for (const QVariant& value : cases) {
        SCOPED_TRACE(value.typeName() ? value.typeName() : "invalid");
        EXPECT_EQ(qk_parseJSONString(value), std::nullopt);
    }
    EXPECT_TRUE(home.logLines().isEmpty());
}

TEST(QKJSON, StoredStateSurvivesARoundTrip) {
    const QVariantMap state{{"7", QVariantMap{{"state", 1}, {"anws", QVariantList{4}}}}};
    const std::optional<QString> text = qk_parseJSONString(state);
    ASSERT_TRUE(text);
    const QVariantMap back = qk_parseJSONObject(text).toMap();
    const QVariantMap entry = back["7"].toMap();
    // The int 1 stored before the round trip comes back as LongLong, the same type the parser
    // gives any whole number.
    EXPECT_EQ(entry["state"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(entry["state"].toLongLong(), 1);
    EXPECT_EQ(entry["anws"].toList().value(0).toLongLong(), 4);
}

TEST(QKJSON, LogJSONPrintsABlockToStandardOutput) {
    TestHome home;
    testing::internal::CaptureStdout();
    // A map is printed compactly with sorted keys, and a string holding a list is printed as
    // given. The string "42" prints nothing and instead logs the single fixed line.
    logJSONRaw(QVariantMap{{"b", 1}, {"a", QVariantList{true}}});
    logJSONRaw(QString("[1,2]"));
    logJSONRaw(QString("42")); // not an object or list
    const std::string out = testing::internal::GetCapturedStdout();
    const QString expected = kRule + "\n" + R"({"a":[true],"b":1})" + "\n" + kRule + "\n" + kRule + "\n" +
                             "[1,2]" + "\n" + kRule + "\n";
    EXPECT_EQ(QString::fromStdString(out), expected);
    EXPECT_EQ(home.logLines(), QStringList{"LOG --> INVALID JSON STRING"});
}

TEST(QKJSON, LogJSONPrettyIndentsAndRejectsNonJSON) {
    TestHome home;
    testing::internal::CaptureStdout();
    // Pretty output indents with four spaces. The map holding a QDateTime prints nothing and logs
    // instead.
    logJSONPretty(QVariantList{1});
    logJSONPretty(QVariantMap{{"when", QDateTime::currentDateTime()}});
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(out, kRule + "\n[\n    1\n]\n" + kRule + "\n");
    EXPECT_EQ(home.logLines(), QStringList{"LOG --> INVALID JSON STRING"});
}
