// The history when it cannot be used: the manager keeps the first cause for the learner's notice, logs the
// real one, leaves the files as they are, and never counts an answer it did not commit.
#include "DataTestBundle.h"

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionBookmark.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/Sql/SqliteStatement.h"
#include "support/FullDisk.h"
#include "support/ReadOnlyPath.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Cause = platform::store::StoreError::Cause;

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool fillDiskUnderLog() {
    return fullDiskFor(QRVDatabaseManager::userHistoryDatabasePath() + "-wal");
}

class HistoryFailures : public ::testing::Test {
protected:
    void SetUp() override {
        bundle.writeContent("QRVQuestion600", [](platform::store::WriteTransaction& tx) {
            for (qint64 id : {1, 2, 3})
                addObject(tx, makeQuestion(id, 1, true, true, true, true));
        });
    }
    // An earlier session's history holding one answer to question 1.
    void writeEarlierHistory() {
        launch();
        ASSERT_TRUE(answer(1));
        m.resetForTesting();
    }
    void launch(qint64 session = 1) {
        m.historyProblemHandler = [this] { ++problemsHanded; };
        bundle.launch(session);
    }
    bool answer(qint64 questionID) {
        const auto q = m.question(questionID, std::nullopt);
        return q && m.recordAnswer(QRVLicenseType::motoA1, q.get(), false, QList<qint64>{1});
    }
    QString log() const { return home.logLines().join('\n'); }

    TestHome home;
    DataTestBundle bundle;
    QRVDatabaseManager& m = QRVDatabaseManager::shared();
    int problemsHanded = 0;
};

} // namespace

TEST_F(HistoryFailures, AHistoryThatDoesNotOpenIsToldOnceAndLeftAsItIs) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ReadOnlyPath>()> arrange;
        Cause cause;
    };
    const std::vector<Case> cases = {
        {"folder that cannot be written",
         [&] {
             writeEarlierHistory();
             return std::make_unique<ReadOnlyPath>(QFileInfo(path).absolutePath());
         },
         Cause::NotWritable},
        {"folder in the history's place",
         [&] {
             EXPECT_TRUE(QDir().mkpath(path));
             return nullptr;
         },
         Cause::MissingFile},
        {"home that cannot be used",
         [&] {
             // The home is a file: no folder can be made in it.
             EXPECT_TRUE(writeFile(home.filePath("home-file"), "not a folder"));
             qputenv("TARVELA_HOME", home.filePath("home-file").toUtf8());
             return nullptr;
         },
         Cause::MissingFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.resetForTesting();
        problemsHanded = 0;
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        const std::unique_ptr<ReadOnlyPath> readOnly = c.arrange();
        if (readOnly && !readOnly->isActive()) {
            std::cout << "Cannot be made here, skipped: " << c.name << '\n';
            continue;
        }
        const QByteArray before = fileBytes(path);
        const int logLinesBefore = int(home.logLines().size());
        launch();

        EXPECT_FALSE(m._realmLicensePracticeHistory600);
        ASSERT_TRUE(m.historyProblem());
        EXPECT_EQ(m.historyProblem()->cause, c.cause) << m.historyProblem()->message.toStdString();
        EXPECT_EQ(problemsHanded, 1);
        EXPECT_FALSE(answer(2));
        EXPECT_EQ(problemsHanded, 1);
        EXPECT_EQ(fileBytes(path), before);
        const QString lines = home.logLines().mid(logLinesBefore).join('\n');
        EXPECT_TRUE(lines.contains(m.historyProblem()->message)) << lines.toStdString();
        qputenv("TARVELA_HOME", home.path().toUtf8());
    }
}

