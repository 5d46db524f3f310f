/*
 * Unit tests for the question, exam and exam-result models and for the stored-class bindings that
 * map them onto the object store. The judging tests build questions in memory with questionWith
 * and call evaluateResult or finishAnswering directly. The binding tests turn a question into a
 * row of values with toValues and back with fromObject. The last test writes two questions into a
 * real database inside a TestHome, to check that the picture is filled in only when fromObject is
 * given that database. fieldOf looks up a schema field by name so the flag checks can read it.
 */
#include "Data/QRVExam.h"
#include "Data/QRVExamQuestion.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVSign.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/ObjectStore/Database.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using O = QRVQuestionOptionIndex;
using R = QRVQuestion::ResultState;

// Builds a question with the fixed ID 17, the given stored answers as option numbers, and the
// user's picks in picking order. Every other member keeps its default, so each case starts
// unjudged.
QRVQuestion questionWith(QList<qint64> answers, QList<O> picks) {
    QRVQuestion q;
    q.questionID = 17;
    q.answerList = answers;
    q.currentSelectedOption = picks;
    return q;
}

// indexOf reports -1 for an unknown name, which maps to nullptr here. The index is converted to
// size_t only after the negative case has been excluded, so it can never wrap to a huge position.
const platform::store::Field* fieldOf(const platform::store::Schema& schema, const char* name) {
    const int i = schema.indexOf(QString::fromLatin1(name));
    return i < 0 ? nullptr : &schema.fields[size_t(i)];
}

} // namespace

// Only picks[0] is compared with answers[0]. A right second pick cannot rescue a wrong first one.
// An answer list that is empty, or whose first number lies outside 1 to 4 (7 or 0), matches no
// option and is judged fail.
TEST(QuestionJudging, OnlyTheFirstPickAndTheFirstAnswerCount) {
    struct Case {
        const char* name;
        QList<qint64> answers;
        QList<O> picks;
        R expected;
    };
    const Case cases[] = {
        {"nothing picked", {1}, {}, R::userNotPick},
        {"right", {2}, {O::option_2}, R::correct},
        {"wrong", {2}, {O::option_1}, R::fail},
        {"first right, second wrong", {1}, {O::option_1, O::option_3}, R::correct},
        {"first wrong, second right", {1}, {O::option_3, O::option_1}, R::fail},
        {"only the first stored answer counts", {3, 1}, {O::option_1}, R::fail},
        {"empty answer list", {}, {O::option_1}, R::fail},
        {"answer outside 1 to 4", {7}, {O::option_1}, R::fail},
        {"answer 0", {0}, {O::option_1}, R::fail},
    };
    // A fresh question per case keeps one verdict from leaking into the next.
    for (const Case& c : cases) {
        QRVQuestion q = questionWith(c.answers, c.picks);
        q.evaluateResult();
        EXPECT_EQ(q.resultState, c.expected) << c.name;
        // evaluateResult judges without closing the question, so the interaction state must still
        // be doing afterwards; only finishAnswering closes it.
        EXPECT_EQ(q.userInteractionState, QRVQuestion::UserInteractionState::doing) << c.name;
    }
}

TEST(QuestionJudging, SelectedAnswerNumbersAreOneBasedInPickingOrder) {
    EXPECT_TRUE(questionWith({1}, {}).selectedAnswerNumbers().isEmpty());
    // Picks map to the numbers 1 to 4 and keep their picking order: option_4 then option_2 gives
    // {4, 2}, not a sorted list.
    EXPECT_EQ(questionWith({1}, {O::option_4, O::option_2}).selectedAnswerNumbers(), (QList<qint64>{4, 2}));
}

TEST(QuestionJudging, FinishAnsweringClosesOnceAndOnlyWithAPickOrWhenForced) {
    TestHome home; // no licence is stored, so finishing records nothing

    // Without a pick and without forcing, finishAnswering leaves the question open and does not
    // judge it.
    QRVQuestion open = questionWith({2}, {});
    open.finishAnswering(false);
    EXPECT_EQ(open.userInteractionState, QRVQuestion::UserInteractionState::doing);
    EXPECT_EQ(open.resultState, R::userNotPick);
    // Still open: a later pick is judged.
    open.currentSelectedOption = {O::option_2};
    open.finishAnswering(false);
    EXPECT_EQ(open.userInteractionState, QRVQuestion::UserInteractionState::done);
    EXPECT_EQ(open.resultState, R::correct);
    // Closed: a changed selection is not judged again.
    open.currentSelectedOption = {O::option_1};
    // Even when forced, a closed question keeps its first verdict: option_1 is wrong for answer 2,
    // yet the result stays correct.
    open.finishAnswering(true);
    EXPECT_EQ(open.resultState, R::correct);

    // Forcing closes a question that has no pick, and its result stays userNotPick rather than
    // turning into fail.
    QRVQuestion forced = questionWith({2}, {});
    forced.finishAnswering(true);
    EXPECT_EQ(forced.userInteractionState, QRVQuestion::UserInteractionState::done);
    EXPECT_EQ(forced.resultState, R::userNotPick);

    // A wrong pick closes the question as well, so closing does not depend on the pick being
    // right.
    QRVQuestion wrong = questionWith({2}, {O::option_3});
    wrong.finishAnswering(false);
    EXPECT_EQ(wrong.userInteractionState, QRVQuestion::UserInteractionState::done);
    EXPECT_EQ(wrong.resultState, R::fail);
}

