/*
 * Tests the question queries of the shared QRVDatabaseManager against ten questions written into
 * the QRVQuestion600 content before bundle.launch(1). Results are reduced with idsOf to ordered
 * lists of question IDs. The fixture table decides every expectation: its flag columns choose
 * which licences see a question, and its topic column chooses the topic filters. The manager is
 * shared by every test, so state changed in a test, such as the current question bank, is set back
 * before that test ends.
 */
#include "DataTestBundle.h"

#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

using IDs = QList<qint64>;


// Stored order is deliberately not the order of the question numbers.
class QuestionQueries : public ::testing::Test {
protected:
    // The flag columns mark membership for A1, A2, A3 with A4, and B1. The licence test shows that
    // B2 and F see all ten questions whatever the flags say.
    QuestionQueries() {
        bundle.writeContent("QRVQuestion600", [](platform::store::WriteTransaction& tx) {
            //                         id  topic  A1     A2     A3A4   B1
            addObject(tx, makeQuestion(30, 1, true, false, false, true));
            addObject(tx, makeQuestion(5, 1, true, false, false, false));
            addObject(tx, makeQuestion(12, 6, false, true, false, true));
            addObject(tx, makeQuestion(19, 1, true, true, true, true));   // critical for every class
            addObject(tx, makeQuestion(17, 1, false, true, true, true));  // critical from A2 on
            addObject(tx, makeQuestion(214, 4, true, true, true, true));  // critical for every class
            addObject(tx, makeQuestion(309, 6, true, true, true, false)); // most failed
            addObject(tx, makeQuestion(7, 7, true, true, true, true));
            addObject(tx, makeQuestion(3, 7, true, true, true, true));
            addObject(tx, makeQuestion(9, 7, true, true, true, true));
        });
        bundle.launch(1);
    }

    TestHome home;
    DataTestBundle bundle;
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
};

// A licence filter keeps stored order rather than ID order. A1, A2 and B1 follow their own flag
// columns, and A3 and A4 share one column. A licence combined with a topic gives the intersection,
// which can be empty, as nghiepVuVanTai is for A1.
TEST_F(QuestionQueries, LicenceFilterKeepsStoredOrder) {
    const IDs all{30, 5, 12, 19, 17, 214, 309, 7, 3, 9};
    const struct {
        std::optional<QRVLicenseType> license;
        std::optional<QRVQuestionType> type;
        IDs expected;
    } cases[] = {
        {std::nullopt, std::nullopt, all},
        {QRVLicenseType::otoB2, std::nullopt, all},
        {QRVLicenseType::otoF, std::nullopt, all},
        {QRVLicenseType::motoA1, std::nullopt, {30, 5, 19, 214, 309, 7, 3, 9}},
        {QRVLicenseType::motoA2, std::nullopt, {12, 19, 17, 214, 309, 7, 3, 9}},
        {QRVLicenseType::motoA3, std::nullopt, {19, 17, 214, 309, 7, 3, 9}},
        {QRVLicenseType::motoA4, std::nullopt, {19, 17, 214, 309, 7, 3, 9}},
        {QRVLicenseType::otoB1, std::nullopt, {30, 12, 19, 17, 214, 7, 3, 9}},
        {QRVLicenseType::motoA1, QRVQuestionType::khaiNiemQuyTac, {30, 5, 19}},
        {std::nullopt, QRVQuestionType::bienBao, {12, 309}},
        {QRVLicenseType::motoA1, QRVQuestionType::nghiepVuVanTai, {}},
    };
    for (const auto& c : cases) {
        const auto found = m.questions(c.license, c.type);
        ASSERT_TRUE(found);
        // The failure message names the licence by raw value, or 0 when there is none.
        EXPECT_EQ(idsOf(found), c.expected) << (c.license ? c.license->rawValue() : 0);
    }
}

// question returns null both for an ID outside the licence and for an unknown ID. Each call builds
// a new object, so answering the first copy leaves a later copy unanswered.
TEST_F(QuestionQueries, SingleQuestionRespectsTheLicenceAndComesFresh) {
    EXPECT_FALSE(m.question(12, QRVLicenseType::motoA1)) << "12 is not an A1 question";
    ASSERT_TRUE(m.question(12, QRVLicenseType::otoB2));
    EXPECT_TRUE(m.question(12, std::nullopt));
    EXPECT_FALSE(m.question(999, std::nullopt));

    const auto first = m.question(19, std::nullopt);
    first->currentSelectedOption.append(QRVQuestionOptionIndex::option_1);
    first->finishAnswering(false);
    const auto again = m.question(19, std::nullopt);
    EXPECT_NE(first.get(), again.get());
    EXPECT_TRUE(again->currentSelectedOption.isEmpty());
    EXPECT_EQ(again->userInteractionState, QRVQuestion::UserInteractionState::doing);
    EXPECT_EQ(again->resultState, QRVQuestion::ResultState::userNotPick);
}