TEST_F(HistoryFailures, AnswersThatCannotBeWrittenAreLoggedToldAndNotCounted) {
    writeEarlierHistory();
    if (!fillDiskUnderLog())
        GTEST_SKIP() << "no writable /dev/full";
    launch();
    ASSERT_TRUE(m._realmLicensePracticeHistory600);
    EXPECT_FALSE(m.historyProblem());

    EXPECT_FALSE(answer(1));
    EXPECT_FALSE(answer(2));
    ASSERT_TRUE(m.historyProblem());
    EXPECT_EQ(m.historyProblem()->cause, Cause::DiskFull);
    EXPECT_EQ(problemsHanded, 1); // told once
    EXPECT_TRUE(log().contains("the disk is full")) << log().toStdString();
    EXPECT_TRUE(log().contains("the answer to question 2 was not recorded")) << log().toStdString();
    // Answers written together (a graded exam) fail together, and are named.
    EXPECT_FALSE(m.recordAnswersTogether([&] {
        EXPECT_TRUE(answer(1));
        EXPECT_TRUE(answer(3));
    }));
    EXPECT_TRUE(log().contains("the answers to questions 1, 3 was not recorded")) << log().toStdString();
    EXPECT_EQ(problemsHanded, 1);

    // Nothing of those answers reached the file.
    m.resetForTesting();
    QFile::remove(QRVDatabaseManager::userHistoryDatabasePath() + "-wal");
    launch();
    ASSERT_TRUE(m._realmLicensePracticeHistory600);
    EXPECT_EQ(m.questionHistory(QRVLicenseType::motoA1, 1)->learnedCount, 1);
    EXPECT_FALSE(m.questionHistory(QRVLicenseType::motoA1, 2));
    EXPECT_FALSE(m.questionHistory(QRVLicenseType::motoA1, 3));
    EXPECT_TRUE(answer(2));
}

// A session that ended without closing the history leaves its answers in the log beside it; one that closed it
// leaves the file alone. With the disk full and no temporary folder to use at the next launch, everything
// kept reads, even where there is no room for the log's index: the answers, the bookmark and the result. The
// learner is told once that the disk is full, nothing is written while it is, the log stays beside the
// history, and once there is room answers are recorded again, in the session and after it, losing nothing.
TEST_F(HistoryFailures, WhatIsKeptReadsOnAFullDiskAndAnswersAreRecordedOnceThereIsRoom) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    const QString folder = QFileInfo(path).absolutePath();
    SmallDisk disk(folder, "2m");
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const QRVLicenseType a1 = QRVLicenseType::motoA1;
    launch();
    for (qint64 id : {1, 2, 3})
        ASSERT_TRUE(answer(id));
    ASSERT_TRUE(m.addBookmark(a1, m.question(2, std::nullopt).get()));
    ASSERT_TRUE(m.saveExamResult(QRVExamResultRealm::make(a1.rawValue(), 1, true, 25, 0, 0, 0, QVariantMap{})));
    // The files as a crash leaves them, and as closing leaves them.
    const QByteArray crashedFile = fileBytes(path);
    const QByteArray log = fileBytes(path + "-wal");
    const QByteArray index = fileBytes(path + "-shm");
    ASSERT_GT(log.size(), 32);
    m.resetForTesting();
    ASSERT_FALSE(QFileInfo::exists(path + "-wal"));
    const QByteArray closedFile = fileBytes(path);
    const QString notAFolder = home.filePath("not-a-folder");
    ASSERT_TRUE(writeFile(notAFolder, "a file"));
    const QByteArray temporaryFolder = qgetenv("TMPDIR");

    struct Row {
        const char* name;
        QByteArray file;
        std::optional<QByteArray> log;
        std::optional<QByteArray> index;
    };
    const std::vector<Row> rows = {{"a crash's log with its index beside it", crashedFile, log, index},
                                   {"a crash's log, no room for its index", crashedFile, log, std::nullopt},
                                   {"a closed history, no room for the log's index", closedFile, std::nullopt,
                                    std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m.resetForTesting();
        problemsHanded = 0;
        disk.free();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(name));
        ASSERT_TRUE(writeFile(path, row.file));
        if (row.log) {
            ASSERT_TRUE(writeFile(path + "-wal", *row.log));
        }
        if (row.index) {
            ASSERT_TRUE(writeFile(path + "-shm", *row.index));
        }
        disk.fill();
        qputenv("TMPDIR", notAFolder.toUtf8());
        launch();
        qputenv("TMPDIR", temporaryFolder);
        ASSERT_TRUE(m._realmLicensePracticeHistory600);
        ASSERT_TRUE(m.learnedQuestionHistories(a1, std::nullopt));
        EXPECT_EQ(m.learnedQuestionHistories(a1, std::nullopt)->size(), 3u);
        ASSERT_TRUE(m.bookmarks(a1));
        EXPECT_EQ(m.bookmarks(a1)->size(), 1u);
        EXPECT_EQ(m.examResultCount(a1, false), 1);
        // Where there was no room for the index, the disk is known to be full from the start.
        EXPECT_EQ(problemsHanded, row.index ? 0 : 1);
        EXPECT_FALSE(answer(1));
        ASSERT_TRUE(m.historyProblem());
        EXPECT_EQ(m.historyProblem()->cause, Cause::DiskFull) << m.historyProblem()->message.toStdString();
        EXPECT_EQ(problemsHanded, 1);
        EXPECT_TRUE(QDir(folder).entryList({"*.set-aside-*"}, QDir::Files).isEmpty());
        if (row.log) {
            EXPECT_EQ(fileBytes(path + "-wal").left(row.log->size()), *row.log);
        }

        disk.free();
        EXPECT_TRUE(answer(3));
        m.resetForTesting();
        launch();
        ASSERT_TRUE(m._realmLicensePracticeHistory600);
        EXPECT_FALSE(m.historyProblem());
        for (qint64 id : {1, 2, 3}) {
            ASSERT_TRUE(m.questionHistory(a1, id)) << id;
            EXPECT_EQ(m.questionHistory(a1, id)->learnedCount, id == 3 ? 2 : 1) << id;
        }
        EXPECT_EQ(m.bookmarks(a1)->size(), 1u);
        EXPECT_EQ(m.examResultCount(a1, false), 1);
        EXPECT_TRUE(QDir(folder).entryList({"*.set-aside-*"}, QDir::Files).isEmpty());
    }
}

