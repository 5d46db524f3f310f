/*
 * Tests that the shared QRVDatabaseManager keeps one history record and one bookmark per licence
 * and question, updating each record as answers arrive. Each test seeds the content store with six
 * questions and launches the bundle, then drives the manager through recordAnswer,
 * recordAnswersTogether and the bookmark calls, and reads the results back through its queries.
 * Because the manager is a shared instance, tests clear history or call resetForTesting before
 * relaunching. The one test that seeds bookmarks writes the history file before calling launch, so
 * the launch opens a file that already holds rows.
 */
#include "DataTestBundle.h"

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionBookmark.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVStoredClasses.h"
#include "support/EarlierFileKey.h"
#include "support/HistoryRows.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using IDs = QList<qint64>;

// Fixture whose launch must run before the manager is used. It writes questions 1, 2, 3, 5, 7 and
// 9 to the content store, then starts the bundle.
class History : public ::testing::Test {
protected:
    void launch() {
        // Question 3 gets 6 as its second makeQuestion argument and the others get 1. The first
        // test reads that value back as questionType 6, and the bienBao filter picks out question
        // 3 alone.
        bundle.writeContent("QRVQuestion600", [](platform::store::WriteTransaction& tx) {
            for (qint64 id : {1, 2, 3, 5, 7, 9})
                addObject(tx, makeQuestion(id, id == 3 ? 6 : 1, true, true, true, true));
        });
        bundle.launch(1);
    }
    // Passes std::nullopt as the second argument, so it looks a question up by its ID only.
    std::shared_ptr<QRVQuestion> question(qint64 id) { return m.question(id, std::nullopt); }

    TestHome home;
    DataTestBundle bundle;
    // A reference to the shared instance, so state written by one test stays visible until it is
    // cleared or reset.
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
    // Records under a1 report licenseType 1, and bookmark rows seeded with licenseType 1 are
    // listed under a1.
    const QRVLicenseType a1 = QRVLicenseType::motoA1;
    const QRVLicenseType b2 = QRVLicenseType::otoB2;
};

// learnedCount counts every answer, while wrongCount counts only the wrong answers in a row. For
// example, wrong, wrong, right gives learned 3 and wrongInARow 0, and right then wrong gives 2 and
// 1.
TEST_F(History, AnswersUpdateTheRecordOfTheLicenceAndQuestion) {
    launch();
    struct Answer {
        bool wrong;
        std::optional<IDs> picked;
    };
    const struct {
        std::vector<Answer> answers;
        qint64 learned, wrongInARow;
        bool lastWrong;
        IDs lastAnswers;
        const char* what;
    } cases[] = {
        {{{true, IDs{2}}}, 1, 1, true, {2}, "first answer wrong"},
        {{{true, IDs{2}}, {true, IDs{3}}, {false, IDs{1}}}, 3, 0, false, {1}, "wrong, wrong, right"},
        {{{false, IDs{1}}, {true, IDs{4, 2}}}, 2, 1, true, {4, 2}, "right, then wrong"},
        {{{true, IDs{2}}, {true, IDs{}}}, 2, 2, true, {}, "no option picked"},
        {{{true, IDs{2}}, {false, std::nullopt}}, 2, 0, false, {}, "no options given"},
    };
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    for (const auto& c : cases) {
        // History is cleared before each case so that the records of earlier cases do not add to
        // the counts.
        ASSERT_TRUE(m.clearAllHistory());
        const auto q = question(3);
        for (const Answer& a : c.answers)
            m.recordAnswer(a1, q.get(), a.wrong, a.picked);
        const auto record = m.questionHistory(a1, 3);
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(record->learnedCount, c.learned) << c.what;
        EXPECT_EQ(record->wrongCount, c.wrongInARow) << c.what;
        EXPECT_EQ(record->isWrongAnswer, c.lastWrong) << c.what;
        EXPECT_EQ(record->lastAnswers, c.lastAnswers) << c.what;
        EXPECT_EQ(record->licenseType, 1) << c.what;
        EXPECT_EQ(record->questionType, 6) << c.what;
        // The record's objectID must be an uppercase UUID with hyphens.
        EXPECT_TRUE(uuid.match(record->objectID).hasMatch()) << record->objectID.toStdString();
        // However many answers a case gives, the pair of licence and question has exactly one
        // record.
        EXPECT_EQ(m.learnedQuestionHistories(a1, std::nullopt)->size(), 1u) << "one record per pair";
    }
    // A null question adds no record and still leaves the single record in place. A lookup with no
    // question ID finds nothing.
    m.recordAnswer(a1, nullptr, true, IDs{1});
    EXPECT_EQ(m.learnedQuestionHistories(a1, std::nullopt)->size(), 1u);
    EXPECT_FALSE(m.questionHistory(a1, std::nullopt));
}