// availableOptions walks the options from 1 to 4 and skips any that are absent or made only of
// spaces. option3 is never set, so option(O::option_3) is an empty optional, while option_4
// returns its text.
TEST(QuestionOptions, OfferedWhenPresentAndNotOnlySpaces) {
    QRVQuestion q;
    q.option1 = QStringLiteral("A");
    q.option2 = QStringLiteral("   ");
    q.option4 = QStringLiteral("B");
    EXPECT_EQ(q.availableOptions(), (std::vector<O>{O::option_1, O::option_4}));
    EXPECT_EQ(q.option(O::option_4), QStringLiteral("B"));
    EXPECT_FALSE(q.option(O::option_3));

    // Only U+0020 makes a text blank: tabs and line breaks count as content; an empty text does not.
    q.option1 = QString();
    q.option2 = QStringLiteral("\t");
    q.option3 = QStringLiteral("\n");
    q.option4 = QStringLiteral(" x ");
    EXPECT_EQ(q.availableOptions(), (std::vector<O>{O::option_2, O::option_3, O::option_4}));
}

// licenseType selects the texts. With 6 the B2 description states 35 questions, 22 minutes and a
// pass mark of 32. With 1 it states 25 questions and 21 needed. The values 0 and 11 lie outside
// the licence range 1 to 10 and yield empty strings.
TEST(ExamTexts, TitleAndDescriptionFollowTheLicence) {
    QRVExam exam;
    exam.licenseType = 6;
    EXPECT_EQ(exam.examTitle(), QStringLiteral("Bài thi thử lý thuyết GPLX hạng B2"));
    EXPECT_EQ(exam.examDescription(),
              QStringLiteral("Tổng số câu: 35\nThời gian làm bài: 22 phút\nSố câu đúng tối thiểu: 32/35\n"
                             "Câu hỏi điểm liệt: Sai một câu bất kỳ trong nhóm câu điểm liệt, học viên sẽ "
                             "trượt bài thi."));
    exam.licenseType = 1;
    EXPECT_TRUE(exam.examDescription().startsWith(QStringLiteral("Tổng số câu: 25\n")));
    EXPECT_TRUE(exam.examDescription().contains(QStringLiteral("21/25")));

    for (qint64 invalid : {0, 11}) {
        exam.licenseType = invalid;
        EXPECT_TRUE(exam.examTitle().isEmpty()) << invalid;
        EXPECT_TRUE(exam.examDescription().isEmpty()) << invalid;
    }
}

