#pragma once

#include "Data/QRVExamEvaluationMode.h"
#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionBank.h"

#include <optional>

// Typed access to the persisted settings (through the shared database manager), plus the question bank of
// this process.
class QRVConfigurationManager {
public:
    static QRVConfigurationManager& shared();

    // Not persisted: every process learns the 600-question edition.
    std::optional<QRVQuestionBank> curQuestionBank = QRVQuestionBank::bank600;

    // Number of launches so far; 0 when absent, not an integer or negative. Stored never below 0.
    static qint64 sessionCounting();
    static void setSessionCounting(qint64 value);

    // The licence class being learned; none when absent, not an integer or outside 1 to 10. The licence
    // picker writes it through setConfiguration with the raw value.
    static std::optional<QRVLicenseType> licenseIsLearning();

    static bool appReviewIsDidRequest();
    static void setAppReviewIsDidRequest(bool value);

    // instantChooseAnswer only for a stored 1; anything else reads afterSubmitExam.
    static QRVExamEvaluationMode examEvaluationMode();
    static void setExamEvaluationMode(QRVExamEvaluationMode mode);

    // Stored as 2 (off) or 1 (on); only 2 reads as disabled.
    static bool isHapticFeedbackDisabled();
    static void setIsHapticFeedbackDisabled(bool disabled);

    static qint64 examCountPassed();
    static void setExamCountPassed(qint64 value);
    static qint64 examCountFailed();
    static void setExamCountFailed(qint64 value);

    // The platform's interface-style raw value: 0 follow the system, 1 light, 2 dark.
    static qint64 settingUserInterfaceStyle();
    static void setSettingUserInterfaceStyle(qint64 value);

private:
    QRVConfigurationManager() = default;
};
