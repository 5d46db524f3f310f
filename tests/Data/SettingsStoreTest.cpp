/*
 * Tests the settings that QRVConfigurationManager and QRVDatabaseManager keep in UserDefaults. It
 * covers the defaults on a fresh install, the typed value each setter writes, how stored values of
 * the wrong type or range read back, the read cache, and the JSON dictionaries for practice state
 * and exam history. Each test runs in its own TestHome. The fixture calls resetForTesting on the
 * shared manager when it is built, when it is destroyed and from restart(), so cached values and
 * in-memory dictionaries are dropped while the settings file stays. What was written is checked
 * through a second UserDefaults opened on the same file path.
 */
#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using CM = QRVConfigurationManager;
using Type = QRVConfiguration::ConfigurationType;

class SettingsStore : public ::testing::Test {
protected:
    // The manager is a process-wide singleton, so it is reset on both sides of every test and no
    // cached value carries from one test into the next.
    SettingsStore() { manager.resetForTesting(); }
    ~SettingsStore() override { manager.resetForTesting(); }

    platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }
    // A new process: the cache and the dictionaries are gone, the settings file stays.
    void restart() { manager.resetForTesting(); }

    // Members are initialised in declaration order, so home is set up before this fixture first
    // reaches QRVDatabaseManager::shared().
    TestHome home;
    QRVDatabaseManager& manager = QRVDatabaseManager::shared();
};

// With nothing stored, every counter reads 0, the flags read false, the learning licence is absent
// and the question bank is bank600.
TEST_F(SettingsStore, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(CM::sessionCounting(), 0);
    EXPECT_EQ(CM::licenseIsLearning(), std::nullopt);
    EXPECT_FALSE(CM::appReviewIsDidRequest());
    EXPECT_EQ(CM::examEvaluationMode(), QRVExamEvaluationMode::afterSubmitExam);
    EXPECT_FALSE(CM::isHapticFeedbackDisabled());
    EXPECT_EQ(CM::settingUserInterfaceStyle(), 0);
    EXPECT_EQ(CM::examCountPassed(), 0);
    EXPECT_EQ(CM::examCountFailed(), 0);
    // With no practice dictionary stored, the lookup gives nullopt, not page 0.
    EXPECT_EQ(manager.practiceLastState(QRVQuestionBank::bank600, QRVLicenseType::otoB1, std::nullopt),
              std::nullopt);
    EXPECT_EQ(manager.examHistoryDictionary(), std::nullopt);
    EXPECT_EQ(CM::shared().curQuestionBank, QRVQuestionBank::bank600);
}

