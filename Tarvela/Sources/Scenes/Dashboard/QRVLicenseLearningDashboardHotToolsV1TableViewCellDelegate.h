#pragma once

// What the dashboard's shortcuts card asks of its screen, one operation per button.
class QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate {
public:
    virtual ~QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate() = default;

    virtual void hotToolsDidTapTakeExam() = 0;
    virtual void hotToolsDidTapSavedQuestions() = 0;
    virtual void hotToolsDidTapWrongQuestions() = 0;
    virtual void hotToolsDidTapMostFailedQuestions() = 0;
    virtual void hotToolsDidTapExamTips() = 0;
    virtual void hotToolsDidTapPracticalTestGuide() = 0;
    virtual void hotToolsDidTapRoadSigns() = 0;
    virtual void hotToolsDidTapSendFeedback() = 0;
    virtual void hotToolsDidTapOtherApplication() = 0;
};