// Inside recordAnswersTogether, each recordAnswer returns true, but nothing is stored until the
// callback returns.
TEST_F(History, AnswersRecordedTogetherAreWrittenAtTheEndInOneGo) {
    launch();
    const auto q1 = question(1);
    const auto q3 = question(3);
    const bool committed = m.recordAnswersTogether([&] {
        EXPECT_TRUE(m.recordAnswer(a1, q1.get(), false, IDs{1}));
        EXPECT_TRUE(m.recordAnswer(a1, q3.get(), true, IDs{2}));
        // The same question twice makes one record, as answered one after the other.
        EXPECT_TRUE(m.recordAnswer(a1, q3.get(), true, IDs{4}));
        EXPECT_FALSE(m.questionHistory(a1, 1)); // nothing written before the end
    });
    EXPECT_TRUE(committed);
    ASSERT_TRUE(m.questionHistory(a1, 1));
    EXPECT_FALSE(m.questionHistory(a1, 1)->isWrongAnswer);
    const auto three = m.questionHistory(a1, 3);
    ASSERT_TRUE(three);
    // Question 3 was answered wrong twice within the batch, so learnedCount and wrongCount are
    // both 2 and the later pick {4} wins.
    EXPECT_EQ(three->learnedCount, 2);
    EXPECT_EQ(three->wrongCount, 2);
    EXPECT_EQ(three->lastAnswers, IDs{4});
    // An empty batch still reports success.
    EXPECT_TRUE(m.recordAnswersTogether([] {})); // nothing to write
}

