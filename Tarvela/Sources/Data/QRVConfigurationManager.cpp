/*
 * Gives each persisted setting a typed getter and setter over the shared database manager. Getters
 * accept only the expected QVariant type and fall back to a default for anything else. Setters
 * store integers as qlonglong, and the app's own counters are written inside an OwnSettingsWrite,
 * so writingOwnSettings reports true while they are written.
 */
#include "Data/QRVConfigurationManager.h"

#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"

#include <algorithm>

namespace {
using Type = QRVConfiguration::ConfigurationType;

QVariant read(Type type) {
    // A read passes an empty value; getConfiguration uses only the key and the cache flag.
    return QRVDatabaseManager::shared().getConfiguration(QRVConfiguration({}, type, true));
}

void write(Type type, const QVariant& value) {
    QRVDatabaseManager::shared().setConfiguration(QRVConfiguration(value, type, true));
}

// A value the app keeps by itself, not one the learner chose.
void writeOwn(Type type, const QVariant& value) {
    // While it lives, writes on this thread count as the app's own. Its destructor restores the
    // outer state, so a nested mark leaves the enclosing one in place.
    const QKDatabaseManager::OwnSettingsWrite own;
    write(type, value);
}

// Settings keep their type; a value of another type reads as the setting's default.
std::optional<qint64> readInteger(Type type) {
    const QVariant v = read(type);
    switch (v.typeId()) {
    // Any of the four integer types is accepted. A double, a text or a bool reads as no value.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<bool> readBool(Type type) {
    const QVariant v = read(type);
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}
} // namespace

QRVConfigurationManager& QRVConfigurationManager::shared() {
    static QRVConfigurationManager instance;
    return instance;
}

qint64 QRVConfigurationManager::sessionCounting() {
    return std::max<qint64>(readInteger(Type::sessionCounting).value_or(0), 0);
}

void QRVConfigurationManager::setSessionCounting(qint64 value) {
    writeOwn(Type::sessionCounting, qlonglong(std::max<qint64>(value, 0)));
}

std::optional<QRVLicenseType> QRVConfigurationManager::licenseIsLearning() {
    const std::optional<qint64> raw = readInteger(Type::licenseIsLearning);
    if (!raw)
        return std::nullopt;
    // fromRawValue decides which numbers are valid; an integer it does not know gives none.
    return QRVLicenseType::fromRawValue(*raw);
}

bool QRVConfigurationManager::appReviewIsDidRequest() {
    return readBool(Type::appReviewIsDidRequest).value_or(false);
}

void QRVConfigurationManager::setAppReviewIsDidRequest(bool value) {
    writeOwn(Type::appReviewIsDidRequest, value);
}

QRVExamEvaluationMode QRVConfigurationManager::examEvaluationMode() {
    // A missing or non-integer value never matches, so it falls through to afterSubmitExam.
    if (readInteger(Type::examEvaluationMode) == QRVExamEvaluationMode::instantChooseAnswer)
        return QRVExamEvaluationMode::instantChooseAnswer;
    return QRVExamEvaluationMode::afterSubmitExam;
}

void QRVConfigurationManager::setExamEvaluationMode(QRVExamEvaluationMode mode) {
    // Written without the own-settings mark, as the haptic and interface-style settings are.
    write(Type::examEvaluationMode, qlonglong(mode.rawValue()));
}

bool QRVConfigurationManager::isHapticFeedbackDisabled() {
    return readInteger(Type::settingHapticFeedback) == 2;
}

void QRVConfigurationManager::setIsHapticFeedbackDisabled(bool disabled) {
    write(Type::settingHapticFeedback, qlonglong(disabled ? 2 : 1));
}

qint64 QRVConfigurationManager::examCountPassed() {
    return readInteger(Type::examCountPassed).value_or(0);
}

void QRVConfigurationManager::setExamCountPassed(qint64 value) {
    // Stored as given: unlike the session count, these counts are not clamped, so a negative value
    // is kept.
    writeOwn(Type::examCountPassed, qlonglong(value));
}

qint64 QRVConfigurationManager::examCountFailed() {
    return readInteger(Type::examCountFailed).value_or(0);
}

void QRVConfigurationManager::setExamCountFailed(qint64 value) {
    writeOwn(Type::examCountFailed, qlonglong(value));
}

qint64 QRVConfigurationManager::settingUserInterfaceStyle() {
    // Returns whatever integer is stored, without checking it against the three styles.
    return readInteger(Type::settingUserInterfaceStyle).value_or(0);
}

void QRVConfigurationManager::setSettingUserInterfaceStyle(qint64 value) {
    write(Type::settingUserInterfaceStyle, qlonglong(value));
}