// Every fifth session compacts the history; a compaction that fails leaves it open for the session.
TEST_F(HistoryFailures, AFailedCompactionKeepsTheHistoryOpen) {
    writeEarlierHistory();
    if (!fillDiskUnderLog())
        GTEST_SKIP() << "no writable /dev/full";
    launch(5);
    ASSERT_TRUE(m._realmLicensePracticeHistory600);
    EXPECT_EQ(m.questionHistory(QRVLicenseType::motoA1, 1)->learnedCount, 1);
    EXPECT_TRUE(log().contains("compaction failed")) << log().toStdString();
}

// A first launch that ends at any moment while it makes the history (the file made, its tables not yet
// committed to the log, or committed) leaves a home whose next launch opens all nine files and records
// answers. What a log that never committed held is kept aside.
TEST_F(HistoryFailures, AFirstLaunchEndedWhileMakingTheHistoryLeavesAUsableHome) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    launch();
    ASSERT_TRUE(m._realmLicensePracticeHistory600);
    // The files as they are once the tables are committed to the log, the history still open.
    const QByteArray file = fileBytes(path);
    const QByteArray log = fileBytes(path + "-wal");
    const QByteArray index = fileBytes(path + "-shm");
    m.resetForTesting();
    ASSERT_GT(log.size(), 32);

    struct Moment {
        QString name;
        QByteArray file;
        std::optional<QByteArray> log;
    };
    std::vector<Moment> moments = {{"nothing written yet", {}, std::nullopt},
                                   {"no log yet", file, std::nullopt},
                                   {"an empty log", file, QByteArray()}};
    // The log's header alone, its first page torn and whole, pages written throughout, the last page torn,
    // all but the page that commits, and the commit.
    constexpr qint64 kFrame = 24 + 4096;
    const qint64 frames = (log.size() - 32) / kFrame;
    ASSERT_EQ(32 + frames * kFrame, log.size());
    for (const qint64 cut :
         {qint64(32), 32 + kFrame / 2, 32 + kFrame, 32 + frames / 4 * kFrame, 32 + frames / 2 * kFrame,
          32 + 3 * frames / 4 * kFrame, log.size() - kFrame / 2, log.size() - kFrame, log.size()})
        moments.push_back(
            {QStringLiteral("log cut at %1 of %2 bytes").arg(cut).arg(log.size()), file, log.left(cut)});
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name.toStdString());
        m.resetForTesting();
        problemsHanded = 0;
        QDir folder(QFileInfo(path).absolutePath());
        folder.removeRecursively();
        ASSERT_TRUE(writeFile(path, moment.file));
        if (moment.log) {
            ASSERT_TRUE(writeFile(path + "-wal", *moment.log));
            ASSERT_TRUE(writeFile(path + "-shm", index));
        }
        launch();
        EXPECT_TRUE(m.contentFailures().empty());
        for (const auto* db :
             {&m._realmQuestion600, &m._realmExam600, &m.realmSign, &m.realmQuestionSign, &m.realmTip,
              &m.realmTipTheory, &m.realmLaw, &m.realmAdminDivision, &m._realmLicensePracticeHistory600})
            EXPECT_TRUE(*db);
        EXPECT_FALSE(m.historyProblem()) << m.historyProblem()->message.toStdString();
        EXPECT_TRUE(answer(1));

        const QStringList aside = folder.entryList({"*.set-aside-*"}, QDir::Files);
        const bool uncommittedPages =
            moment.log && moment.log->size() > 32 && moment.log->size() < log.size();
        EXPECT_EQ(aside.size(), uncommittedPages ? 1 : 0) << aside.join(", ").toStdString();
        if (uncommittedPages && !aside.isEmpty()) {
            EXPECT_EQ(fileBytes(folder.filePath(aside.front())), *moment.log);
        }

        m.resetForTesting();
        launch();
        ASSERT_TRUE(m.questionHistory(QRVLicenseType::motoA1, 1));
        EXPECT_EQ(m.questionHistory(QRVLicenseType::motoA1, 1)->learnedCount, 1);
    }
}