// The per-question states map is keyed by question ID as text, and each entry holds a state number
// and an anws list of chosen answers.
TEST(ExamResultRow, MadeFromAScoredAttempt) {
    QVariantMap states;
    states.insert(QStringLiteral("17"),
                  QVariantMap{{QStringLiteral("state"), 3}, {QStringLiteral("anws"), QVariantList{2}}});
    states.insert(QStringLiteral("203"),
                  QVariantMap{{QStringLiteral("state"), 0}, {QStringLiteral("anws"), QVariantList{}}});
    // The passed flag alone decides resultState. Here true gives 2 even though failNum is 2, and
    // false gives 1, as the failed row below shows. The seventh argument lands in failSepcialNum.
    const QRVExamResultRealm row = QRVExamResultRealm::make(6, 3, true, 33, 2, 0, 0, states);

    EXPECT_EQ(row.licenseType, 6);
    EXPECT_EQ(row.examID, 3);
    EXPECT_EQ(row.resultState, 2) << "passed even with wrong answers";
    EXPECT_EQ(row.correctNum, 33);
    EXPECT_EQ(row.failNum, 2);
    // objectID is a new UUID written in upper case without braces: 32 hex digits plus 4 dashes
    // make 36 characters. A second make with other counts gets a different ID.
    EXPECT_EQ(row.objectID.size(), 36);
    EXPECT_EQ(row.objectID, row.objectID.toUpper());
    EXPECT_FALSE(QUuid::fromString(row.objectID).isNull());
    EXPECT_NE(QRVExamResultRealm::make(6, 3, true, 0, 0, 0, 0, states).objectID, row.objectID);

    // The states are stored as compact JSON text. The check therefore parses the text back and
    // compares objects, which does not depend on key order in the text.
    ASSERT_TRUE(row.questionStateData);
    EXPECT_FALSE(row.questionStateData->contains(QLatin1Char(' '))) << "compact";
    EXPECT_FALSE(row.questionStateData->contains(QLatin1Char('\n'))) << "compact";
    const QJsonObject parsed = QJsonDocument::fromJson(row.questionStateData->toUtf8()).object();
    EXPECT_EQ(parsed.value(QStringLiteral("17")).toObject(),
              QJsonDocument::fromJson(R"({"state":3,"anws":[2]})").object());
    EXPECT_EQ(parsed.value(QStringLiteral("203")).toObject(),
              QJsonDocument::fromJson(R"({"state":0,"anws":[]})").object());

    const QRVExamResultRealm failed = QRVExamResultRealm::make(1, 2, false, 20, 5, 0, 1, QVariantMap());
    EXPECT_EQ(failed.resultState, 1);
    EXPECT_EQ(failed.failSepcialNum, 1);
    // An empty map still produces the text {}, while std::nullopt produces no text at all, so
    // absent states and empty states stay distinct.
    EXPECT_EQ(failed.questionStateData, QStringLiteral("{}"));
    EXPECT_FALSE(QRVExamResultRealm::make(1, 2, false, 0, 0, 0, 0, std::nullopt).questionStateData);
    // A state that JSON cannot hold leaves the row without states rather than storing a mangled text.
    const QVariantMap notJSON{{QStringLiteral("17"), QDateTime::currentDateTime()}};
    EXPECT_FALSE(QRVExamResultRealm::make(1, 2, false, 0, 0, 0, 0, notJSON).questionStateData);
}