TEST_F(SettingsStore, SettersStoreTypedValuesThatSurviveARestart) {
    CM::setSessionCounting(7);
    CM::setAppReviewIsDidRequest(true);
    CM::setExamEvaluationMode(QRVExamEvaluationMode::instantChooseAnswer);
    CM::setIsHapticFeedbackDisabled(true);
    CM::setSettingUserInterfaceStyle(2);
    CM::setExamCountPassed(3);
    CM::setExamCountFailed(4);
    // The learning licence goes in as the raw QRVConfiguration value 6, which reads back after the
    // restart as otoB2.
    manager.setConfiguration(QRVConfiguration(qlonglong(6), Type::licenseIsLearning, true));

    // What is on disk, read by a store of its own.
    const platform::UserDefaults disk(defaults().filePath());
    // Key spellings are not uniform (kQRV_, kQRSetting) and must match exactly. The haptic flag is
    // stored as the integer 2, not as a bool, and instantChooseAnswer is stored as 1.
    const struct {
        const char* key;
        QVariant expected;
    } stored[] = {
        {"kQRVSessionCounting", qlonglong(7)},          {"kQRVAppReviewIsDidRequest", true},
        {"kQRVExamEvaluationMode", qlonglong(1)},       {"kQRV_SettingHapticFeedback", qlonglong(2)},
        {"kQRSettingUserInterfaceStyle", qlonglong(2)}, {"kQRVExamCountPassed", qlonglong(3)},
        {"kQRVExamCountFailed", qlonglong(4)},          {"kQRVLicenseIsLearning", qlonglong(6)},
    };
    for (const auto& entry : stored) {
        const QVariant value = disk.value(entry.key);
        // QVariant equality can match numbers of different types, so the type is checked on its
        // own: each number must be stored as a qlonglong and the review flag as a bool.
        EXPECT_EQ(value.typeId(), entry.expected.typeId()) << entry.key;
        EXPECT_EQ(value, entry.expected) << entry.key;
    }

    // The cache is gone, so every value below comes back from the file.
    restart();
    EXPECT_EQ(CM::sessionCounting(), 7);
    EXPECT_TRUE(CM::appReviewIsDidRequest());
    EXPECT_EQ(CM::examEvaluationMode(), QRVExamEvaluationMode::instantChooseAnswer);
    EXPECT_TRUE(CM::isHapticFeedbackDisabled());
    EXPECT_EQ(CM::settingUserInterfaceStyle(), 2);
    EXPECT_EQ(CM::examCountPassed(), 3);
    EXPECT_EQ(CM::examCountFailed(), 4);
    EXPECT_EQ(CM::licenseIsLearning(), QRVLicenseType::otoB2);

    // Switching back stores 1 for enabled haptics and 2 for afterSubmitExam, so neither setting
    // writes 0 or removes its entry.
    CM::setIsHapticFeedbackDisabled(false);
    CM::setExamEvaluationMode(QRVExamEvaluationMode::afterSubmitExam);
    EXPECT_EQ(defaults().value("kQRV_SettingHapticFeedback"), QVariant(qlonglong(1)));
    EXPECT_EQ(defaults().value("kQRVExamEvaluationMode"), QVariant(qlonglong(2)));
}

TEST_F(SettingsStore, UnexpectedStoredValuesReadAsTheDefaults) {
    // Each case is a raw stored value and what the getter must then return. The mode accepts only
    // integers 1 and 2: 3 and the text "1" read as afterSubmitExam. Only the integer 2 disables
    // haptics. Licences 0 and 11 and the text "5" read as none, while 1 reads as motoA1. A bool or
    // a negative session count reads 0, a fractional exam count reads 0, and the review flag
    // counts only as a bool.
    const struct {
        const char* key;
        QVariant stored;
        std::function<bool()> reads;
        const char* what;
    } cases[] = {
        {"kQRVExamEvaluationMode", qlonglong(1),
         [] { return CM::examEvaluationMode() == QRVExamEvaluationMode::instantChooseAnswer; }, "mode 1"},
        {"kQRVExamEvaluationMode", qlonglong(3),
         [] { return CM::examEvaluationMode() == QRVExamEvaluationMode::afterSubmitExam; }, "mode 3"},
        {"kQRVExamEvaluationMode", QString("1"),
         [] { return CM::examEvaluationMode() == QRVExamEvaluationMode::afterSubmitExam; }, "mode as text"},
        {"kQRV_SettingHapticFeedback", qlonglong(0), [] { return !CM::isHapticFeedbackDisabled(); },
         "haptics 0"},
        {"kQRV_SettingHapticFeedback", qlonglong(2), [] { return CM::isHapticFeedbackDisabled(); },
         "haptics 2"},
        {"kQRV_SettingHapticFeedback", QString("2"), [] { return !CM::isHapticFeedbackDisabled(); },
         "haptics text"},
        {"kQRVLicenseIsLearning", qlonglong(0), [] { return !CM::licenseIsLearning(); }, "licence 0"},
        {"kQRVLicenseIsLearning", qlonglong(11), [] { return !CM::licenseIsLearning(); }, "licence 11"},
        {"kQRVLicenseIsLearning", QString("5"), [] { return !CM::licenseIsLearning(); }, "licence as text"},
        {"kQRVLicenseIsLearning", qlonglong(1),
         [] { return CM::licenseIsLearning() == QRVLicenseType::motoA1; }, "licence 1"},
        {"kQRVSessionCounting", true, [] { return CM::sessionCounting() == 0; }, "session as truth value"},
        {"kQRVSessionCounting", qlonglong(-4), [] { return CM::sessionCounting() == 0; }, "negative session"},
        {"kQRVExamCountPassed", 2.5, [] { return CM::examCountPassed() == 0; }, "count as fraction"},
        {"kQRVAppReviewIsDidRequest", qlonglong(1), [] { return !CM::appReviewIsDidRequest(); },
         "review as 1"},
    };
    for (const auto& c : cases) {
        // Reads are cached, so without a restart the previous case's value would hide the one
        // stored next.
        restart();
        // The value is written straight into the store, not through a setter that would convert or
        // clamp it.
        defaults().setValue(c.key, c.stored);
        EXPECT_TRUE(c.reads()) << c.what;
    }
}