namespace {

// The first page of a table or index of the history (a table of three rows is one page).
qint64 rootPage(const QString& history, const QString& name) {
    auto db = QKDatabaseManager::openDatabase(history, 2, true, DataTestBundle::kKey, false,
                                              QRVStoredClasses::allSchemas());
    if (!db)
        return 0;
    platform::sql::SqliteStatement root(static_cast<sqlite3*>(db->nativeHandle()),
                                        "SELECT rootpage FROM sqlite_master WHERE name = ?");
    root.bind(1, name);
    return root.step() ? root.integer(0) : 0;
}

// The page of the history that holds the answers.
qint64 answersPage(const QString& history) {
    return rootPage(history, QRVQuestionHistory::storedClass().className());
}

// What the replacement told of the answers.
const platform::store::Salvaged* answersTold(const QRVDatabaseManager::HistoryRecovery& recovery) {
    for (const platform::store::Salvaged& c : recovery.classes) {
        if (c.className == QRVQuestionHistory::storedClass().className())
            return &c;
    }
    return nullptr;
}

// Whether the list of the file's tables reads (without it nothing does).
bool tablesRead(const QString& folder, const QByteArray& bytes) {
    const QString path = folder + "/tables-check";
    if (!writeFile(path, bytes))
        return false;
    platform::store::OpenOptions options;
    options.path = path;
    options.key = DataTestBundle::kKey;
    options.schemaVersion = 2;
    const bool read = bool(platform::store::Database::open(options));
    QFile::remove(path);
    return read;
}

} // namespace