// Every schema must use objectID as its primary key and list it first. The set comparison catches
// a missing or unexpected class name, and the size check of 17 catches two schemas sharing one
// name, which the set alone would hide.
TEST(StoredClasses, SchemasNameEveryClassAndBindOnlyStoredFields) {
    QSet<QString> names;
    for (const auto& schema : QRVStoredClasses::allSchemas()) {
        names.insert(schema.className);
        EXPECT_EQ(schema.primaryKey, QStringLiteral("objectID"));
        ASSERT_FALSE(schema.fields.empty());
        EXPECT_EQ(schema.fields.front().name, QStringLiteral("objectID")) << schema.className.toStdString();
    }
    const QSet<QString> expected{
        "Question",   "Exam", "ExamQuestion",          "QuestionHistory",   "QuestionBookmark",
        "ExamResult", "Sign", "QuestionSignReference", "TipCategory",       "Tip",
        "TipTheory",  "Law",  "LawCategory",           "LawCommonCategory", "Province",
        "District",   "Ward"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(QRVStoredClasses::allSchemas().size(), 17u);

    const auto& question = QRVQuestion::storedClass().schema();
    // The question schema has 30 fields, with imageData as bytes at index 9 and lastAnswers last.
    // The later tests read values[9] directly, so this position is fixed.
    EXPECT_EQ(question.fields.size(), 30u);
    EXPECT_EQ(question.indexOf(QStringLiteral("imageData")), 9);
    EXPECT_EQ(question.fields[9].type, platform::store::FieldType::Bytes);
    EXPECT_EQ(question.fields.back().name, QStringLiteral("lastAnswers"));
    // Fields that hold answering state in memory must have no column, so a stored question never
    // carries a user's pick or verdict.
    for (const char* transient : {"currentSelectedOption", "userInteractionState", "resultState"})
        EXPECT_EQ(question.indexOf(QString::fromLatin1(transient)), -1) << transient;
    EXPECT_EQ(QRVExam::storedClass().schema().indexOf(QStringLiteral("isRandomExam")), -1);

    // On exam questions examID is indexed and licenseType is not. questionStateData must be
    // optional so that make can leave it absent. A sign's signID may also be absent.
    const auto& slot = QRVExamQuestion::storedClass().schema();
    EXPECT_FALSE(fieldOf(slot, "licenseType")->indexed);
    EXPECT_TRUE(fieldOf(slot, "examID")->indexed);
    EXPECT_TRUE(fieldOf(QRVExamResultRealm::storedClass().schema(), "questionStateData")->optional);
    const auto& sign = QRVSign::storedClass().schema();
    EXPECT_EQ(fieldOf(sign, "imageData2x")->type, platform::store::FieldType::Bytes);
    EXPECT_TRUE(fieldOf(sign, "signID")->optional);
}

// toValues yields one value per schema field in schema order. fromObject takes a row ID plus those
// values and, given a null database, rebuilds the question without reading any picture.
TEST(StoredClasses, QuestionValuesRoundTripThroughTheBinding) {
    QRVQuestion q;
    q.objectID = QStringLiteral("q-17");
    q.questionID = 17;
    q.questionType = 1;
    q.content = QStringLiteral("Nội dung");
    q.isHaveImage = true;
    q.imageWidth = 640;
    q.option1 = QStringLiteral("A");
    q.option3U = QStringLiteral("c");
    q.answerList = {2, 1};
    q.isBelongB1 = true;
    q.lastAnswers = {4};
    q.currentSelectedOption = {O::option_1};

    const auto& c = QRVQuestion::storedClass();
    const auto values = c.toValues(q);
    ASSERT_EQ(values.size(), c.schema().fields.size());
    // The picture slot is always left absent by toValues, and an unset optional text such as
    // option2 also comes out absent rather than empty.
    EXPECT_TRUE(platform::store::isAbsent(values[9])) << "pictures are not part of the values";
    EXPECT_TRUE(platform::store::isAbsent(values[size_t(c.schema().indexOf(QStringLiteral("option2")))]));

    // {5, values} is a stored object with row ID 5, which fromObject copies into storedRowId.
    const QRVQuestion back = c.fromObject({5, values}, nullptr);
    EXPECT_EQ(back.storedRowId, 5);
    EXPECT_EQ(back.objectID, q.objectID);
    EXPECT_EQ(back.questionID, 17);
    EXPECT_EQ(back.content, q.content);
    EXPECT_TRUE(back.isHaveImage);
    EXPECT_EQ(back.imageWidth, 640);
    EXPECT_EQ(back.option1, q.option1);
    EXPECT_FALSE(back.option2);
    EXPECT_EQ(back.option3U, q.option3U);
    EXPECT_EQ(back.answerList, q.answerList);
    EXPECT_TRUE(back.isBelongB1);
    EXPECT_FALSE(back.isBelongA1);
    EXPECT_EQ(back.lastAnswers, q.lastAnswers);
    // A loaded question starts with no answer.
    EXPECT_TRUE(back.currentSelectedOption.isEmpty());
    EXPECT_EQ(back.resultState, R::userNotPick);
    // With a null database there is nowhere to load the picture from, so imageData stays empty.
    EXPECT_FALSE(back.imageData()) << "not loaded from a file";
}

// Opens a writable database in the test home with every schema. It writes one question with
// picture bytes placed by hand and one without, then reads both back.
TEST(StoredClasses, QuestionPictureIsReadFromItsFileOnlyWhenAskedFor) {
    TestHome home;
    platform::store::OpenOptions options;
    options.path = home.filePath(QStringLiteral("questions.realm"));
    // The key is a 64-byte value; only its length matters to this test.
    options.key = QByteArray(64, 'k');
    options.readOnly = false;
    options.schemas = QRVStoredClasses::allSchemas();
    auto db = platform::store::Database::open(options);
    ASSERT_TRUE(db);

    const auto& c = QRVQuestion::storedClass();
    const QByteArray picture("\x89PNG picture bytes", 18);
    // write runs the lambda as one transaction. The lambda returns true only when both adds
    // succeed, and write reports that result.
    ASSERT_TRUE(db->write([&](platform::store::WriteTransaction& tx) {
        QRVQuestion with;
        with.objectID = QStringLiteral("a");
        with.questionID = 1;
        auto values = c.toValues(with);
        // toValues always leaves the picture slot absent, so the bytes are written straight into
        // that slot to get a stored picture.
        values[size_t(c.schema().indexOf(QStringLiteral("imageData")))] = picture;
        QRVQuestion without;
        without.objectID = QStringLiteral("b");
        without.questionID = 2;
        return tx.add(c.className(), values) && tx.add(c.className(), c.toValues(without));
    }));

    platform::store::Query all;
    all.className = c.className();
    const auto objects = db->objects(all);
    ASSERT_EQ(objects.size(), 2u);
    // A plain query returns the picture slot absent even for the row that has one, so listing
    // questions does not pull in picture bytes. Rows come back in the order they were added.
    EXPECT_TRUE(platform::store::isAbsent(objects[0].values[9])) << "a list loads without pictures";
    // Given the database, imageData can read the first row's picture on demand. The second row has
    // none, so it yields an empty optional.
    const QRVQuestion first = c.fromObject(objects[0], db.get());
    const QRVQuestion second = c.fromObject(objects[1], db.get());
    EXPECT_EQ(first.questionID, 1);
    EXPECT_EQ(first.imageData(), picture);
    EXPECT_FALSE(second.imageData());
}
