#pragma once

#include "Data/QRVExamResultState.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

class QRVQuestion;

// The analytics event names. The plain cases are the enumerators; the cases that carry values are made
// with the functions named after them. Callers log eventName() as an event without parameters, and nothing
// when it is absent.
class QRVGAIEventName {
public:
    enum Plain : int {
        tapLearningSummary,
        tapLearnningByCategory,
        tapRandomQuestion,
        tapRandomSigns,
        tapRandomLaws,
        tapQuestionPicker,
        tapNextQuestion,
        tapPreviousQuestion,
        tapSeeQuestionAnswer,
        tapSeeSignReference,
        tapReTakeExam,
        tapExamResultFilterAll,
        tapExamResultFilterCorrect,
        tapExamResultFilterFail,
        tapExamResultFilterNotSubmit,
        tapSettingQuestionBank,
        tapSettingLicense,
        tapSettingFeedback,
        tapSettingRating,
        appReviewAlertDidShow,
        appReviewAlertButtonYes,
        appReviewAlertButtonNo,
        business_tapButtonCreateBusiness,
        business_tapButtonSubmitBusinessOnForm,
        business_tapButtonWriteReview,
        business_tapButtonSubmitReviewOnForm,
    };

    QRVGAIEventName(Plain plain) : m_value(plain) {} // NOLINT: a plain case converts implicitly

    static QRVGAIEventName examCount(qint64 count, QRVExamResultState state);
    // Read when the text is built: the question's result at that time decides.
    static QRVGAIEventName questionLearningResult(std::shared_ptr<const QRVQuestion> question);
    static QRVGAIEventName noti_ClickOnPush(const std::optional<QString>& actionType,
                                            const std::optional<QString>& documentID);
    static QRVGAIEventName noti_ClickOnListing(const std::optional<QString>& actionType,
                                               const std::optional<QString>& documentID);

    // Absent only for the learning result of a question that was not answered wrongly.
    std::optional<QString> eventName() const;

private:
    struct ExamCount {
        qint64 count;
        QRVExamResultState state;
    };
    struct QuestionLearningResult {
        std::shared_ptr<const QRVQuestion> question;
    };
    struct NotificationClick {
        bool fromPush;
        std::optional<QString> actionType;
        std::optional<QString> documentID;
    };
    using Value = std::variant<Plain, ExamCount, QuestionLearningResult, NotificationClick>;

    explicit QRVGAIEventName(Value value) : m_value(std::move(value)) {}

    Value m_value;
};
