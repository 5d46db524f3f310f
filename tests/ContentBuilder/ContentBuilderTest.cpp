/*
 * These tests run ContentBuilder over JSON sources written into a TestHome folder and read its
 * encrypted output back through the object store with the same schemas the app uses. A good source
 * set must build all eight files, and each file must open only with the build's key. Each refused
 * source must produce an error naming its file, class, row and field, and must leave no output at
 * all. A refused rebuild keeps the files of the last good build. The configuration reader must
 * accept only a 64-byte databaseKey, and the builder must refuse any key of another length.
 */
#include "ContentBuilder.h"

#include "Data/QRVStoredClasses.h"
#include "Platform/ObjectStore/Database.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace store = platform::store;

namespace {

// The key has the 64-byte length that the configuration test requires; its value is never
// interpreted, only passed through to the builder and the database.
const QByteArray kKey = "Vb8mQe2ZtK5rYw9NpG3sLx7HcD4fJu6AaR1oTi0MzWk2Pn8Sy5Eq3Uv7Bg9Xh4Cd";

// Uses the same topic upper numbers as the bundle test. For example, 214 gives topic 4, since 213
// < 214 ≤ 269. Anything above 600 gives 0.
int topicOf(int n) {
    const int upper[] = {166, 192, 213, 269, 304, 486, 600};
    for (int t = 0; t < 7; ++t) {
        if (n <= upper[t])
            return t + 1;
    }
    return 0;
}

// The smallest question file that satisfies every licence: 600 bare questions, each flagged for every licence
// whose topics include its own.
QJsonArray fixtureQuestions() {
    QJsonArray rows;
    for (int n = 1; n <= 600; ++n) {
        const int t = topicOf(n);
        // The motorbike licences A1 and A3/A4 exclude topics 2 and 5, while A2 and B1 exclude only
        // topic 2. So question 170 (topic 2) is flagged for none of them, and 270 (topic 5) is
        // flagged for A2 and B1 only.
        const bool motorbike = t != 2 && t != 5;
        rows.append(QJsonObject{{"questionID", n},
                                {"questionType", t},
                                {"answerList", QJsonArray{1}},
                                {"isBelongA1", motorbike},
                                {"isBelongA2", t != 2},
                                {"isBelongA3A4", motorbike},
                                {"isBelongB1", t != 2}});
    }
    return rows;
}

// Wraps the rows as the only class of the question file, written as compact JSON.
QByteArray questionFile(const QJsonArray& rows) {
    return QJsonDocument(QJsonObject{{"classes", QJsonObject{{"Question", rows}}}})
        .toJson(QJsonDocument::Compact);
}

// Sets a field of the question with the given number (or removes the row when the value is undefined).
QJsonArray withQuestion(QJsonArray rows, int number, const QString& field, const QJsonValue& value) {
    // Row number - 1 is used as the index, which assumes the rows are still numbered 1, 2, 3 and
    // so on. A single removal keeps this true only for the numbers below the one removed.
    QJsonObject row = rows.at(number - 1).toObject();
    if (value.isUndefined()) {
        rows.removeAt(number - 1);
        return rows;
    }
    row.insert(field, value);
    rows.replace(number - 1, row);
    return rows;
}

const QMap<QString, QByteArray>& goodSources() {
    // Built once and shared by every test; this set gives the eight files of a good build. The
    // exam file carries a top-level "note", which the builder accepts, while "klasses" is refused
    // below. Sign pictures are given as shape descriptions with a size, which the build draws into
    // PNG images.
    static const QMap<QString, QByteArray> sources = {
        {"QRVQuestion600", questionFile(fixtureQuestions())},
        {"QRVExam600", R"({"note": "fixture", "classes": {
            "Exam": [{"licenseType": 1, "examID": 1, "sortIndex": 1}],
            "ExamQuestion": [{"licenseType": 1, "examID": 1, "questionID": 19, "sortIndex": 1},
                             {"licenseType": 1, "examID": 1, "questionID": 305, "sortIndex": 2}]}})"},
        {"QRVSign", R"({"classes": {"Sign": [
            {"signID": "P.102", "signType": 1, "name": "Cấm đi ngược chiều",
             "imageData2x": {"shape": "circle-red", "text": "P.102", "width": 40, "height": 30}},
            {"objectID": "w", "signID": "W.201a", "signType": 2, "name": "Chỗ ngoặt",
             "imageData3x": {"shape": "triangle", "width": 60, "height": 60}}]}})"},
        {"QRVQuestionSignReference", R"({"classes": {"QuestionSignReference": [
            {"questionID": 305, "signID": "W.201a"}, {"questionID": 305, "signID": "P.102"}]}})"},
        {"QRVTip", R"({"classes": {}})"},
        {"QRVTipTheory", R"({"classes": {"TipTheory": [{"title": "Mẹo mẫu", "content": "Nội dung mẫu"}]}})"},
        {"QRVLaw", R"({"classes": {"LawCommonCategory": [{"catID": 2, "sortIndex": 1, "name": "Ô tô"}]}})"},
        {"QRVAdministrativeDivision", R"({"classes": {"Province": [{"provinceID": 1, "name": "Hà Nội"}]}})"},
    };
    return sources;
}

class ContentBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { writeGoodSources(); }

    void writeGoodSources() {
        for (auto it = goodSources().begin(); it != goodSources().end(); ++it)
            writeSource(it.key(), it.value());
    }

    void writeSource(const QString& name, const QByteArray& json) {
        // Truncate makes a rewrite replace the file's older content completely.
        QDir().mkpath(contentDir);
        QFile f(QDir(contentDir).filePath(name + ".json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

    // A fresh builder is made on each call, so no error or state carries over from an earlier
    // build. The builder's message is copied out only when a pointer is given.
    bool build(QString* error = nullptr) {
        ContentBuilder builder(kKey);
        const bool ok = builder.build(contentDir, outputDir);
        if (error)
            *error = builder.error();
        return ok;
    }

    std::unique_ptr<store::Database> open(const QString& name, const QByteArray& key = kKey) const {
        store::OpenOptions o;
        o.path = QDir(outputDir).filePath(name + ".realm");
        o.key = key;
        o.schemas = QRVStoredClasses::allSchemas();
        return store::Database::open(o);
    }

    QStringList outputFiles() const { return QDir(outputDir).entryList(QDir::Files); }

    TestHome home;
    // Members are initialised in declaration order, so home already exists when these two paths
    // are built from it.
    QString contentDir = home.filePath("content");
    QString outputDir = home.filePath("bundle");
};

TEST_F(ContentBuilderTest, GoodSourcesBuildEncryptedFilesThatReadBack) {
    QString error;
    ASSERT_TRUE(build(&error)) << error.toStdString();

    for (const QString& name : ContentBuilder::fileNames()) {
        SCOPED_TRACE(name.toStdString());
        QFile raw(QDir(outputDir).filePath(name + ".realm"));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // A file that begins with the plain database header would not be encrypted.
        EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3")) << "not encrypted";
        EXPECT_TRUE(open(name));
        // Any key other than the one the files were written with must fail to open them.
        EXPECT_FALSE(open(name, "another key of the same kind, but not the one the files were written with"));
    }
    EXPECT_EQ(outputFiles().size(), 8) << outputFiles().join(", ").toStdString(); // no leftover .part files

    auto questions = open("QRVQuestion600");
    // The fixture holds 600 question rows, so the built bank must count 600.
    EXPECT_EQ(questions->count("Question"), 600);
    const auto q214 = questions->first({"Question", store::Predicate::equal("questionID", qint64(214))});
    ASSERT_TRUE(q214);
    const store::Schema& qs = *questions->schema("Question");
    EXPECT_EQ(store::toText(q214->values[qs.indexOf("objectID")]), "Question-214"); // stable made-up key
    EXPECT_EQ(store::toIntList(q214->values[qs.indexOf("answerList")]), store::IntList{1});
    EXPECT_TRUE(store::isAbsent(q214->values[qs.indexOf("option4")])); // left out: its default

    auto signs = open("QRVSign");
    // rows[0] is P.102, whose 2x description was drawn as a 40×30 PNG. W.201a gave only a 3x
    // picture, so its 2x value stays absent.
    const auto rows = signs->objects({"Sign", std::nullopt, std::nullopt, std::nullopt, true});
    ASSERT_EQ(rows.size(), 2u);
    const store::Schema& ss = *signs->schema("Sign");
    EXPECT_EQ(store::toText(rows[1].values[ss.indexOf("objectID")]), "w");
    const QImage picture =
        QImage::fromData(*store::toOptionalBytes(rows[0].values[ss.indexOf("imageData2x")]), "PNG");
    EXPECT_EQ(picture.size(), QSize(40, 30));
    EXPECT_FALSE(store::toOptionalBytes(rows[1].values[ss.indexOf("imageData2x")]));
    EXPECT_TRUE(store::toOptionalBytes(rows[1].values[ss.indexOf("imageData3x")]));

    // References keep the order of the source, not the order of the signs.
    auto references = open("QRVQuestionSignReference");
    const auto refs = references->objects({"QuestionSignReference"});
    ASSERT_EQ(refs.size(), 2u);
    const int signIndex = references->schema("QuestionSignReference")->indexOf("signID");
    EXPECT_EQ(store::toText(refs[0].values[signIndex]), "W.201a");
    EXPECT_EQ(store::toText(refs[1].values[signIndex]), "P.102");
}

// Every string in expected must appear in the builder's error message; together they name the
// file, class, row and field, and the reason.
struct BadSource {
    const char* name;
    const char* file;
    std::function<QByteArray()> json; // empty: the file is removed
    QStringList expected;             // parts of the message
};

QByteArray text(const char* json) {
    return json;
}

TEST_F(ContentBuilderTest, RefusedSourcesNameTheFaultAndWriteNothing) {
    const std::vector<BadSource> cases = {
        {"invalid JSON",
         "QRVTip",
         [] { return text(R"({"classes": {)"); },
         {"QRVTip.json", "not valid JSON"}},
        {"missing file", "QRVLaw", {}, {"QRVLaw.json", "missing"}},
        {"unknown top-level member",
         "QRVTip",
         [] { return text(R"({"klasses": {}})"); },
         {"QRVTip.json", "unknown member \"klasses\""}},
        {"unknown class",
         "QRVSign",
         [] { return text(R"({"classes": {"Signs": []}})"); },
         {"QRVSign.json: class Signs", "unknown class"}},
        {"class of another file",
         "QRVSign",
         [] { return text(R"({"classes": {"Tip": []}})"); },
         {"QRVSign.json: class Tip", "unknown class"}},
        {"unknown field",
         "QRVSign",
         [] { return text(R"({"classes": {"Sign": [{"signID": "P.1", "colour": 1}]}})"); },
         {"QRVSign.json: class Sign, row 1, field colour", "unknown field"}},
        {"text for a number",
         "QRVExam600",
         [] { return text(R"({"classes": {"Exam": [{"licenseType": "1", "examID": 1}]}})"); },
         {"QRVExam600.json: class Exam, row 1, field licenseType", "whole number"}},
        {"fraction for a number",
         "QRVExam600",
         [] { return text(R"({"classes": {"Exam": [{"licenseType": 1, "examID": 1.5}]}})"); },
         {"class Exam, row 1, field examID", "whole number"}},
        {"number for a truth value",
         "QRVQuestion600",
         [] { return text(R"({"classes": {"Question": [{"questionID": 1, "isBelongA1": 1}]}})"); },
         {"class Question, row 1, field isBelongA1", "true or false"}},
        {"null for a required text",
         "QRVSign",
         [] { return text(R"({"classes": {"Sign": [{"signID": "P.1", "name": null}]}})"); },
         {"class Sign, row 1, field name", "must be a text"}},
        {"text inside a list of numbers",
         "QRVQuestion600",
         [] { return text(R"({"classes": {"Question": [{"questionID": 1, "answerList": [1, "2"]}]}})"); },
         {"class Question, row 1, field answerList", "array of whole numbers"}},
        {"picture given as text",
         "QRVSign",
         [] { return text(R"({"classes": {"Sign": [{"signID": "P.1", "imageData2x": "iVBORw0KGgo="}]}})"); },
         {"class Sign, row 1, field imageData2x", "picture description"}},
        {"picture of an unknown shape",
         "QRVSign",
         [] {
             return text(R"({"classes": {"Sign": [{"signID": "P.1",
                 "imageData2x": {"shape": "star", "width": 10, "height": 10}}]}})");
         },
         {"class Sign, row 1, field imageData2x", "shape"}},
        {"picture without a size",
         "QRVQuestion600",
         [] {
             return text(
                 R"({"classes": {"Question": [{"questionID": 1, "imageData": {"shape": "diagram"}}]}})");
         },
         {"class Question, row 1, field imageData", "width"}},
        {"duplicate question number",
         "QRVQuestion600",
         [] {
             // Rows are counted from 1. The repeat in row 3 is reported together with row 1, where
             // the number first appeared.
             return text(
                 R"({"classes": {"Question": [{"questionID": 5}, {"questionID": 6}, {"questionID": 5}]}})");
         },
         {"class Question, row 3, field questionID", "duplicate", "row 1"}},
        {"duplicate exam of a licence",
         "QRVExam600",
         [] {
             // An exam is identified by the pair of licenseType and examID. So examID 1 under
             // licenseType 2 is allowed, while row 3 clashes with row 1.
             return text(
                 R"({"classes": {"Exam": [{"licenseType": 1, "examID": 1}, {"licenseType": 2, "examID": 1},
                                                  {"licenseType": 1, "examID": 1}]}})");
         },
         {"class Exam, row 3, field examID", "duplicate", "licenseType 1, examID 1"}},
        {"duplicate sign code",
         "QRVSign",
         [] { return text(R"({"classes": {"Sign": [{"signID": "P.102"}, {"signID": "P.102"}]}})"); },
         {"class Sign, row 2, field signID", "duplicate"}},
        {"duplicate objectID",
         "QRVTipTheory",
         [] { return text(R"({"classes": {"TipTheory": [{"objectID": "a"}, {"objectID": "a"}]}})"); },
         {"class TipTheory, row 2, field objectID", "duplicate"}},
        {"critical question outside its licence's set",
         "QRVQuestion600",
         [] { return questionFile(withQuestion(fixtureQuestions(), 214, "isBelongA1", false)); },
         {"QRVQuestion600.json: class Question, row 214, field isBelongA1",
          "critical question 214 of licence A1"}},
        {"critical question missing from the bank",
         "QRVQuestion600",
         [] { return questionFile(withQuestion(fixtureQuestions(), 262, {}, QJsonValue::Undefined)); },
         {"class Question, field questionID", "critical question 262", "does not exist"}},
        {"most-failed question outside its licence's set",
         "QRVQuestion600",
         [] { return questionFile(withQuestion(fixtureQuestions(), 568, "isBelongA1", false)); },
         {"row 568, field isBelongA1", "most-failed question 568 of licence A1"}},
        {"most-failed question of A3/A4 unflagged",
         "QRVQuestion600",
         [] { return questionFile(withQuestion(fixtureQuestions(), 489, "isBelongA3A4", false)); },
         {"row 489, field isBelongA3A4", "most-failed question 489 of licence A3"}},
        {"random-exam slice that cannot be filled",
         "QRVQuestion600",
         [] {
             // A1 keeps only its six most-failed situation diagrams; its exam needs seven.
             QJsonArray rows = fixtureQuestions();
             // Topic 7 spans 487 to 600, so the loop unflags every A1 question of that topic
             // except these six.
             const QList<int> kept = {487, 490, 507, 525, 567, 568};
             for (int n = 487; n <= 600; ++n) {
                 if (!kept.contains(n))
                     rows = withQuestion(rows, n, "isBelongA1", false);
             }
             return questionFile(rows);
         },
         {"class Question, field isBelongA1", "licence A1 has 6 usable questions of topic 7", "slice of 7"}},
        {"exam slot outside its licence's set",
         "QRVExam600",
         [] {
             // Question 170 is in topic 2, which the fixture flags for no motorbike licence, so an
             // A1 exam slot that names it is refused.
             return text(R"({"classes": {"Exam": [{"licenseType": 1, "examID": 1}],
                 "ExamQuestion": [{"licenseType": 1, "examID": 1, "questionID": 170}]}})");
         },
         {"class ExamQuestion, row 1, field questionID", "question 170", "licence A1"}},
        {"sign reference to an unknown sign",
         "QRVQuestionSignReference",
         [] {
             // X.9 is not among the signs in the good sources.
             return text(R"({"classes": {"QuestionSignReference": [{"questionID": 305, "signID": "X.9"}]}})");
         },
         {"class QuestionSignReference, row 1, field signID", "X.9"}},
    };

    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round puts back every good source and deletes the output, so a bad file or output
        // left by one case cannot affect the next.
        writeGoodSources();
        QDir(outputDir).removeRecursively();
        if (c.json)
            writeSource(c.file, c.json());
        else
            QFile::remove(QDir(contentDir).filePath(QString(c.file) + ".json"));

        QString error;
        EXPECT_FALSE(build(&error));
        for (const QString& part : c.expected)
            EXPECT_TRUE(error.contains(part)) << error.toStdString() << "\n  lacks: " << part.toStdString();
        // A refused build must leave the output folder empty, with no partial or temporary files.
        EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(", ").toStdString();
    }
}