TEST_F(SettingsStore, AValueReadOnceStaysCachedUntilTheNextLaunch) {
    // An absent entry is not cached: a later value is seen.
    EXPECT_EQ(CM::sessionCounting(), 0);
    defaults().setValue("kQRVSessionCounting", qlonglong(3));
    // The earlier read found no entry and cached nothing, so the new 3 is picked up.
    EXPECT_EQ(CM::sessionCounting(), 3);

    defaults().setValue("kQRVSessionCounting", qlonglong(9)); // behind the application's back
    // The cached 3 hides the 9 in the file until restart() drops the cache.
    EXPECT_EQ(CM::sessionCounting(), 3);
    restart();
    EXPECT_EQ(CM::sessionCounting(), 9);

    // A write goes to the cache and the file alike.
    CM::setSessionCounting(10);
    EXPECT_EQ(CM::sessionCounting(), 10);
    // A second store opened on the same path sees 10, so the setter wrote to the file as well as
    // to the cache.
    EXPECT_EQ(platform::UserDefaults(defaults().filePath()).value("kQRVSessionCounting"),
              QVariant(qlonglong(10)));
    // Never stored below 0.
    CM::setSessionCounting(-3);
    // -3 is clamped and stored as 0.
    EXPECT_EQ(platform::UserDefaults(defaults().filePath()).value("kQRVSessionCounting"),
              QVariant(qlonglong(0)));
}

// Keys are "back600_L<licence>" with an optional "_T<question type>" or "_MFailed". Here otoB1
// gives L5, otoF gives L10, khaiNiemQuyTac gives T1 and saHinh gives T7. All entries sit in one
// compact JSON object under kQRVPracticeModeLastState.
TEST_F(SettingsStore, PracticeStateIsKeptAsAJsonObjectOfPageIndexes) {
    const auto bank = QRVQuestionBank::bank600;
    EXPECT_EQ(QRVDatabaseManager::practiceStateKey(bank, QRVLicenseType::otoB1, std::nullopt), "back600_L5");
    EXPECT_EQ(
        QRVDatabaseManager::practiceStateKey(bank, QRVLicenseType::otoB1, QRVQuestionType::khaiNiemQuyTac),
        "back600_L5_T1");
    EXPECT_EQ(QRVDatabaseManager::practiceStateKey(bank, QRVLicenseType::otoF, QRVQuestionType::saHinh),
              "back600_L10_T7");
    EXPECT_EQ(QRVDatabaseManager::mostFailedPracticeStateKey(bank, QRVLicenseType::otoB1),
              "back600_L5_MFailed");

    manager.setPracticeLastState("back600_L5_T1", 12);
    EXPECT_EQ(defaults().value("kQRVPracticeModeLastState"), QVariant(QString(R"({"back600_L5_T1":12})")));
    EXPECT_EQ(manager.practiceLastState(bank, QRVLicenseType::otoB1, QRVQuestionType::khaiNiemQuyTac), 12);
    // Without a licence no key is built, so the lookup is absent even though a "_T1" entry exists.
    EXPECT_EQ(manager.practiceLastState(bank, std::nullopt, QRVQuestionType::khaiNiemQuyTac), std::nullopt);
    // The key without a question type is an entry separate from "_T1".
    EXPECT_EQ(manager.practiceLastState(bank, QRVLicenseType::otoB1, std::nullopt), std::nullopt);
    EXPECT_EQ(manager.mostFailedPracticeLastState(bank, QRVLicenseType::otoB1), std::nullopt);

    manager.setPracticeLastState("back600_L5_MFailed", 4);
    // Both entries live in the one object, and 13 replaces 12 under the same key.
    manager.setPracticeLastState("back600_L5_T1", 13);
    restart();
    EXPECT_EQ(manager.practiceLastState(bank, QRVLicenseType::otoB1, QRVQuestionType::khaiNiemQuyTac), 13);
    EXPECT_EQ(manager.mostFailedPracticeLastState(bank, QRVLicenseType::otoB1), 4);
    EXPECT_EQ(manager.mostFailedPracticeLastState(bank, std::nullopt), std::nullopt);
}