// Matches come back in stored order, with repeated and unknown IDs dropped. An empty or absent ID
// list gives nullopt, while a list that matches nothing gives an empty vector.
TEST_F(QuestionQueries, IdentifierListsGiveStoredOrderWithoutDuplicates) {
    EXPECT_EQ(idsOf(m.questions(IDs{12, 30, 5})), (IDs{30, 5, 12}));
    EXPECT_EQ(idsOf(m.questions(IDs{5, 5, 999})), (IDs{5}));
    EXPECT_EQ(m.questions(IDs{}), std::nullopt);
    EXPECT_EQ(m.questions(std::optional<IDs>()), std::nullopt);
    const auto none = m.questions(IDs{999});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// An empty topic list gives an empty result, not nullopt. Excluded IDs are removed after the topic
// match. Passing a licence adds its filter, so for A1 question 17 disappears as well as the
// excluded 19.
TEST_F(QuestionQueries, TopicMixWithExclusions) {
    const auto noTopic = m.questions(std::vector<QRVQuestionType>{}, std::nullopt, std::nullopt);
    ASSERT_TRUE(noTopic);
    EXPECT_TRUE(noTopic->empty());

    const std::vector<QRVQuestionType> mix{QRVQuestionType::saHinh, QRVQuestionType::khaiNiemQuyTac};
    EXPECT_EQ(idsOf(m.questions(mix, IDs{}, std::nullopt)), (IDs{30, 5, 19, 17, 7, 3, 9}));
    EXPECT_EQ(idsOf(m.questions(mix, std::nullopt, std::nullopt)), (IDs{30, 5, 19, 17, 7, 3, 9}));
    EXPECT_EQ(idsOf(m.questions(mix, IDs{5, 7, 12}, std::nullopt)), (IDs{30, 19, 17, 3, 9}));
    EXPECT_EQ(idsOf(m.questions(mix, IDs{19}, QRVLicenseType::motoA1)), (IDs{30, 5, 7, 3, 9}));
}

// recordAnswer counts for the licence passed to it, not the one used to fetch the question, so the
// B2 record for 30 does not mark it learned for A1. Without a topic, the unlearned A1 questions of
// every topic are listed. Once every question of a topic is learned, the result is nullopt rather
// than empty.
TEST_F(QuestionQueries, NotLearnedLeavesOutWhatThisLicenceLearned) {
    const QRVLicenseType a1 = QRVLicenseType::motoA1;
    const auto topic = QRVQuestionType::khaiNiemQuyTac;
    EXPECT_EQ(idsOf(m.notLearnedQuestions(a1, topic)), (IDs{30, 5, 19}));

    m.recordAnswer(a1, m.question(5, a1).get(), true, IDs{2});
    m.recordAnswer(QRVLicenseType::otoB2, m.question(30, a1).get(), false, IDs{1});
    EXPECT_EQ(idsOf(m.notLearnedQuestions(a1, topic)), (IDs{30, 19}));
    EXPECT_EQ(idsOf(m.notLearnedQuestions(a1, std::nullopt)), (IDs{30, 19, 214, 309, 7, 3, 9}));

    m.recordAnswer(a1, m.question(30, a1).get(), false, IDs{1});
    m.recordAnswer(a1, m.question(19, a1).get(), false, IDs{1});
    EXPECT_EQ(m.notLearnedQuestions(a1, topic), std::nullopt) << "absent, not empty, once all are learned";
}

// The critical list ignores the licence flags: question 30 appears for A2 although its A2 flag is
// off. It keeps stored order, which is why 19 comes before 17.
TEST_F(QuestionQueries, CriticalAndMostFailedLists) {
    EXPECT_EQ(idsOf(m.criticalQuestions(QRVLicenseType::motoA1)), (IDs{19, 214}));
    EXPECT_EQ(idsOf(m.criticalQuestions(QRVLicenseType::motoA2)), (IDs{30, 19, 17, 214}));

    // The most-failed list is the licence's fixed table of 50 IDs. It is not filtered by the
    // stored file, since 61 and 1 are not stored here.
    const IDs mostFailed = m.mostFailedQuestionIDs(QRVLicenseType::motoA1);
    ASSERT_EQ(mostFailed.size(), 50);
    EXPECT_EQ(mostFailed.mid(0, 3), (IDs{309, 61, 1}));

    // The current bank lives in the shared configuration. With bank450 the critical list is
    // nullopt, and with no bank the most-failed list is empty. bank600 is restored afterwards for
    // the later tests.
    auto& bank = QRVConfigurationManager::shared().curQuestionBank;
    bank = QRVQuestionBank::bank450;
    EXPECT_EQ(m.criticalQuestions(QRVLicenseType::motoA1), std::nullopt);
    bank = std::nullopt;
    EXPECT_TRUE(m.mostFailedQuestionIDs(QRVLicenseType::motoA1).isEmpty());
    bank = QRVQuestionBank::bank600;
}

// Bookmarks are listed newest first, so adding 7, 3, 9 yields 9, 3, 7. They belong to the licence
// they were added under, and no licence yields nothing.
TEST_F(QuestionQueries, BookmarkedQuestionsComeNewestFirst) {
    const QRVLicenseType a1 = QRVLicenseType::motoA1;
    for (qint64 id : {7, 3, 9})
        ASSERT_TRUE(m.addBookmark(a1, m.question(id, a1).get()));
    EXPECT_EQ(idsOf(m.bookmarkedQuestions(a1)), (IDs{9, 3, 7}));
    EXPECT_TRUE(m.bookmarkedQuestions(QRVLicenseType::otoB2).empty());
    EXPECT_TRUE(m.bookmarkedQuestions(std::nullopt).empty());
}

} // namespace
