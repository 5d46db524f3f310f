/*
 * Tests how the shared database manager sets up its nine database handles from a DataTestBundle
 * inside a TestHome. It covers the folders and history file made on first launch, content
 * locations inside the bundle, and compacting the history on every fifth session. It also covers
 * what happens when a content file, the history file or the configuration cannot be used. Each
 * test makes its TestHome before its bundle. Failures show up as closed handles, queries that
 * answer nothing, false or empty, and a single log line that names the file but never the key.
 */
#include "DataTestBundle.h"

#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionBookmark.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A second 64-character key. A content file written under it does not open with the bundle's key.
const QByteArray kOtherKey = "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210_-";

QString libraryPath(const QString& relative) {
    return QDir(platform::folders::library()).filePath(relative);
}

// Addresses of the manager's nine unique_ptr handles rather than copies, so a check always sees
// whether each one is open at that moment.
std::vector<const std::unique_ptr<platform::store::Database>*> allHandles(const QRVDatabaseManager& m) {
    return {&m._realmQuestion600, &m._realmExam600,     &m._realmLicensePracticeHistory600,
            &m.realmSign,         &m.realmQuestionSign, &m.realmTip,
            &m.realmTipTheory,    &m.realmLaw,          &m.realmAdminDivision};
}

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when any log line contains the text; used to show that the key never reaches the log.
bool logMentions(const TestHome& home, const QByteArray& text) {
    for (const QString& line : home.logLines()) {
        if (line.contains(QString::fromLatin1(text)))
            return true;
    }
    return false;
}