TEST_F(SettingsStore, PracticeStateMembersThatAreNotIntegersReadAbsent) {
    // Only JSON integers count: the text "3" and 1.5 read as absent, and 2 reads as 2. Licences
    // motoA1, motoA2 and motoA3 map to L1, L2 and L3.
    defaults().setValue("kQRVPracticeModeLastState",
                        QString(R"({"back600_L1":"3","back600_L2":1.5,"back600_L3":2})"));
    const auto bank = QRVQuestionBank::bank600;
    EXPECT_EQ(manager.practiceLastState(bank, QRVLicenseType::motoA1, std::nullopt), std::nullopt);
    EXPECT_EQ(manager.practiceLastState(bank, QRVLicenseType::motoA2, std::nullopt), std::nullopt);
    EXPECT_EQ(manager.practiceLastState(bank, QRVLicenseType::motoA3, std::nullopt), 2);
}

TEST_F(SettingsStore, UnreadablePracticeStateIsReplacedByTheNextWrite) {
    defaults().setValue("kQRVPracticeModeLastState", QString("not json"));
    // Text that is not a JSON object reads as no dictionary at all.
    EXPECT_EQ(manager.practiceLastStateDict(), std::nullopt);
    manager.setPracticeLastState("back600_L1", 2);
    // The next write starts a new object holding only its own entry, replacing the unreadable
    // text.
    EXPECT_EQ(defaults().value("kQRVPracticeModeLastState"), QVariant(QString(R"({"back600_L1":2})")));
}

TEST_F(SettingsStore, ResetsStoreAnEmptyObjectOnlyOverAnExistingDictionary) {
    // With neither dictionary stored, a reset writes nothing, so both entries stay invalid.
    manager.resetExamHistoryDictionary();
    manager.resetPracticeLastStateDict();
    EXPECT_FALSE(defaults().value("kQRVExamHistoryData").isValid());
    EXPECT_FALSE(defaults().value("kQRVPracticeModeLastState").isValid());

    defaults().setValue("kQRVExamHistoryData", QString(R"({"1":{"a":1}})"));
    // The raw history was written behind the manager, so a restart is needed for it to be loaded.
    restart();
    ASSERT_TRUE(manager.examHistoryDictionary());
    EXPECT_TRUE(manager.examHistoryDictionary()->contains("1"));
    // This write creates a practice dictionary for the reset below to empty.
    manager.setPracticeLastState("back600_L1", 5);

    manager.resetExamHistoryDictionary();
    manager.resetPracticeLastStateDict();
    EXPECT_EQ(defaults().value("kQRVExamHistoryData"), QVariant(QString("{}")));
    EXPECT_EQ(defaults().value("kQRVPracticeModeLastState"), QVariant(QString("{}")));
    // After a reset the history reads as an empty map, not nullopt.
    EXPECT_EQ(manager.examHistoryDictionary(), QVariantMap{});
    EXPECT_EQ(manager.practiceLastState(QRVQuestionBank::bank600, QRVLicenseType::motoA1, std::nullopt),
              std::nullopt);
}

} // namespace