// Answers written together (a graded exam) leave the file as the same answers written one by one: each answer
// applies to the record as the answer before left it, earlier records change in place (the first of two
// records of a pair is the one), and new records come in the order of their first answers.
TEST_F(History, AnswersRecordedTogetherLeaveWhatRecordingThemOneByOneLeaves) {
    launch();
    struct Earlier {
        qint64 license, questionID, learned, wrongInARow;
        IDs lastAnswers;
    };
    struct Answer {
        qint64 license, questionID;
        bool wrong;
        std::optional<IDs> picked;
    };
    // The expected rows hold objectID, licence, question, questionType, learned count, wrong count
    // in a row, last answer wrong and last answers. "new" stands for a record that the answers
    // created.
    struct Case {
        std::string name;
        std::vector<Earlier> earlier;
        std::vector<Answer> answers;
        std::vector<HistoryRow> expected; // left empty where the rows are too many to list
    };
    // New records take the topic of their question: its number modulo 7, plus 1.
    std::vector<Case> cases = {
        {"fresh history",
         {},
         {{1, 1, false, IDs{1}}, {1, 2, true, IDs{2, 3}}, {1, 3, true, IDs{}}},
         {{"new", 1, 1, 2, 1, 0, false, {1}},
          {"new", 1, 2, 3, 1, 1, true, {2, 3}},
          {"new", 1, 3, 4, 1, 1, true, {}}}},
        {"earlier records",
         {{1, 1, 3, 0, {1}}, {1, 2, 2, 2, {4}}, {1, 3, 1, 1, {2}}},
         {{1, 2, false, IDs{1}}, {1, 1, true, IDs{3}}, {1, 5, false, IDs{1}}, {1, 3, true, std::nullopt}},
         {{"earlier-0", 1, 1, 1, 4, 1, true, {3}},
          {"earlier-1", 1, 2, 1, 3, 0, false, {1}},
          {"earlier-2", 1, 3, 1, 2, 2, true, {}},
          {"new", 1, 5, 6, 1, 0, false, {1}}}},
        {"one question twice, earlier and new",
         {{1, 1, 1, 1, {2}}},
         {{1, 1, true, IDs{3}}, {1, 7, true, IDs{2}}, {1, 1, true, IDs{4}}, {1, 7, false, IDs{1}}},
         {{"earlier-0", 1, 1, 1, 3, 3, true, {4}}, {"new", 1, 7, 1, 2, 0, false, {1}}}},
        {"two licence classes at once",
         {{5, 1, 4, 0, {1}}},
         {{1, 1, true, IDs{2}}, {5, 1, true, IDs{2}}, {5, 2, false, IDs{1}}, {1, 2, false, IDs{1}}},
         {{"earlier-0", 5, 1, 1, 5, 1, true, {2}},
          {"new", 1, 1, 2, 1, 1, true, {2}},
          {"new", 5, 2, 3, 1, 0, false, {1}},
          {"new", 1, 2, 3, 1, 0, false, {1}}}},
        {"two records of one pair",
         {{1, 1, 2, 1, {3}}, {1, 1, 5, 0, {1}}, {1, 2, 1, 0, {1}}},
         {{1, 1, true, IDs{4}}, {1, 2, true, IDs{2}}},
         {{"earlier-0", 1, 1, 1, 3, 2, true, {4}},
          {"earlier-1", 1, 1, 1, 5, 0, false, {1}},
          {"earlier-2", 1, 2, 1, 2, 1, true, {2}}}},
        {"records not answered stay",
         {{1, 9, 2, 0, {1}}},
         {{1, 3, false, IDs{1}}},
         {{"earlier-0", 1, 9, 1, 2, 0, false, {1}}, {"new", 1, 3, 4, 1, 0, false, {1}}}},
    };
    // More questions than a query lists inline: most answered before, some twice, ten new.
    Case many{"160 questions", {}, {}, {}};
    for (qint64 id = 1; id <= 150; ++id)
        many.earlier.push_back({1, id, id % 4 + 1, id % 3, {id % 4 + 1}});
    for (qint64 id = 160; id >= 1; --id)
        many.answers.push_back({1, id, id % 5 == 0, IDs{id % 4 + 1}});
    for (qint64 id = 140; id <= 155; ++id)
        many.answers.push_back({1, id, id % 2 == 0, IDs{1}});
    cases.push_back(many);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = [&](bool together) {
            EXPECT_TRUE(m.clearAllHistory());
            // Earlier records go straight into the history store, with isWrongAnswer derived from
            // wrongInARow so that each seeded row agrees with itself.
            EXPECT_TRUE(m._realmLicensePracticeHistory600->write([&](platform::store::WriteTransaction& tx) {
                for (size_t i = 0; i < c.earlier.size(); ++i) {
                    const Earlier& e = c.earlier[i];
                    QRVQuestionHistory h;
                    // Numbered objectIDs let the expected rows tell which earlier record was
                    // changed.
                    h.objectID = QStringLiteral("earlier-%1").arg(i);
                    h.licenseType = e.license;
                    h.questionID = e.questionID;
                    h.questionType = 1;
                    h.learnedCount = e.learned;
                    h.wrongCount = e.wrongInARow;
                    h.isWrongAnswer = e.wrongInARow > 0;
                    h.lastAnswers = e.lastAnswers;
                    addObject(tx, h);
                }
                return true;
            }));
            const auto answerAll = [&] {
                for (const Answer& a : c.answers) {
                    // The question is built here rather than loaded, so IDs that are not in the
                    // content store, such as 160, can be answered. Its topic follows id % 7 + 1.
                    const QRVQuestion q = makeQuestion(a.questionID, a.questionID % 7 + 1);
                    EXPECT_TRUE(
                        m.recordAnswer(*QRVLicenseType::fromRawValue(a.license), &q, a.wrong, a.picked));
                }
            };
            if (together)
                EXPECT_TRUE(m.recordAnswersTogether(answerAll));
            else
                answerAll();
            return historyRows();
        };
        // run clears history and reseeds the earlier records each time, so both runs start from
        // the same file. The batched result must equal the one-by-one result.
        const std::vector<HistoryRow> oneByOne = run(false);
        if (!c.expected.empty())
            EXPECT_EQ(oneByOne, c.expected);
        else
            EXPECT_EQ(oneByOne.size(), 160u);
        EXPECT_EQ(run(true), oneByOne);
    }
}