TEST_F(ContentBuilderTest, RefusedRebuildLeavesThePreviousFilesInPlace) {
    ASSERT_TRUE(build());
    // Unflagging B1 for question 214 breaks a licence rule, so this rebuild is refused.
    writeSource("QRVQuestion600", questionFile(withQuestion(fixtureQuestions(), 214, "isBelongB1", false)));

    QString error;
    EXPECT_FALSE(build(&error));
    EXPECT_TRUE(error.contains("isBelongB1")) << error.toStdString();
    EXPECT_EQ(outputFiles().size(), 8) << outputFiles().join(", ").toStdString();
    auto questions = open("QRVQuestion600");
    ASSERT_TRUE(questions);
    // The earlier good build is still the one in place: B1 flags every question outside topic 2,
    // which is 600 - (192 - 166) = 574.
    EXPECT_EQ(questions->count("Question", store::Predicate::equal("isBelongB1", true)), 574);
}

TEST(ContentBuilderConfiguration, ReadsTheDatabaseKey) {
    TestHome home;
    // Each call overwrites the same configuration file and returns its path.
    auto write = [&](const QByteArray& json) {
        QFile f(home.filePath("AppConfiguration.json"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(json);
        return f.fileName();
    };
    QString error;
    EXPECT_EQ(ContentBuilder::keyFromConfiguration(write("{\"databaseKey\": \"" + kKey + "\"}"), &error),
              kKey);
    // The app opens nothing with a key of another length, so the builder writes nothing with one.
    const struct {
        const char* name;
        QByteArray key;
    } refused[] = {
        {"empty", ""},
        {"short", "abc"},
        {"one byte short", kKey.left(63)},
        {"one byte long", kKey + "x"},
        {"64 letters, 65 bytes", kKey.left(63) + "é"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(
            ContentBuilder::keyFromConfiguration(write("{\"databaseKey\": \"" + c.key + "\"}"), &error));
        EXPECT_TRUE(error.contains("databaseKey") && error.contains("64")) << error.toStdString();
        // A builder given a refused key must fail by itself as well, naming the required length of
        // 64.
        ContentBuilder builder(c.key);
        EXPECT_FALSE(builder.build(home.path(), home.filePath("out")));
        EXPECT_TRUE(builder.error().contains("64")) << builder.error().toStdString();
    }
    // None of the refused builds created the output folder.
    EXPECT_FALSE(QDir(home.filePath("out")).exists());
    // A configuration file that does not exist is refused too.
    EXPECT_FALSE(ContentBuilder::keyFromConfiguration(home.filePath("none.json"), &error));
}

} // namespace
