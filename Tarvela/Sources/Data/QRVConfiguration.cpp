/*
 * Keeps one table that pairs each setting kind with its stored key. The key lookups in both
 * directions and the list of all kinds are built from that table, so a new kind needs one row here
 * and one enumerator in the header.
 */
#include "Data/QRVConfiguration.h"

#include <utility>

namespace {
// One row of the table: a kind and its key as Latin-1 text.
struct KeyEntry {
    QRVConfiguration::ConfigurationType::Value value;
    const char* key;
};

// Declaration order; the keys are stored on learners' devices, so they never change (typos included).
constexpr KeyEntry kKeys[] = {
    {QRVConfiguration::ConfigurationType::dbInitilizationQuestion, "kQRVDBInitilizationQuestion"},
    {QRVConfiguration::ConfigurationType::dbInitilizationQuestionResult, "kQRVDBInitilizationQuestionResult"},
    {QRVConfiguration::ConfigurationType::dbInitilizationSign, "kQRVDBInitilizationSign"},
    {QRVConfiguration::ConfigurationType::dbMigrateUserHistory_V1_To_V2, "kQRVDBMigrateUserHistory_V1_To_V2"},
    {QRVConfiguration::ConfigurationType::sessionCounting, "kQRVSessionCounting"},
    {QRVConfiguration::ConfigurationType::appReviewIsDidRequest, "kQRVAppReviewIsDidRequest"},
    {QRVConfiguration::ConfigurationType::questionBankIsLearning, "kQRVQuestionBankIsLearning"},
    {QRVConfiguration::ConfigurationType::licenseIsLearning, "kQRVLicenseIsLearning"},
    {QRVConfiguration::ConfigurationType::settingUserInterfaceStyle, "kQRSettingUserInterfaceStyle"},
    {QRVConfiguration::ConfigurationType::settingHapticFeedback, "kQRV_SettingHapticFeedback"},
    {QRVConfiguration::ConfigurationType::examHistoryData, "kQRVExamHistoryData"},
    {QRVConfiguration::ConfigurationType::examCountPassed, "kQRVExamCountPassed"},
    {QRVConfiguration::ConfigurationType::examCountFailed, "kQRVExamCountFailed"},
    {QRVConfiguration::ConfigurationType::examEvaluationMode, "kQRVExamEvaluationMode"},
    {QRVConfiguration::ConfigurationType::examEvaluationSettingFirstTime,
     "kQRVExamEvaluationSettingFirstTime"},
    {QRVConfiguration::ConfigurationType::practiceModeLastState, "kQRVPracticeModeLastState"},
};
} // namespace

// A linear scan of the 16 rows. The match is exact and case-sensitive, so a key that differs only
// in case gives none.
std::optional<QRVConfiguration::ConfigurationType>
QRVConfiguration::ConfigurationType::fromRawValue(const QString& raw) {
    for (const KeyEntry& entry : kKeys) {
        if (raw == QLatin1String(entry.key))
            return ConfigurationType(entry.value);
    }
    return std::nullopt;
}

QString QRVConfiguration::ConfigurationType::rawValue() const {
    // The first row with this kind gives the key. Every enumerator has a row, so the empty text at
    // the end is reached only for a value outside them.
    for (const KeyEntry& entry : kKeys) {
        if (entry.value == m_value)
            return QString::fromLatin1(entry.key);
    }
    return {};
}

const std::vector<QRVConfiguration::ConfigurationType>& QRVConfiguration::ConfigurationType::allCases() {
    // Built once, on the first call, in table order, which is the declaration order. The language
    // makes this static initialisation thread-safe.
    static const std::vector<ConfigurationType> cases = [] {
        std::vector<ConfigurationType> all;
        for (const KeyEntry& entry : kKeys)
            all.emplace_back(entry.value);
        return all;
    }();
    return cases;
}

QRVConfiguration::QRVConfiguration(QVariant value, ConfigurationType type, bool shouldCache)
    : m_value(std::move(value)), m_type(type), m_shouldCache(shouldCache) {}