// Question 1 is answered once under a1 and twice under b2. Each licence keeps its own counts, and
// motoA2 has no record at all.
TEST_F(History, LicencesKeepSeparateRecords) {
    launch();
    const auto q = question(1);
    m.recordAnswer(a1, q.get(), true, IDs{2});
    m.recordAnswer(b2, q.get(), false, IDs{1});
    m.recordAnswer(b2, q.get(), false, IDs{1});
    const auto inA1 = m.questionHistory(a1, 1);
    const auto inB2 = m.questionHistory(b2, 1);
    ASSERT_TRUE(inA1 && inB2);
    EXPECT_EQ(std::tuple(inA1->learnedCount, inA1->wrongCount, inA1->isWrongAnswer), std::tuple(1, 1, true));
    EXPECT_EQ(std::tuple(inB2->learnedCount, inB2->wrongCount, inB2->isWrongAnswer), std::tuple(2, 0, false));
    EXPECT_FALSE(m.questionHistory(QRVLicenseType::motoA2, 1));
}

// Under a1, questions 1 and 3 are answered wrong and question 2 right. Under b2, question 2 is
// answered wrong, which must not appear in the lists for a1.
TEST_F(History, WrongListsFollowTheLatestAnswer) {
    launch();
    m.recordAnswer(a1, question(1).get(), true, IDs{2});
    m.recordAnswer(a1, question(3).get(), true, IDs{2});
    m.recordAnswer(a1, question(2).get(), false, IDs{1});
    m.recordAnswer(b2, question(2).get(), true, IDs{3});

    EXPECT_EQ(m.wrongQuestionIDs(a1, std::nullopt), (IDs{1, 3}));
    EXPECT_EQ(m.wrongQuestionIDs(a1, QRVQuestionType::bienBao), (IDs{3}));
    EXPECT_EQ(m.wrongQuestionCount(a1, std::nullopt), 2);
    EXPECT_EQ(m.wrongQuestionCount(b2, std::nullopt), 1);
    // Questions 1 and 2 were made with type 1 and both were answered, so the khaiNiemQuyTac filter
    // returns them in question order.
    const auto learned = m.learnedQuestionHistories(a1, QRVQuestionType::khaiNiemQuyTac);
    ASSERT_TRUE(learned);
    ASSERT_EQ(learned->size(), 2u);
    EXPECT_EQ((*learned)[0]->questionID, 1);
    EXPECT_EQ((*learned)[1]->questionID, 2);

    // A right answer takes question 1 off the wrong list, leaving no wrong khaiNiemQuyTac
    // question.
    m.recordAnswer(a1, question(1).get(), false, IDs{1});
    EXPECT_EQ(m.wrongQuestionIDs(a1, std::nullopt), (IDs{3}));
    EXPECT_EQ(m.wrongQuestionCount(a1, QRVQuestionType::khaiNiemQuyTac), 0);
}

// A history an earlier version wrote under its file key keeps every answer and bookmark: the first launch
// opens it under that key and rekeys it, later launches open it under the current key and write on.
TEST_F(History, AHistoryOfAnEarlierVersionKeepsItsAnswers) {
    launch();
    ASSERT_TRUE(m._realmLicensePracticeHistory600);
    m.recordAnswer(a1, question(1).get(), true, IDs{2});
    // Puts the file under the earlier key after one answer. The b2 answer and the bookmark are
    // then written under that key before the reset.
    putUnderEarlierFileKey(*m._realmLicensePracticeHistory600, DataTestBundle::kKey);
    m.recordAnswer(b2, question(3).get(), false, IDs{1});
    m.addBookmark(a1, question(5).get());
    m.resetForTesting();

    // Opens the history file directly with the current key. It fails while the file is still under
    // the earlier key.
    const auto opensUnderTheCurrentKey = [] {
        platform::store::OpenOptions options;
        options.path = QRVDatabaseManager::userHistoryDatabasePath();
        options.key = DataTestBundle::kKey;
        options.schemaVersion = 2;
        options.schemas = QRVStoredClasses::allSchemas();
        return platform::store::Database::open(options) != nullptr;
    };
    // Counts the log lines reporting a file under an earlier version's key. This shows how many
    // launches rekeyed the file.
    const auto rekeyed = [this] { return home.logLines().filter("file key of an earlier version").size(); };
    EXPECT_FALSE(opensUnderTheCurrentKey());

    for (const int session : {1, 2}) {
        SCOPED_TRACE(session);
        launch();
        EXPECT_FALSE(m.historyProblem());
        const auto one = m.questionHistory(a1, 1);
        const auto three = m.questionHistory(b2, 3);
        ASSERT_TRUE(one && three);
        EXPECT_EQ(std::tuple(one->learnedCount, one->isWrongAnswer, one->lastAnswers), std::tuple(1, true, IDs{2}));
        EXPECT_EQ(std::tuple(three->learnedCount, three->isWrongAnswer), std::tuple(1, false));
        EXPECT_TRUE(m.isBookmarked(a1, question(5).get()));
        const auto two = m.questionHistory(a1, 2);
        // Question 2 has no record in session 1. After the answer recorded in session 1, it has
        // learnedCount 1 in session 2.
        EXPECT_EQ(two ? two->learnedCount : 0, session - 1);
        m.recordAnswer(a1, question(2).get(), false, IDs{1});
        m.resetForTesting();
        EXPECT_TRUE(opensUnderTheCurrentKey());
        // The count stays at 1 after both sessions, so only the first launch rekeys and the second
        // opens under the current key.
        EXPECT_EQ(rekeyed(), 1);
    }
}

