/*
 * These tests check the content files that the build wrote into the bundle. Each file is opened
 * read-only with the key from the bundle's AppConfiguration.json, as the app opens it. Every file
 * must open, and the question bank must hold 600 questions numbered in order. Each topic fills a
 * contiguous number range, each licence flag has a fixed count, and every licence's critical and
 * most-failed questions lie inside that licence's set. Every fixed exam must have its licence's
 * slot count, with no repeated question, exactly one critical question, and only questions flagged
 * for its licence.
 */
#include "ContentBuilder.h"

#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionBank.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/ObjectStore/Database.h"
#include "support/TestHome.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace store = platform::store;

namespace {

// The content files the build wrote into the bundle, opened as the app opens them.
class ContentBuilderBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TARVELA_BUNDLE when set, else the Bundle folder beside the test program: where the build put it.
        bundle = platform::folders::bundle();
        QString error;
        const auto configured =
            ContentBuilder::keyFromConfiguration(QDir(bundle).filePath("AppConfiguration.json"), &error);
        // If the key cannot be read, this ASSERT ends the test before any file is opened.
        ASSERT_TRUE(configured) << error.toStdString();
        key = *configured;
    }

    // Uses EXPECT instead of ASSERT because gtest's ASSERT only works in functions that return
    // void. Callers check the returned null themselves.
    std::unique_ptr<store::Database> open(const QString& name) const {
        store::OpenOptions o;
        o.path = QDir(bundle).filePath(name + ".realm");
        o.key = key;
        o.readOnly = true;
        o.schemaVersion = 1;
        o.schemas = QRVStoredClasses::allSchemas();
        QString error;
        auto db = store::Database::open(o, &error);
        EXPECT_TRUE(db) << name.toStdString() << ": " << error.toStdString();
        return db;
    }

    // The licence filter of the question queries: B2 to F use every question.
    static QString flagOf(QRVLicenseType license) {
        switch (license.value()) {
        case QRVLicenseType::motoA1:
            return "isBelongA1";
        case QRVLicenseType::motoA2:
            return "isBelongA2";
        case QRVLicenseType::motoA3:
        case QRVLicenseType::motoA4:
            return "isBelongA3A4";
        case QRVLicenseType::otoB1:
            return "isBelongB1";
        default:
            // An empty flag means no filter: inSet and the exam check then accept any question in
            // the bank.
            return {};
        }
    }

    TestHome home;
    QString bundle;
    QByteArray key;
};

TEST_F(ContentBuilderBundleTest, EveryFileOpensWithTheConfiguredKey) {
    for (const QString& name : ContentBuilder::fileNames())
        EXPECT_TRUE(open(name));
}

TEST_F(ContentBuilderBundleTest, QuestionBankHasTheShapeEveryRuleNeeds) {
    auto db = open("QRVQuestion600");
    ASSERT_TRUE(db);
    const store::Schema& schema = *db->schema("Question");
    const auto rows = db->objects({"Question"});
    ASSERT_EQ(rows.size(), 600u);
    // These are the upper question numbers of topics 1 to 7, so topic t covers numbers above
    // upper[t-2] up to upper[t-1]. For example, 170 lies in 167–192, which is topic 2.
    const int upper[] = {166, 192, 213, 269, 304, 486, 600};
    QHash<qint64, const store::Object*> byNumber;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint64 number = store::toInt(rows[i].values[schema.indexOf("questionID")]);
        // The rows must come back numbered 1 to 600 in order, so index i holds question i + 1.
        ASSERT_EQ(number, qint64(i + 1)) << "stored in ascending order";
        const qint64 topic = store::toInt(rows[i].values[schema.indexOf("questionType")]);
        EXPECT_LE(number, upper[topic - 1]) << number;
        // This checks the lower bound using the previous topic's upper number; topic 1 has no
        // lower bound to check.
        EXPECT_TRUE(topic == 1 || number > upper[topic - 2]) << number;
        byNumber.insert(number, &rows[i]);
    }

    const std::pair<const char*, int> flagCounts[] = {
        {"isBelongA1", 200}, {"isBelongA2", 450}, {"isBelongA3A4", 500}, {"isBelongB1", 574}};
    for (const auto& [flag, count] : flagCounts)
        EXPECT_EQ(db->count("Question", store::Predicate::equal(flag, true)), count) << flag;

    for (const QRVLicenseType& license : QRVLicenseType::allCases()) {
        SCOPED_TRACE(license.shortName().toStdString());
        const QString flag = flagOf(license);
        // A number is in the set when the bank has that row and either there is no flag to test or
        // the flag is true.
        auto inSet = [&](qint64 number) {
            const store::Object* row = byNumber.value(number);
            return row && (flag.isEmpty() || store::toBool(row->values[schema.indexOf(flag)]));
        };
        for (qint64 number : license.specialQuestionIDs())
            EXPECT_TRUE(inSet(number)) << "critical " << number;
        for (qint64 number : QRVLicenseType::mostFailedQuestionIDs(QRVQuestionBank::bank600, license))
            EXPECT_TRUE(inSet(number)) << "most-failed " << number;
    }
}

TEST_F(ContentBuilderBundleTest, FixedExamsFollowTheirLicenceRules) {
    auto questions = open("QRVQuestion600");
    auto exams = open("QRVExam600");
    ASSERT_TRUE(questions && exams);
    const store::Schema& qs = *questions->schema("Question");
    const store::Schema& es = *exams->schema("ExamQuestion");
    for (const QRVLicenseType& license : QRVLicenseType::allCases()) {
        SCOPED_TRACE(license.shortName().toStdString());
        // Every exam and exam-slot query is narrowed to the current licence, because exam IDs
        // repeat across licences.
        const auto licenceIs = store::Predicate::equal("licenseType", qint64(license.rawValue()));
        const auto examRows = exams->objects({"Exam", licenceIs});
        EXPECT_GE(examRows.size(), 1u);
        const QString flag = flagOf(license);
        const auto critical = license.specialQuestionIDs();
        for (const store::Object& exam : examRows) {
            const qint64 examID = store::toInt(exam.values[exams->schema("Exam")->indexOf("examID")]);
            const auto examSlots = exams->objects(
                {"ExamQuestion",
                 store::Predicate::allOf({licenceIs, store::Predicate::equal("examID", examID)})});
            // Each fixed exam must hold exactly the number of questions its licence's exam uses.
            EXPECT_EQ(int(examSlots.size()), license.examQuestionCount()) << "exam " << examID;
            QSet<qint64> seen;
            int criticalCount = 0;
            for (const store::Object& entry : examSlots) {
                const qint64 number = store::toInt(entry.values[es.indexOf("questionID")]);
                EXPECT_FALSE(seen.contains(number)) << "exam " << examID << " repeats " << number;
                seen.insert(number);
                // Counts how many slots hold one of the licence's critical questions; every exam
                // must have exactly one.
                criticalCount += std::count(critical.begin(), critical.end(), number) > 0;
                const auto q = questions->first({"Question", store::Predicate::equal("questionID", number)});
                ASSERT_TRUE(q) << number;
                // A question used in a fixed exam must also be flagged for that exam's licence.
                EXPECT_TRUE(flag.isEmpty() || store::toBool(q->values[qs.indexOf(flag)])) << number;
            }
            EXPECT_EQ(criticalCount, 1) << "exam " << examID;
        }
    }
}

} // namespace