// A first launch must create AppDatabase, excluded from backup, and an empty AppDatabase_v2. It
// must also create the history file, open all nine handles, and log nothing.
TEST(DatabaseSetUp, FirstLaunchPreparesTheFoldersAndCreatesTheHistoryFile) {
    TestHome home;
    DataTestBundle bundle;
    bundle.launch(1);
    QRVDatabaseManager& manager = QRVDatabaseManager::shared();

    EXPECT_TRUE(QFileInfo(libraryPath("AppDatabase")).isDir());
    EXPECT_TRUE(platform::folders::isExcludedFromBackup(libraryPath("AppDatabase")));
    EXPECT_TRUE(QFileInfo(libraryPath("AppDatabase_v2")).isDir());
    EXPECT_TRUE(
        QDir(libraryPath("AppDatabase_v2")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(QRVDatabaseManager::userHistoryDatabasePath(),
              libraryPath("AppDatabase/QRVUserHistory600.realm"));
    EXPECT_TRUE(QFileInfo::exists(QRVDatabaseManager::userHistoryDatabasePath()));
    for (const auto* handle : allHandles(manager))
        EXPECT_TRUE(*handle);
    EXPECT_TRUE(home.logLines().isEmpty()) << home.logLines().join('\n').toStdString();

    // The new history file carries schema version 2: version 1 does not open it.
    manager.resetForTesting();
    // The history is closed before these opens. The file just made fails to open as schema version
    // 1 and opens as version 2.
    platform::store::StoreError error;
    EXPECT_FALSE(QRVDatabaseManager::openDatabase(QRVDatabaseManager::userHistoryDatabasePath(), 1, false,
                                                  DataTestBundle::kKey, false, QRVStoredClasses::allSchemas(),
                                                  &error));
    EXPECT_TRUE(QRVDatabaseManager::openDatabase(QRVDatabaseManager::userHistoryDatabasePath(), 2, false,
                                                 DataTestBundle::kKey, false,
                                                 QRVStoredClasses::allSchemas()));
}

// The content locations are read before any launch and must point at the bundle's files.
TEST(DatabaseSetUp, LocationsPointIntoTheBundleAndAMissingFileIsLoggedOnce) {
    TestHome home;
    DataTestBundle bundle;
    EXPECT_EQ(QRVDatabaseManager::questionDatabaseURL(), bundle.contentPath("QRVQuestion600"));
    EXPECT_EQ(QRVDatabaseManager::examDatabaseURL(), bundle.contentPath("QRVExam600"));
    EXPECT_EQ(QRVDatabaseManager::signDatabaseURL(), bundle.contentPath("QRVSign"));
    EXPECT_EQ(QRVDatabaseManager::lawDatabaseURL(), bundle.contentPath("QRVLaw"));
    EXPECT_EQ(QRVDatabaseManager::tipTheoryDatabaseURL(), bundle.contentPath("QRVTipTheory"));
    EXPECT_EQ(QRVDatabaseManager::questionSignReferenceDatabaseURL(),
              bundle.contentPath("QRVQuestionSignReference"));
    EXPECT_EQ(QRVDatabaseManager::administrativeDivisionDatabaseURL(),
              bundle.contentPath("QRVAdministrativeDivision"));

    // With QRVTip removed, its location is absent. Launch then leaves only realmTip closed, keeps
    // realmTipTheory open, and logs a single line naming the missing file.
    ASSERT_TRUE(QFile::remove(bundle.contentPath("QRVTip")));
    EXPECT_EQ(QRVDatabaseManager::tipDatabaseURL(), std::nullopt);
    bundle.launch(1);
    EXPECT_FALSE(QRVDatabaseManager::shared().realmTip);
    EXPECT_TRUE(QRVDatabaseManager::shared().realmTipTheory);
    ASSERT_EQ(home.logLines().size(), 1);
    EXPECT_TRUE(home.logLines().first().contains("QRVTip.realm"));
}

// Sessions 5, 10 and 15 compact the history; sessions 1, 4 and 6 leave it alone.
TEST(DatabaseSetUp, CompactsTheHistoryFileOnEveryFifthSessionOnly) {
    const struct {
        qint64 session;
        bool compacts;
    } cases[] = {{1, false}, {4, false}, {5, true}, {6, false}, {10, true}, {15, true}};
    // Each session runs with its own home and bundle, so every case starts from an identical
    // swollen file.
    for (const auto& c : cases) {
        TestHome home;
        DataTestBundle bundle;
        // A file grown by many records and then emptied keeps its size until it is compacted.
        bundle.writeHistoryFile([](platform::store::WriteTransaction& tx) {
            QRVQuestionHistory record;
            // 2000 records of 64 answers each grow the file. Removing them all in a second write
            // empties it without shrinking it.
            record.lastAnswers = QList<qint64>(64, 3);
            for (int i = 0; i < 2000; ++i) {
                record.objectID = QString::number(i);
                addObject(tx, record);
            }
        });
        // The ASSERT inside the lambda returns only from the lambda.
        bundle.writeHistoryFile([](platform::store::WriteTransaction& tx) { ASSERT_TRUE(tx.removeAll()); });
        const qint64 before = QFileInfo(QRVDatabaseManager::userHistoryDatabasePath()).size();

        bundle.launch(c.session);
        ASSERT_TRUE(QRVDatabaseManager::shared()._realmLicensePracticeHistory600) << c.session;
        // The handle is closed before the size is read, so any compaction has finished. A
        // compacted file must be under half its old size, and an uncompacted one exactly the same
        // size.
        QRVDatabaseManager::shared().resetForTesting();
        const qint64 after = QFileInfo(QRVDatabaseManager::userHistoryDatabasePath()).size();
        if (c.compacts)
            EXPECT_LT(after, before / 2) << "session " << c.session;
        else
            EXPECT_EQ(after, before) << "session " << c.session;
    }
}

// Only the question file is under the other key. Its handle alone stays closed, exam and history
// still open, and the one log line names the file's path but not the key.
TEST(DatabaseSetUp, ContentFileWithAnotherKeyStaysClosedAndItsQueriesAnswerNothing) {
    TestHome home;
    DataTestBundle bundle;
    bundle.writeContent(
        "QRVQuestion600",
        [](platform::store::WriteTransaction& tx) { addObject(tx, makeQuestion(19, 1, true)); }, kOtherKey);
    bundle.launch(1);
    QRVDatabaseManager& m = QRVDatabaseManager::shared();

    EXPECT_FALSE(m._realmQuestion600);
    EXPECT_TRUE(m._realmExam600);
    EXPECT_TRUE(m._realmLicensePracticeHistory600);
    ASSERT_EQ(home.logLines().size(), 1);
    EXPECT_TRUE(home.logLines().first().contains(bundle.contentPath("QRVQuestion600")));
    EXPECT_FALSE(logMentions(home, DataTestBundle::kKey));

    // Question queries with an optional answer give nullopt, while the critical list is present
    // but empty. mostFailedQuestionIDs still yields 50 IDs without the question file.
    const QRVLicenseType a1 = QRVLicenseType::motoA1;
    EXPECT_FALSE(m.question(19, a1));
    EXPECT_EQ(m.questions(a1, std::nullopt), std::nullopt);
    EXPECT_EQ(m.questions(QList<qint64>{19}), std::nullopt);
    EXPECT_EQ(m.questions({QRVQuestionType::khaiNiemQuyTac}, std::nullopt, a1), std::nullopt);
    EXPECT_EQ(m.notLearnedQuestions(a1, std::nullopt), std::nullopt);
    ASSERT_TRUE(m.criticalQuestions(a1));
    EXPECT_TRUE(m.criticalQuestions(a1)->empty());
    EXPECT_TRUE(m.bookmarkedQuestions(a1).empty());
    EXPECT_EQ(m.mostFailedQuestionIDs(a1).size(), 50);
    QRVExam randomExam;
    randomExam.licenseType = a1.rawValue();
    randomExam.isRandomExam = true;
    EXPECT_EQ(m.randomExamQuestions(randomExam), std::nullopt);
}

// A history that reads but is of a schema this version does not know is left for the version that wrote it
// (one that does not read under the key is kept aside and replaced: HistoryFailures).
TEST(DatabaseSetUp, UnusableHistoryFileIsLoggedAndLeftAsItIs) {
    // A single case: the right key but schema version 3.
    const struct {
        QByteArray key;
        quint64 version;
        const char* what;
    } cases[] = {{DataTestBundle::kKey, 3, "another schema version"}};
    for (const auto& c : cases) {
        TestHome home;
        DataTestBundle bundle;
        bundle.writeHistoryFile(
            [](platform::store::WriteTransaction& tx) {
                QRVQuestionBookmark mark;
                mark.objectID = "kept";
                mark.licenseType = 1;
                mark.questionID = 19;
                addObject(tx, mark);
            },
            c.key, c.version);
        const QString path = QRVDatabaseManager::userHistoryDatabasePath();
        const QByteArray original = fileBytes(path);
        QRVDatabaseManager& m = QRVDatabaseManager::shared();
        // The practice state is set before launch, to show that an unusable history does not touch
        // it.
        m.setPracticeLastState("back600_L1", 3);

        // The history handle stays closed, the content files still open, and exactly one log line
        // names the history path.
        bundle.launch(1);
        EXPECT_FALSE(m._realmLicensePracticeHistory600) << c.what;
        EXPECT_TRUE(m._realmQuestion600) << c.what;
        ASSERT_EQ(home.logLines().size(), 1) << c.what;
        EXPECT_TRUE(home.logLines().first().contains(path)) << c.what;
        EXPECT_FALSE(logMentions(home, DataTestBundle::kKey));

        // With no history handle, every write is dropped, and every read answers nothing, false or
        // zero.
        const QRVQuestion q = makeQuestion(19, 1, true);
        const QRVLicenseType a1 = QRVLicenseType::motoA1;
        m.recordAnswer(a1, &q, true, QList<qint64>{2});
        EXPECT_FALSE(m.questionHistory(a1, 19));
        EXPECT_EQ(m.learnedQuestionHistories(a1, std::nullopt), std::nullopt);
        EXPECT_EQ(m.wrongQuestionIDs(a1, std::nullopt), std::nullopt);
        EXPECT_EQ(m.wrongQuestionCount(a1, std::nullopt), 0);
        EXPECT_FALSE(m.isBookmarked(a1, &q));
        EXPECT_EQ(m.bookmarks(a1), std::nullopt);
        EXPECT_FALSE(m.addBookmark(a1, &q));
        EXPECT_FALSE(m.removeBookmark(a1, &q));
        QRVExam exam;
        exam.licenseType = 1;
        exam.examID = 1;
        m.saveExamResult(QRVExamResultRealm::make(1, 1, true, 25, 0, 0, 0, QVariantMap{}));
        EXPECT_FALSE(m.examResult(&exam));
        EXPECT_EQ(m.examResultCount(a1, false), 0);
        // clearAllHistory fails, and the practice state from before launch is still 3.
        EXPECT_FALSE(m.clearAllHistory());
        EXPECT_EQ(m.practiceLastState(QRVQuestionBank::bank600, a1, std::nullopt), 3)
            << "reset without a delete";

        m.resetForTesting();
        // Identical bytes after closing show that the file was neither rewritten nor replaced.
        EXPECT_EQ(fileBytes(path), original) << c.what;
    }
}

// A missing file, broken JSON, no key, a non-text key or a key of the wrong length each leave all
// nine handles absent. Each logs once and creates no history file.
TEST(DatabaseSetUp, UnusableConfigurationLeavesEveryHandleAbsent) {
    const struct {
        std::optional<QByteArray> configuration; // none: no file at all
        const char* what;
    } cases[] = {
        {std::nullopt, "missing"},
        {QByteArray("{\"databaseKey\": "), "not JSON"},
        {QByteArray("{\"otherKey\": \"x\"}"), "no key"},
        {QByteArray("{\"databaseKey\": 12}"), "key not a text"},
        {QByteArray("{\"databaseKey\": \"short\"}"), "key of the wrong length"},
    };
    for (const auto& c : cases) {
        TestHome home;
        DataTestBundle bundle;
        if (c.configuration)
            bundle.writeConfiguration(*c.configuration);
        else
            ASSERT_TRUE(QFile::remove(QDir(bundle.path()).filePath("AppConfiguration.json")));
        bundle.launch(1);
        for (const auto* handle : allHandles(QRVDatabaseManager::shared()))
            EXPECT_FALSE(*handle) << c.what;
        EXPECT_EQ(home.logLines().size(), 1) << c.what;
        EXPECT_FALSE(QFileInfo::exists(QRVDatabaseManager::userHistoryDatabasePath())) << c.what;
    }
}

TEST(DatabaseSetUp, ClearAllEmptiesTheHistoryAndKeepsTheOtherSettings) {
    TestHome home;
    DataTestBundle bundle;
    bundle.writeContent("QRVQuestion600", [](platform::store::WriteTransaction& tx) {
        addObject(tx, makeQuestion(19, 1, true));
    });
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
    // The licence is stored as raw value 6, which is read back as otoB2 further down.
    m.setConfiguration(
        QRVConfiguration(qlonglong(6), QRVConfiguration::ConfigurationType::licenseIsLearning));
    QRVConfigurationManager::setExamCountPassed(2);
    QRVConfigurationManager::setExamCountFailed(1);
    platform::UserDefaults::standard().setValue("kQRVExamHistoryData", QString(R"({"1":2})"));
    bundle.launch(3);

    const auto q = m.question(19, std::nullopt);
    ASSERT_TRUE(q);
    const QRVLicenseType b2 = QRVLicenseType::otoB2;
    m.recordAnswer(b2, q.get(), false, QList<qint64>{1});
    ASSERT_TRUE(m.addBookmark(b2, q.get()));
    // The exam result is saved under the same licence value 6.
    m.saveExamResult(QRVExamResultRealm::make(6, 1, false, 20, 15, 0, 1, QVariantMap{}));
    m.setPracticeLastState("back600_L6", 4);

    // Clearing empties the three history classes and resets the exam-history and practice-state
    // settings to "{}".
    ASSERT_TRUE(m.clearAllHistory());
    const auto& history = *m._realmLicensePracticeHistory600;
    EXPECT_EQ(history.count(QRVQuestionHistory::storedClass().className()), 0);
    EXPECT_EQ(history.count(QRVQuestionBookmark::storedClass().className()), 0);
    EXPECT_EQ(history.count(QRVExamResultRealm::storedClass().className()), 0);
    EXPECT_EQ(platform::UserDefaults::standard().value("kQRVExamHistoryData"), QVariant(QString("{}")));
    EXPECT_EQ(platform::UserDefaults::standard().value("kQRVPracticeModeLastState"), QVariant(QString("{}")));

    // After the reset, the licence, session count and exam counters set before launch must survive
    // the clear.
    m.resetForTesting(); // what the next launch sees
    EXPECT_EQ(QRVConfigurationManager::licenseIsLearning(), b2);
    EXPECT_EQ(QRVConfigurationManager::sessionCounting(), 3);
    EXPECT_EQ(QRVConfigurationManager::examCountPassed(), 2);
    EXPECT_EQ(QRVConfigurationManager::examCountFailed(), 1);
    bundle.launch(4);
    // The question written into the content file is still there, but its answer history is gone.
    EXPECT_TRUE(m.question(19, std::nullopt)) << "content files are never written";
    EXPECT_FALSE(m.questionHistory(b2, 19));
}

// The bundle the build makes, opened with the shipped configuration.
TEST(DatabaseSetUp, ShippedBundleOpensWithTheShippedKey) {
    // Uses the platform's built bundle rather than a DataTestBundle, and skips if any of its nine
    // files is missing.
    const QString bundle = platform::folders::bundle();
    for (const char* name : {"AppConfiguration.json", "QRVQuestion600.realm", "QRVExam600.realm",
                             "QRVSign.realm", "QRVQuestionSignReference.realm", "QRVTip.realm",
                             "QRVTipTheory.realm", "QRVLaw.realm", "QRVAdministrativeDivision.realm"}) {
        if (!QFileInfo::exists(QDir(bundle).filePath(name)))
            GTEST_SKIP() << "the built bundle has no " << name << " yet";
    }
    // The home is made after the skip check, and the manager is reset and set up by hand as launch
    // would do.
    TestHome home;
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
    m.resetForTesting();
    QRVConfigurationManager::setSessionCounting(1);
    m.prepareDatabaseDirectories();
    m.setUpDatabases();
    for (const auto* handle : allHandles(m))
        EXPECT_TRUE(*handle);
    EXPECT_TRUE(home.logLines().isEmpty()) << home.logLines().join('\n').toStdString();

    // The shipped questions fill a random exam of every class.
    for (QRVLicenseType license : QRVLicenseType::allCases()) {
        // Each licence's random exam must be filled to exactly its examQuestionCount from the
        // shipped questions.
        QRVExam exam;
        exam.licenseType = license.rawValue();
        exam.isRandomExam = true;
        const auto questions = m.randomExamQuestions(exam);
        ASSERT_TRUE(questions) << license.shortName().toStdString();
        EXPECT_EQ(int(questions->size()), license.examQuestionCount()) << license.shortName().toStdString();
    }
    // Closes the handles again so later tests start from a reset manager.
    m.resetForTesting();
}

} // namespace