// A history with a damaged page, or a page that went back to an earlier state, or one that does not read at
// all, is never written: it is kept beside it exactly as it is, a new history holds every answer that still
// reads, the learner is told at this launch only, and later answers are saved.
TEST_F(HistoryFailures, ADamagedHistoryIsKeptAsideAndANewOneHoldsWhatStillReads) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    const QDir folder(QFileInfo(path).absolutePath());
    writeEarlierHistory();
    const QByteArray earlier = fileBytes(path);
    launch();
    for (qint64 id : {2, 3})
        ASSERT_TRUE(answer(id));
    m.resetForTesting();
    const QByteArray whole = fileBytes(path);
    constexpr qint64 kPage = 4096;
    ASSERT_EQ(whole.size() % kPage, 0);
    const qint64 answers = answersPage(path);
    ASSERT_GT(answers, 2);

    struct Damage {
        QString name;
        QByteArray bytes;
        QList<qint64> kept; // the questions whose answers still read
        // Nothing of the file reads under the key: it is told so, not as a history restored.
        bool nothingRead = false;
        // The answers told lost (absent: a part could not be read, how much is not known); asserted where set.
        std::optional<std::optional<qint64>> lost = std::nullopt;
    };
    const QList<qint64> all = {1, 2, 3};
    std::vector<Damage> damages;
    for (qint64 page = 0; page < whole.size() / kPage; ++page) {
        QByteArray flipped = whole;
        flipped[page * kPage + 1500] = char(flipped[page * kPage + 1500] ^ 0x21);
        const bool tables = tablesRead(home.path(), flipped);
        damages.push_back({QStringLiteral("a byte flipped in page %1").arg(page + 1), flipped,
                           page + 1 == answers || !tables ? QList<qint64>{} : all, !tables});
        // Page 2 holds the count of commits alone: nothing tells its earlier state from its later one.
        if (page != 1 && page * kPage < earlier.size() &&
            earlier.mid(page * kPage, kPage) != whole.mid(page * kPage, kPage)) {
            QByteArray rolledBack = whole;
            rolledBack.replace(page * kPage, kPage, earlier.mid(page * kPage, kPage));
            // The answers' page as it was holds the first answer alone, while the indexes know all three;
            // an index as it was knows fewer answers than the table holds, and which of the two is right
            // cannot be told.
            damages.push_back({QStringLiteral("page %1 as it was before").arg(page + 1), rolledBack,
                               page + 1 == answers ? QList<qint64>{1} : all, false,
                               page + 1 == answers ? std::optional<qint64>(2) : std::nullopt});
        }
    }
    QByteArray noise(8192, '\0');
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    damages.push_back({"random bytes", noise, {}, true, std::optional<qint64>()});
    const QByteArray half = whole.left(whole.size() / 2);
    const bool halfTables = tablesRead(home.path(), half);
    damages.push_back({"the second half cut off", half,
                       answers * kPage <= half.size() && halfTables ? all : QList<qint64>{}, !halfTables});
    QByteArray otherKey;
    {
        m.resetForTesting();
        QFile::remove(path);
        bundle.writeHistoryFile([](platform::store::WriteTransaction&) {}, QByteArray(64, 'k'));
        otherKey = fileBytes(path);
    }
    damages.push_back({"another key", otherKey, {}, true, std::optional<qint64>()});

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name.toStdString());
        m.resetForTesting();
        problemsHanded = 0;
        QDir(folder).removeRecursively();
        ASSERT_TRUE(writeFile(path, damage.bytes));
        launch();
        ASSERT_TRUE(m._realmLicensePracticeHistory600);
        EXPECT_FALSE(m.historyProblem()) << m.historyProblem()->message.toStdString();
        EXPECT_EQ(problemsHanded, 0);
        ASSERT_TRUE(m.historyRecovery());
        // The file, and the log files the failed open left beside it.
        const QStringList aside = folder.entryList({"*.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.filter(QRegularExpression("-(wal|shm)$")).size(), aside.size() - 1)
            << aside.join(", ").toStdString();
        const QString damagedFile = m.historyRecovery()->damagedFile;
        EXPECT_TRUE(aside.contains(QFileInfo(damagedFile).fileName())) << damagedFile.toStdString();
        EXPECT_EQ(fileBytes(damagedFile), damage.bytes);
        for (qint64 id : all)
            EXPECT_EQ(bool(m.questionHistory(QRVLicenseType::motoA1, id)), damage.kept.contains(id)) << id;
        const auto& classes = m.historyRecovery()->classes;
        const auto answersRead = std::find_if(classes.begin(), classes.end(), [](const auto& c) {
            return c.className == QRVQuestionHistory::storedClass().className();
        });
        ASSERT_NE(answersRead, classes.end());
        EXPECT_EQ(answersRead->kept, damage.kept.size());
        EXPECT_EQ(m.historyRecovery()->nothingRead, damage.nothingRead);
        if (damage.lost) {
            EXPECT_EQ(answersRead->lost, *damage.lost);
        }
        // Nothing that was never read is told "none lost".
        if (answersRead->lost == 0) {
            EXPECT_EQ(answersRead->kept, all.size());
        }
        EXPECT_EQ(folder.entryList({"*.recovering*", "*.replacing*"}, QDir::Files), QStringList());

        ASSERT_TRUE(answer(2));
        m.historyRecoverySeen();
        m.resetForTesting();
        launch();
        EXPECT_FALSE(m.historyRecovery());
        EXPECT_FALSE(m.historyProblem());
        ASSERT_TRUE(m.questionHistory(QRVLicenseType::motoA1, 2));
        EXPECT_EQ(m.questionHistory(QRVLicenseType::motoA1, 2)->learnedCount, damage.kept.contains(2) ? 2 : 1);
        EXPECT_EQ(folder.entryList({"*.damaged-*"}, QDir::Files), aside);
    }
}

