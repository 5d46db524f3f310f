// The learner is told, once a session and over the first screen after the splash, that the progress cannot be
// saved and why.
#include "AppTestSupport.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionHistory.h"
#include "Platform/Sql/SqliteStatement.h"
#include "Platform/UI/AlertController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"
#include "support/FullDisk.h"
#include "support/Screenshots.h"

#include <QFile>

#include <sqlite3.h>

namespace {

using Splash = QRVSplashScreenViewController;

class HistoryNoticeTest : public AppProcessTest {
protected:
    void SetUp() override {
        AppProcessTest::SetUp();
        storeLicense(QRVLicenseType::otoB2);
        services = &platform::cloud::CloudServices::configure();
    }

    // Opens the databases as the launch does, with the notice watching.
    static void launchDatabases() {
        QRVHistoryNotice::install();
        QRVDatabaseManager& databases = QRVDatabaseManager::shared();
        databases.prepareDatabaseDirectories();
        databases.setUpDatabases();
    }

    // Shows the splash as the window's root; null when it cannot be made.
    Splash* showSplash() {
        auto screen = QRVStoryboard(QRVStoryboard::main)
                          .storyboard()
                          .instantiateViewController("QRVSplashScreenViewController");
        auto* splash = qobject_cast<Splash*>(screen.get());
        if (splash)
            window->setRootViewController(std::move(screen));
        return splash;
    }

    // Shows the splash and goes through it to the first screen.
    void passSplash() {
        Splash* splash = showSplash();
        ASSERT_TRUE(splash);
        QPointer<Splash> alive = splash;
        if (splash->attMessageVC() &&
            waitFor([&] { return alive && alive->attMessageVC()->view()->isVisible(); }, 500))
            passTrackingCard(splash->attMessageVC(), false);
        ASSERT_TRUE(waitFor([&] { return alive && alive->isRouteTimerScheduled(); }));
        // Nothing is told over the splash itself.
        EXPECT_FALSE(alert());
        clock.advance(Splash::kRouteDelay);
        ASSERT_TRUE(waitFor([&] { return !alive; }));
    }

    platform::ui::AlertController* alert() const {
        return qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
    }

    platform::cloud::CloudServices* services = nullptr;
};

} // namespace

TEST_F(HistoryNoticeTest, AHistoryThatDoesNotOpenIsToldOverTheFirstScreenOnce) {
    // A folder where the history should be.
    ASSERT_TRUE(QDir().mkpath(QRVDatabaseManager::userHistoryDatabasePath()));
    launchDatabases();
    ASSERT_TRUE(QRVDatabaseManager::shared().historyProblem());

    passSplash();
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->alertTitle(), QRVHistoryNotice::kTitle);
    EXPECT_EQ(alert()->message(), QRVHistoryNotice::message(platform::store::StoreError::Cause::MissingFile));
    EXPECT_TRUE(alert()->message()->contains(QStringLiteral("không dùng được thư mục dữ liệu")));
    ASSERT_EQ(alert()->actions().size(), 1u);
    alert()->dismiss(false);
    ASSERT_TRUE(waitFor([&] { return !alert(); }));

    // Once a session: a second pass through the splash tells nothing more.
    passSplash();
    QTest::qWait(0);
    EXPECT_FALSE(alert());
    EXPECT_TRUE(QRVHistoryNotice::wasShown());
}

// A history that does not read under the key at all, replaced at the launch, is told over the first screen as
// results that could not be read (not as a history restored), and not at the next launch.
TEST_F(HistoryNoticeTest, AHistoryThatDoesNotReadIsToldOnceAsNotRead) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    }
    launchDatabases();
    const auto& recovery = QRVDatabaseManager::shared().historyRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_TRUE(recovery->nothingRead);
    EXPECT_FALSE(QRVDatabaseManager::shared().historyProblem());

    passSplash();
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->alertTitle(), QRVHistoryNotice::kUnreadTitle);
    EXPECT_EQ(alert()->message(), QRVHistoryNotice::recoveryMessage(*recovery));
    for (const char* words : {"Không đọc được kết quả học trước đây", "giữ nguyên tệp đó như cũ",
                              "được lưu như bình thường"})
        EXPECT_TRUE(alert()->message()->contains(QString::fromUtf8(words))) << words;
    EXPECT_FALSE(alert()->message()->contains(QString::fromUtf8("câu hỏi đã làm")));
    saveScreenshot(window.get(), "history-replaced.png");
    tap(button("OK"));
    ASSERT_TRUE(waitFor([&] { return !alert(); }));

    // The next launch opens the new history and tells nothing.
    QRVDatabaseManager::shared().resetForTesting();
    QRVHistoryNotice::resetForTesting();
    launchDatabases();
    EXPECT_FALSE(QRVDatabaseManager::shared().historyRecovery());
    passSplash();
    QTest::qWait(0);
    EXPECT_FALSE(alert());
}

