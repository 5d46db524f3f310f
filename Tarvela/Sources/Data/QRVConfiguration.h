/*
 * Defines one setting as the settings store sees it: a key kind wrapped in a small value class, a
 * value, and a cache flag, all exposed through the storable interface. The configuration manager
 * builds one for each read or write and passes an empty value when it reads.
 */
#pragma once

#include "Data/QKUserDefaultStorable.h"

#include <QHashFunctions>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// One setting of the application: which key, which value, and whether the store caches it.
class QRVConfiguration : public QKUserDefaultStorable {
public:
    // The settings keys; the raw value is the key in the user-defaults store.
    class ConfigurationType {
    public:
        // Only the key text reaches the store; these integers do not. Reordering them therefore
        // moves no stored data, but each enumerator needs its row in the .cpp table.
        enum Value : int {
            dbInitilizationQuestion,
            dbInitilizationQuestionResult,
            dbInitilizationSign,
            dbMigrateUserHistory_V1_To_V2,
            sessionCounting,
            appReviewIsDidRequest,
            questionBankIsLearning,
            licenseIsLearning,
            settingUserInterfaceStyle,
            settingHapticFeedback,
            examHistoryData,
            examCountPassed,
            examCountFailed,
            examEvaluationMode,
            examEvaluationSettingFirstTime,
            practiceModeLastState,
        };

        constexpr ConfigurationType(Value v) : m_value(v) {}

        static std::optional<ConfigurationType> fromRawValue(const QString& raw);
        QString rawValue() const;
        constexpr Value value() const { return m_value; }
        static const std::vector<ConfigurationType>& allCases();

        bool operator==(const ConfigurationType&) const = default;

    private:
        Value m_value;
    };

    QRVConfiguration(QVariant value, ConfigurationType type, bool shouldCache = true);

    // Worked out on every call by a scan of the key table.
    QString key() const override { return m_type.rawValue(); }
    QVariant value() const override { return m_value; }
    bool shouldCache() const override { return m_shouldCache; }
    ConfigurationType type() const { return m_type; }

private:
    QVariant m_value;
    ConfigurationType m_type;
    bool m_shouldCache;
};

// Hashes the key text rather than the enumerator, which agrees with == on the kind as long as each
// kind has its own key.
inline size_t qHash(QRVConfiguration::ConfigurationType type, size_t seed = 0) noexcept {
    return qHash(type.rawValue(), seed);
}
