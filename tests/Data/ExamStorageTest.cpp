/*
 * Exercises exam storage through the shared database manager: fixed exams and their slots read
 * from the exam content file, random exams drawn from the question bank to each licence's
 * structure, and exam results saved to the history. Each test makes a test home and bundle, writes
 * the content it needs, launches session 1 and then queries QRVDatabaseManager::shared(). The
 * helpers build exam and slot rows whose object IDs are made from their keys, so rows with
 * different keys never collide.
 */
#include "DataTestBundle.h"

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamQuestion.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "support/TestHome.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using IDs = QList<qint64>;


// Builds an exam row keyed by licence and exam number, e.g. makeExam(1, 3, 2) has objectID "E1-3";
// the tests also pass such rows to the manager to look an exam up.
QRVExam makeExam(qint64 licenseType, qint64 examID, qint64 sortIndex = 0) {
    QRVExam exam;
    exam.objectID = QStringLiteral("E%1-%2").arg(licenseType).arg(examID);
    exam.licenseType = licenseType;
    exam.examID = examID;
    exam.sortIndex = sortIndex;
    return exam;
}

void addSlot(platform::store::WriteTransaction& tx, qint64 licenseType, qint64 examID, qint64 questionID,
             qint64 sortIndex) {
    QRVExamQuestion examSlot;
    // The sort index is part of the ID, so two slots of the same question (question 5 at 1 and at
    // 4 below) are still two distinct rows.
    examSlot.objectID =
        QStringLiteral("S%1-%2-%3-%4").arg(licenseType).arg(examID).arg(questionID).arg(sortIndex);
    examSlot.licenseType = licenseType;
    examSlot.examID = examID;
    examSlot.questionID = questionID;
    examSlot.sortIndex = sortIndex;
    addObject(tx, examSlot);
}

qint64 topicOf(qint64 id) {
    // Inclusive last ID of each topic, in order: id 166 is topic 1, id 167 is topic 2, id 600 is
    // topic 7.
    const qint64 ends[] = {166, 192, 213, 269, 304, 486, 600};
    for (int t = 0; t < 7; ++t) {
        if (id <= ends[t])
            return t + 1;
    }
    // IDs past 600 fall in no range and get topic 0.
    return 0;
}