// Adding the same bookmark twice returns true both times but keeps a single row.
TEST_F(History, BookmarksAreKeptOncePerLicenceAndQuestion) {
    launch();
    const auto q = question(5);
    EXPECT_FALSE(m.isBookmarked(a1, q.get()));
    EXPECT_TRUE(m.addBookmark(a1, q.get()));
    EXPECT_TRUE(m.addBookmark(a1, q.get()));
    EXPECT_EQ(m.bookmarks(a1)->size(), 1u);
    EXPECT_TRUE(m.isBookmarked(a1, q.get()));
    EXPECT_FALSE(m.isBookmarked(b2, q.get()));
    ASSERT_TRUE(m.bookmarks(b2));
    EXPECT_TRUE(m.bookmarks(b2)->empty());
    const auto mark = m.bookmarks(a1)->front();
    EXPECT_EQ(mark->questionID, 5);
    ASSERT_TRUE(mark->createAt);
    // createAt must be within a minute of now.
    EXPECT_LE(qAbs(mark->createAt->msecsTo(QDateTime::currentDateTime())), 60000);

    // Removing a bookmark that is not there returns false, both for the other licence and after a
    // successful removal.
    EXPECT_FALSE(m.removeBookmark(b2, q.get())) << "nothing to remove";
    EXPECT_TRUE(m.removeBookmark(a1, q.get()));
    EXPECT_FALSE(m.removeBookmark(a1, q.get()));
    EXPECT_FALSE(m.isBookmarked(a1, q.get()));

    // A missing licence or a null question is refused. bookmarks gives nullopt for no licence, but
    // an empty list for a licence with no bookmarks.
    EXPECT_FALSE(m.addBookmark(std::nullopt, q.get()));
    EXPECT_FALSE(m.addBookmark(a1, nullptr));
    EXPECT_FALSE(m.isBookmarked(std::nullopt, q.get()));
    EXPECT_EQ(m.bookmarks(std::nullopt), std::nullopt);
}

TEST_F(History, BookmarksListNewestFirstAndTheLaterOfEqualTimes) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    bundle.writeHistoryFile([&t](platform::store::WriteTransaction& tx) {
        const struct {
            qint64 questionID;
            QDateTime createAt;
        } rows[] = {{1, t.addMSecs(5)}, {7, t}, {3, t}, {5, t.addMSecs(-1000)}, {9, t}};
        for (const auto& row : rows) {
            QRVQuestionBookmark mark;
            mark.objectID = QString::number(row.questionID);
            mark.licenseType = 1;
            mark.questionID = row.questionID;
            mark.createAt = row.createAt;
            addObject(tx, mark);
        }
    });
    launch();
    const auto marks = m.bookmarks(a1);
    ASSERT_TRUE(marks);
    IDs order;
    for (const auto& mark : *marks)
        order.append(mark->questionID);
    // The three rows with equal times come back in reverse of their write order, 9, 3 then 7.
    EXPECT_EQ(order, (IDs{1, 9, 3, 7, 5}));
}

} // namespace