// A launch that repaired the history and ended at the tracking card, before the first screen, told nothing:
// the next launch tells the repair with the same counts, once, and none tells it after the learner saw it.
TEST_F(HistoryNoticeTest, ARepairIsToldAtTheNextLaunchWhenTheFirstScreenWasNotReached) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    QRVDatabaseManager& databases = QRVDatabaseManager::shared();
    launchDatabases();
    const auto questions = databases.questions(QRVLicenseType::otoB2, std::nullopt);
    ASSERT_TRUE(questions && questions->size() >= 5);
    for (size_t i = 0; i < 5; ++i)
        ASSERT_TRUE(databases.recordAnswer(QRVLicenseType::otoB2, (*questions)[i].get(), false, QList<qint64>{1}));
    qint64 answersPage = 0;
    {
        platform::sql::SqliteStatement root(
            static_cast<sqlite3*>(databases._realmLicensePracticeHistory600->nativeHandle()),
            "SELECT rootpage FROM sqlite_master WHERE name = ?");
        root.bind(1, QRVQuestionHistory::storedClass().className());
        ASSERT_TRUE(root.step());
        answersPage = root.integer(0);
    }
    databases.resetForTesting();
    {
        QFile history(path);
        ASSERT_TRUE(history.open(QIODevice::ReadWrite));
        const qint64 at = (answersPage - 1) * 4096 + 1500;
        ASSERT_TRUE(history.seek(at));
        const char byte = history.read(1).at(0);
        ASSERT_TRUE(history.seek(at));
        ASSERT_EQ(history.write(QByteArray(1, char(byte ^ 0x21))), 1);
    }

    // The launch that repairs the history ends at the tracking card.
    launchDatabases();
    ASSERT_TRUE(databases.historyRecovery());
    const QString told = QRVHistoryNotice::recoveryMessage(*databases.historyRecovery());
    EXPECT_TRUE(told.contains(QString::fromUtf8("Không đọc được: 5 câu hỏi đã làm")))
        << told.toStdString();
    {
        Splash* splash = showSplash();
        ASSERT_TRUE(splash);
        ASSERT_TRUE(waitFor([&] { return splash->attMessageVC() && splash->attMessageVC()->view()->isVisible(); }));
        QTest::qWait(0);
        EXPECT_FALSE(alert());
    }
    // A new process.
    window->setRootViewController(nullptr);
    databases.resetForTesting();
    QRVHistoryNotice::resetForTesting();
    QKATTMessageViewController::resetShownOnce();

    launchDatabases();
    passSplash();
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->alertTitle(), QRVHistoryNotice::kRecoveryTitle);
    EXPECT_EQ(alert()->message(), told);
    tap(button("OK"));
    ASSERT_TRUE(waitFor([&] { return !alert(); }));
    passSplash();
    QTest::qWait(0);
    EXPECT_FALSE(alert());

    // Seen: the next launch tells nothing.
    databases.resetForTesting();
    QRVHistoryNotice::resetForTesting();
    launchDatabases();
    EXPECT_FALSE(databases.historyRecovery());
    passSplash();
    QTest::qWait(0);
    EXPECT_FALSE(alert());
}

// What a restored history tells: what was kept, and what was lost where that is known; "nothing lost" only
// when every kind of record is known to have lost nothing.
TEST(HistoryNoticeText, ARestoredHistoryTellsWhatWasKeptAndLost) {
    using Salvaged = platform::store::Salvaged;
    struct Case {
        const char* name;
        std::vector<Salvaged> classes;
        std::vector<const char*> says;
    };
    const std::vector<Case> cases = {
        {"nothing lost",
         {{"QuestionHistory", 3, 0}, {"QuestionBookmark", 1, 0}, {"ExamResult", 0, 0}},
         {"3 câu hỏi đã làm, 1 câu hỏi đã lưu, 0 kết quả thi", "Không mất dữ liệu nào"}},
        {"answers lost", {{"QuestionHistory", 1, 2}, {"QuestionBookmark", 1, 0}}, {"Không đọc được: 2 câu hỏi đã làm."}},
        {"a part that cannot be counted",
         {{"QuestionHistory", 3, std::nullopt}, {"QuestionBookmark", 1, 0}},
         {"Một phần dữ liệu không đọc được và không rõ là bao nhiêu."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRVDatabaseManager::HistoryRecovery recovery{"damaged", c.classes, false};
        EXPECT_EQ(QRVHistoryNotice::recoveryTitle(recovery), QRVHistoryNotice::kRecoveryTitle);
        const QString text = QRVHistoryNotice::recoveryMessage(recovery);
        for (const char* words : c.says)
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << text.toStdString();
        EXPECT_EQ(text.contains(QString::fromUtf8("Không mất dữ liệu nào")), c.name == std::string("nothing lost"));
    }
}

TEST_F(HistoryNoticeTest, TheFirstAnswerThatCannotBeSavedIsTold) {
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    launchDatabases(); // makes the history
    QRVDatabaseManager::shared().resetForTesting();
    if (!fullDiskFor(path + "-wal"))
        GTEST_SKIP() << "no writable /dev/full";
    launchDatabases();
    ASSERT_TRUE(QRVDatabaseManager::shared()._realmLicensePracticeHistory600);
    passSplash();
    QTest::qWait(0);
    EXPECT_FALSE(alert()); // nothing to tell yet

    const auto question = QRVDatabaseManager::shared().question(1, std::nullopt);
    ASSERT_TRUE(question);
    EXPECT_FALSE(QRVDatabaseManager::shared().recordAnswer(QRVLicenseType::otoB2, question.get(), false,
                                                           QList<qint64>{1}));
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->message(), QRVHistoryNotice::message(platform::store::StoreError::Cause::DiskFull));
    EXPECT_TRUE(alert()->message()->contains(QStringLiteral("ổ đĩa đã hết chỗ trống")));
    // What is kept still reads, and answers are recorded again once there is room.
    EXPECT_TRUE(alert()->message()->contains(QStringLiteral("Kết quả học trước đây vẫn được giữ nguyên.")));
    EXPECT_TRUE(alert()->message()->contains(QStringLiteral("cho đến khi máy có thêm chỗ trống")));
}