bool contains(const std::vector<qint64>& list, qint64 id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// 600 questions in the topic ranges of the 600-question edition; each class's set holds its critical
// questions.
void writeFullQuestionBank(DataTestBundle& bundle) {
    bundle.writeContent("QRVQuestion600", [](platform::store::WriteTransaction& tx) {
        const auto& a1 = QRVLicenseType(QRVLicenseType::motoA1).specialQuestionIDs();
        const auto& a2 = QRVLicenseType(QRVLicenseType::motoA2).specialQuestionIDs();
        const auto& a3 = QRVLicenseType(QRVLicenseType::motoA3).specialQuestionIDs();
        const auto& b1 = QRVLicenseType(QRVLicenseType::otoB1).specialQuestionIDs();
        for (qint64 id = 1; id <= 600; ++id) {
            // Flags as passed, in the A1, A2, A3/A4, B1 order that belongsTo reads: multiples of
            // 3, even IDs, non-multiples of 5 and non-multiples of 7, each ORed with that class's
            // critical list so every class can draw its own critical questions. For example, id 10
            // (if critical for none) is in A2 and B1 only.
            addObject(tx, makeQuestion(id, topicOf(id), id % 3 == 0 || contains(a1, id),
                                       id % 2 == 0 || contains(a2, id), id % 5 != 0 || contains(a3, id),
                                       id % 7 != 0 || contains(b1, id)));
        }
    });
}

// A3 and A4 share one flag; any other licence counts every question as its own.
bool belongsTo(const QRVQuestion& q, QRVLicenseType license) {
    switch (license.value()) {
    case QRVLicenseType::motoA1:
        return q.isBelongA1;
    case QRVLicenseType::motoA2:
        return q.isBelongA2;
    case QRVLicenseType::motoA3:
    case QRVLicenseType::motoA4:
        return q.isBelongA3A4;
    case QRVLicenseType::otoB1:
        return q.isBelongB1;
    default:
        return true;
    }
}

TEST(ExamStorage, FixedExamsComeInSortOrderWithTheirSlotsInSlotOrder) {
    TestHome home;
    DataTestBundle bundle;
    bundle.writeContent("QRVQuestion600", [](platform::store::WriteTransaction& tx) {
        for (qint64 id : {30, 5, 12, 7})
            addObject(tx, makeQuestion(id, 1));
    });
    bundle.writeContent("QRVExam600", [](platform::store::WriteTransaction& tx) {
        addObject(tx, makeExam(1, 1, 2));
        addObject(tx, makeExam(1, 2, 1));
        addObject(tx, makeExam(6, 1, 1));
        addObject(tx, makeExam(1, 3, 2));
        // Slots of exam 1 are written out of order and include a question that is absent and a
        // duplicate.
        addSlot(tx, 1, 1, 30, 3);
        addSlot(tx, 1, 1, 5, 1);
        addSlot(tx, 1, 1, 999, 0); // not in the question file
        addSlot(tx, 1, 1, 12, 2);
        addSlot(tx, 1, 1, 5, 4); // the same question twice keeps its first place
        addSlot(tx, 6, 1, 7, 1);
    });
    bundle.launch(1);
    QRVDatabaseManager& m = QRVDatabaseManager::shared();

    std::vector<qint64> examIDs;
    for (const auto& exam : m.exams(QRVLicenseType::motoA1))
        examIDs.push_back(exam->examID);
    // Sorted by sortIndex: exam 2 (index 1) comes first, and exams 1 and 3, tied at index 2, keep
    // that relative order; the exam of licence 6 is not listed for A1.
    EXPECT_EQ(examIDs, (std::vector<qint64>{2, 1, 3}));
    EXPECT_EQ(m.examCount(QRVLicenseType::motoA1), 3);
    EXPECT_EQ(m.examCount(QRVLicenseType::otoC), 0);
    EXPECT_TRUE(m.exams(QRVLicenseType::otoC).empty());

    const QRVExam a1First = makeExam(1, 1);
    // Slot order 1, 2, 3 gives 5, 12, 30; slot 0 (question 999) is dropped as absent and slot 4 as
    // a repeat of question 5.
    EXPECT_EQ(idsOf(m.examQuestions(&a1First)), (IDs{5, 12, 30}));
    const QRVExam b2First = makeExam(6, 1);
    EXPECT_EQ(idsOf(m.examQuestions(&b2First)), (IDs{7}));
    const QRVExam withoutSlots = makeExam(1, 2);
    // An exam with no slots gives no list at all, not an empty one.
    EXPECT_EQ(m.examQuestions(&withoutSlots), std::nullopt);
    EXPECT_EQ(m.examQuestions(nullptr), std::nullopt);

    // With the exam file gone, the lists and counts are empty, and examQuestions returns an empty
    // list instead of nullopt.
    m._realmExam600.reset();
    EXPECT_TRUE(m.exams(QRVLicenseType::motoA1).empty());
    EXPECT_EQ(m.examCount(QRVLicenseType::motoA1), 0);
    ASSERT_TRUE(m.examQuestions(&a1First));
    EXPECT_TRUE(m.examQuestions(&a1First)->empty());
}

TEST(ExamStorage, RandomExamsFollowTheStructureOfEveryLicence) {
    TestHome home;
    DataTestBundle bundle;
    writeFullQuestionBank(bundle);
    bundle.launch(1);
    QRVDatabaseManager& m = QRVDatabaseManager::shared();

    for (QRVLicenseType license : QRVLicenseType::allCases()) {
        const std::string name = license.shortName().toStdString();
        const auto exam = m.randomExamQuestions(makeExam(license.rawValue(), 0));
        ASSERT_TRUE(exam) << name;
        // Every licence's random exam has exactly its question count, with no repeats, only
        // questions of its class and at least one critical question.
        ASSERT_EQ(int(exam->size()), license.examQuestionCount()) << name;

        QSet<qint64> seen;
        int critical = 0;
        for (const auto& q : *exam) {
            EXPECT_FALSE(seen.contains(q->questionID)) << name << " repeats " << q->questionID;
            seen.insert(q->questionID);
            EXPECT_TRUE(belongsTo(*q, license)) << name << " drew " << q->questionID;
            critical += contains(license.specialQuestionIDs(), q->questionID) ? 1 : 0;
        }
        EXPECT_GE(critical, 1) << name;

        // Runs of one topic follow the slices in order; exactly one run carries the critical question on top.
        std::vector<std::pair<qint64, int>> runs;
        // Groups consecutive questions of the same topic into runs of (topic, length).
        for (const auto& q : *exam) {
            if (runs.empty() || runs.back().first != q->questionType)
                runs.push_back({q->questionType, 0});
            ++runs.back().second;
        }
        std::vector<std::pair<qint64, int>> slices;
        // Critical-question slices are left out: the critical question joins a topic run, so each
        // run must match its slice's topic and be equal in length or one longer.
        for (const auto& slice : QRVDatabaseManager::examStructures(QRVQuestionBank::bank600, license)) {
            if (slice.questionTypes.front() != QRVQuestionType::specialQuestion)
                slices.push_back({slice.questionTypes.front().rawValue(), slice.questionNum});
        }
        ASSERT_EQ(runs.size(), slices.size()) << name;
        int longer = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].first, slices[i].first) << name;
            EXPECT_TRUE(runs[i].second == slices[i].second || runs[i].second == slices[i].second + 1) << name;
            longer += runs[i].second - slices[i].second;
        }
        // Exactly one run is one longer, so exactly one critical question was added.
        EXPECT_EQ(longer, 1) << name;
    }

    const auto first = m.randomExamQuestions(makeExam(6, 0));
    const auto second = m.randomExamQuestions(makeExam(6, 0));
    // Relies on the draw being random; two calls giving the same list would fail this check.
    EXPECT_NE(idsOf(first), idsOf(second)) << "every call composes a new exam";
    // Raw values 0 and 11 are not licences, so no exam is composed.
    EXPECT_EQ(m.randomExamQuestions(makeExam(0, 0)), std::nullopt);
    EXPECT_EQ(m.randomExamQuestions(makeExam(11, 0)), std::nullopt);
}