// The repair of a damaged history stopped at any of its steps, as a kill would: the next launch finishes it,
// the answers committed to the log (not yet in the file) are in the new history, the damaged file and its log
// are kept together byte for byte, and the learner is told from the launch that finished it until it is seen.
TEST_F(HistoryFailures, ARepairStoppedAtAnyStepIsFinishedByTheNextLaunch) {
    using Step = platform::store::ReplacementStep;
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    const QDir folder(QFileInfo(path).absolutePath());
    writeEarlierHistory();
    // Answers 2 and 3 committed to the log only; the files as a kill leaves them.
    launch();
    for (qint64 id : {2, 3})
        ASSERT_TRUE(answer(id));
    QByteArray file = fileBytes(path);
    const QByteArray log = fileBytes(path + "-wal");
    const QByteArray index = fileBytes(path + "-shm");
    m.resetForTesting();
    ASSERT_GT(log.size(), 32);
    // A page that the log does not hold goes bad: the bookmarks' (no bookmark was ever made).
    const qint64 bookmarks = rootPage(path, QRVQuestionBookmark::storedClass().className());
    ASSERT_GT(bookmarks, 1);
    file[(bookmarks - 1) * 4096 + 1500] = char(file[(bookmarks - 1) * 4096 + 1500] ^ 0x21);

    const std::vector<std::optional<Step>> stops = {std::nullopt,      Step::Record,   Step::MoveLog,
                                                    Step::MoveLogIndex, Step::MoveFile, Step::PutInPlace,
                                                    Step::Forget};
    for (const std::optional<Step>& stop : stops) {
        SCOPED_TRACE(stop ? int(*stop) : -1);
        m.resetForTesting();
        QDir(folder).removeRecursively();
        ASSERT_TRUE(writeFile(path, file));
        ASSERT_TRUE(writeFile(path + "-wal", log));
        ASSERT_TRUE(writeFile(path + "-shm", index));

        platform::store::setReplacementStepHook([&stop](Step step) { return step == stop; });
        launch();
        platform::store::setReplacementStepHook({});
        // The launch that finished the repair tells it; once seen, the one after tells nothing.
        std::vector<bool> told{bool(m.historyRecovery())};
        if (stop) {
            m.resetForTesting();
            launch();
            told.push_back(bool(m.historyRecovery()));
        }
        ASSERT_TRUE(m._realmLicensePracticeHistory600);
        ASSERT_TRUE(m.historyRecovery());
        const QString damagedFile = m.historyRecovery()->damagedFile;
        const platform::store::Salvaged* answers = answersTold(*m.historyRecovery());
        ASSERT_TRUE(answers);
        EXPECT_EQ(answers->kept, 3);
        EXPECT_EQ(answers->lost, 0);
        for (qint64 id : {1, 2, 3}) {
            ASSERT_TRUE(m.questionHistory(QRVLicenseType::motoA1, id)) << id;
            EXPECT_EQ(m.questionHistory(QRVLicenseType::motoA1, id)->learnedCount, 1);
        }
        EXPECT_EQ(fileBytes(damagedFile), file);
        EXPECT_EQ(fileBytes(damagedFile + "-wal"), log);
        EXPECT_TRUE(QFileInfo::exists(damagedFile + "-shm"));
        const QStringList kept = {QFileInfo(damagedFile).fileName(), QFileInfo(damagedFile).fileName() + "-shm",
                                  QFileInfo(damagedFile).fileName() + "-wal"};
        const QStringList besides = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        EXPECT_EQ(besides.filter(QRegularExpression("\\.damaged-|\\.set-aside-|\\.recovering|\\.replacing")),
                  kept);

        m.historyRecoverySeen();
        m.resetForTesting();
        launch();
        told.push_back(bool(m.historyRecovery()));
        EXPECT_EQ(std::count(told.begin(), told.end(), true), 1);
        EXPECT_TRUE(m.historyRecovery() == std::nullopt);
        EXPECT_FALSE(m.historyProblem());
        ASSERT_TRUE(m.questionHistory(QRVLicenseType::motoA1, 3));
        // What was still to be told went when it was seen.
        QStringList afterSeen = besides;
        EXPECT_TRUE(afterSeen.removeOne(QFileInfo(path).fileName() + ".repaired"));
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), afterSeen);
    }
}

