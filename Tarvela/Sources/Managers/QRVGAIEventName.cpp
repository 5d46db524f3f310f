/*
 * Turns an analytics event into the text that gets logged. Plain cases are looked up in a table by
 * their enumerator's value. The other cases build their text from the values they carry: an exam
 * count with a pass or fail suffix, a wrongly answered question with an optional question-bank
 * prefix, or a notification click with its optional action and document. The factories only store
 * these values. eventName reads them when it is called, including the current question bank and
 * the question's result at that moment.
 */
#include "Managers/QRVGAIEventName.h"

#include "Data/QRVConfigurationManager.h"
#include "Data/QRVQuestion.h"

namespace {

// Texts of the plain cases, in the order of the enumeration.
constexpr const char* kPlainTexts[] = {
    "TAP_LEARNING_SUMMARY",
    "TAP_LEARNING_BY_CAT",
    "TAP_RANDOM_QUESTION",
    "TAP_RANDOM_SIGNS",
    "TAP_RANDOM_LAWS",
    "TAP_QUESTION_PICKER",
    "TAP_NEXT_QUESTION",
    "TAP_PREVIOUS_QUESTION",
    "TAP_SEE_QUESTION_ANSWER",
    "TAP_SEE_SIGN_REFERENCE",
    "TAP_RE_TAKE_EXAM",
    "TAP_EXAM_RESULT_FILTER_ALL",
    "TAP_EXAM_RESULT_FILTER_CORRECT",
    "TAP_EXAM_RESULT_FILTER_FAIL",
    "TAP_EXAM_RESULT_FILTER_NOT_SUBMIT",
    "TAP_QUESTION_BANK",
    "TAP_SETTING_LICENSE",
    "TAP_SETTING_FEEDBACK",
    "TAP_SETTING_RATING",
    "APP_REVIEW_ALERT_DID_SHOW",
    "APP_REVIEW_BUTTON_YES",
    "APP_REVIEW_BUTTON_NO",
    "BUSINESS_TAP_BUTTON_CREATE_BUSINESS",
    "BUSINESS_TAP_BUTTON_SUBMIT_BUSINESS_ON_FORM",
    "BUSINESS_TAP_BUTTON_WRITE_REVIEW",
    "BUSINESS_TAP_BUTTON_SUBMIT_REVIEW_ON_FORM",
};
// The assert only checks that the table is as long as the enumeration, on the condition that
// business_tapButtonSubmitReviewOnForm stays last; two entries that swap places still compile.
static_assert(std::size(kPlainTexts) == QRVGAIEventName::business_tapButtonSubmitReviewOnForm + 1);

} // namespace

QRVGAIEventName QRVGAIEventName::examCount(qint64 count, QRVExamResultState state) {
    return QRVGAIEventName(Value(ExamCount{count, state}));
}

QRVGAIEventName QRVGAIEventName::questionLearningResult(std::shared_ptr<const QRVQuestion> question) {
    return QRVGAIEventName(Value(QuestionLearningResult{std::move(question)}));
}

QRVGAIEventName QRVGAIEventName::noti_ClickOnPush(const std::optional<QString>& actionType,
                                                  const std::optional<QString>& documentID) {
    return QRVGAIEventName(Value(NotificationClick{true, actionType, documentID}));
}

QRVGAIEventName QRVGAIEventName::noti_ClickOnListing(const std::optional<QString>& actionType,
                                                     const std::optional<QString>& documentID) {
    return QRVGAIEventName(Value(NotificationClick{false, actionType, documentID}));
}

std::optional<QString> QRVGAIEventName::eventName() const {
    if (const auto* plain = std::get_if<Plain>(&m_value))
        return QString::fromLatin1(kPlainTexts[*plain]);

    if (const auto* exam = std::get_if<ExamCount>(&m_value))
        return QStringLiteral("EXAM_COUNT_") + QString::number(exam->count) +
               (exam->state == QRVExamResultState::passed ? QStringLiteral("_PASSED")
                                                          : QStringLiteral("_FAILED"));

    if (const auto* learning = std::get_if<QuestionLearningResult>(&m_value)) {
        const QRVQuestion* question = learning->question.get();
        // A null question gives no name. A question gives a name only when its result is
        // missingCorrectOptions or fail.
        if (!question || (question->resultState != QRVQuestion::ResultState::missingCorrectOptions &&
                          question->resultState != QRVQuestion::ResultState::fail))
            return std::nullopt;
        const auto bank = QRVConfigurationManager::shared().curQuestionBank;
        // Question 42 failed while bank600 is the current bank gives
        // "DB600_LEARN_QUESTION_FAILED_42"; any other bank gets no prefix.
        const QString prefix = bank == QRVQuestionBank::bank600 ? QStringLiteral("DB600_") : QString();
        return prefix + QStringLiteral("LEARN_QUESTION_FAILED_") + QString::number(question->questionID);
    }

    // Only NotificationClick can be left here, because the three other alternatives have returned
    // above, so std::get cannot throw.
    const auto& click = std::get<NotificationClick>(m_value);
    QString text = click.fromPush ? QStringLiteral("NOTI_CLICK_PUSH") : QStringLiteral("NOTI_CLICK_LISTING");
    // Each part that is present adds an underscore and its text. A push with action "x" and no
    // document gives "NOTI_CLICK_PUSH_x"; with neither part it stays "NOTI_CLICK_PUSH".
    if (click.actionType)
        text += QLatin1Char('_') + *click.actionType;
    if (click.documentID)
        text += QLatin1Char('_') + *click.documentID;
    return text;
}