TEST(ExamStorage, RandomExamDrawsOnlyACriticalQuestionThatASliceCanHold) {
    TestHome home;
    DataTestBundle bundle;
    // Of the A1 critical questions only 19 has a topic of an A1 slice; the others sit in vehicle structure.
    bundle.writeContent("QRVQuestion600", [](platform::store::WriteTransaction& tx) {
        const auto& critical = QRVLicenseType(QRVLicenseType::motoA1).specialQuestionIDs();
        for (qint64 id : critical)
            addObject(tx, makeQuestion(id, id == 19 ? 1 : 5, true));
        qint64 next = 1000;
        // Topic pools of (topic, count); topic 7 holds 3 questions, while its slice asks for 7.
        const std::pair<qint64, int> pools[] = {{1, 10}, {3, 2}, {4, 2}, {6, 8}, {7, 3}};
        for (auto [topic, count] : pools) {
            for (int i = 0; i < count; ++i)
                addObject(tx, makeQuestion(next++, topic, true));
        }
    });
    bundle.launch(1);
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
    // Ten rounds because the draw is random: each one must still pick 19, the only critical
    // question a slice can hold.
    for (int round = 0; round < 10; ++round) {
        const IDs ids = idsOf(m.randomExamQuestions(makeExam(1, 0)));
        EXPECT_TRUE(ids.contains(19));
        // The situation pool has 3 questions for a slice of 7: the exam is 4 short, and nothing breaks.
        EXPECT_EQ(ids.size(), 25 - 4);
    }
}

TEST(ExamStorage, SavingAResultReplacesTheEarlierOneOfThatExam) {
    TestHome home;
    DataTestBundle bundle;
    // An earlier program version left two results for one exam.
    bundle.writeHistoryFile([](platform::store::WriteTransaction& tx) {
        for (const char* id : {"old-1", "old-2"}) {
            // Two rows for exam 3 of licence 1 with distinct object IDs, as an earlier history
            // could hold.
            QRVExamResultRealm row = QRVExamResultRealm::make(1, 3, false, 1, 24, 0, 1, std::nullopt);
            row.objectID = id;
            addObject(tx, row);
        }
    });
    bundle.launch(1);
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
    const QRVExam exam1 = makeExam(1, 1);
    const QRVExam exam3 = makeExam(1, 3);

    QVariantMap states;
    states.insert("17", QVariantMap{{"state", 3}, {"anws", QVariantList{2}}});
    m.saveExamResult(QRVExamResultRealm::make(1, 1, false, 20, 4, 1, 1, states));
    // A second save for exam 1 replaces the first, so only the second save's values read back.
    m.saveExamResult(QRVExamResultRealm::make(1, 1, true, 24, 1, 0, 0, states));
    const auto stored = m.examResult(&exam1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->resultState, 2);
    EXPECT_EQ(stored->correctNum, 24);
    EXPECT_EQ(stored->failNum, 1);
    ASSERT_TRUE(stored->questionStateData);
    // The question states are kept as serialized text, so the key 17 appears quoted.
    EXPECT_TRUE(stored->questionStateData->contains("\"17\""));

    m.saveExamResult(QRVExamResultRealm::make(1, 3, false, 19, 6, 0, 0, std::nullopt));
    m.saveExamResult(QRVExamResultRealm::make(1, 2, false, 10, 15, 0, 1, std::nullopt));
    m.saveExamResult(QRVExamResultRealm::make(6, 1, false, 30, 5, 0, 0, std::nullopt));
    // Saving nothing is ignored and changes no count.
    m.saveExamResult(std::nullopt);
    EXPECT_EQ(m.examResultCount(QRVLicenseType::motoA1, false), 3);
    EXPECT_EQ(m.examResultCount(QRVLicenseType::motoA1, true), 2);
    // Licence 6 is the one named b2First above; its single result counts here.
    EXPECT_EQ(m.examResultCount(QRVLicenseType::otoB2, true), 1);
    EXPECT_EQ(m.examResultCount(QRVLicenseType::otoC, false), 0);
    ASSERT_TRUE(m.examResult(&exam3));
    EXPECT_EQ(m.examResult(&exam3)->correctNum, 19);
    EXPECT_FALSE(m.examResult(nullptr));
    // An exam that was never saved has no result.
    const QRVExam unknown = makeExam(1, 9);
    EXPECT_FALSE(m.examResult(&unknown));
}

} // namespace