// A repair stopped once its new history was in place leaves its record beside it, and the person then removes
// the damaged copy kept aside: the next launch finishes the repair, opens the new history and tells what was
// kept and lost, from the record.
TEST_F(HistoryFailures, ARepairWhoseDamagedCopyWasRemovedIsFinishedAndTold) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    const QDir folder(QFileInfo(path).absolutePath());
    writeEarlierHistory();
    QByteArray bytes = fileBytes(path);
    const qint64 answers = answersPage(path);
    ASSERT_GT(answers, 1);
    bytes[(answers - 1) * 4096 + 1500] = char(bytes[(answers - 1) * 4096 + 1500] ^ 0x21);
    ASSERT_TRUE(writeFile(path, bytes));

    platform::store::setReplacementStepHook(
        [](platform::store::ReplacementStep step) { return step == platform::store::ReplacementStep::Forget; });
    launch();
    platform::store::setReplacementStepHook({});
    EXPECT_FALSE(m.historyRecovery());
    const QStringList damaged = folder.entryList({"*.damaged-*"}, QDir::Files);
    ASSERT_FALSE(damaged.isEmpty());
    for (const QString& name : damaged)
        ASSERT_TRUE(QFile::remove(folder.filePath(name)));

    m.resetForTesting();
    problemsHanded = 0;
    launch();
    ASSERT_TRUE(m._realmLicensePracticeHistory600);
    EXPECT_FALSE(m.historyProblem()) << m.historyProblem()->message.toStdString();
    EXPECT_EQ(problemsHanded, 0);
    ASSERT_TRUE(m.historyRecovery());
    const platform::store::Salvaged* told = answersTold(*m.historyRecovery());
    ASSERT_TRUE(told);
    EXPECT_EQ(told->kept, 0);
    EXPECT_EQ(told->lost, 1);
    EXPECT_TRUE(answer(2));
    EXPECT_EQ(folder.entryList({"*.replacing", "*.recovering"}, QDir::Files), QStringList());
}

// A launch repairs the history and ends before the first screen (nothing told); the new history is damaged in
// turn before the next launch, whose repair loses nothing. What the first repair lost is told all the same,
// never "nothing lost".
TEST_F(HistoryFailures, ASecondRepairBeforeTheFirstIsToldTellsWhatTheFirstLost) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    const auto flipByte = [&path](qint64 page) {
        QByteArray bytes = fileBytes(path);
        bytes[(page - 1) * 4096 + 1500] = char(bytes[(page - 1) * 4096 + 1500] ^ 0x21);
        return writeFile(path, bytes);
    };
    launch();
    for (qint64 id : {1, 2, 3})
        ASSERT_TRUE(answer(id));
    m.resetForTesting();
    const qint64 answers = answersPage(path);
    ASSERT_GT(answers, 1);
    ASSERT_TRUE(flipByte(answers));
    launch();
    ASSERT_TRUE(m.historyRecovery());
    ASSERT_TRUE(answersTold(*m.historyRecovery()));
    ASSERT_EQ(answersTold(*m.historyRecovery())->lost, 3);
    m.resetForTesting();

    // No bookmark was ever made: the damaged page of the bookmarks loses nothing.
    const qint64 bookmarks = rootPage(path, QRVQuestionBookmark::storedClass().className());
    ASSERT_GT(bookmarks, 1);
    ASSERT_TRUE(flipByte(bookmarks));
    launch();
    ASSERT_TRUE(m._realmLicensePracticeHistory600);
    ASSERT_TRUE(m.historyRecovery());
    // Told at this launch and, until it is seen, at the next.
    for (int launches = 0; launches < 2; ++launches) {
        SCOPED_TRACE(launches);
        ASSERT_TRUE(m.historyRecovery());
        const platform::store::Salvaged* told = answersTold(*m.historyRecovery());
        ASSERT_TRUE(told);
        EXPECT_EQ(told->kept, 0);
        EXPECT_EQ(told->lost, 3);
        m.resetForTesting();
        launch();
    }
}
