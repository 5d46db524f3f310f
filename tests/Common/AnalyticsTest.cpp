// The analytics vocabulary: every event text, and the user properties the program sets.
#include "Common/QRVAnalyticManager.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVGAIEventName.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "support/AppServiceRules.h"
#include "support/TestHome.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using Event = QRVGAIEventName;

// Pins down the analytics vocabulary in four tests. They cover the text of each plain event case,
// the texts that payload cases build from their parts, and the question-learning text, which
// depends on result state and question bank. The last test covers the user properties the
// QRVAnalyticManager helpers record. The first three tests only call eventName(). The last one
// configures the shared cloud services over a test home, calls the helpers in order and reads the
// analytics entries back from their file, keeping only user-property entries as name=value lines.
// resetShared runs before and after it, so other tests do not see these services.
TEST(AnalyticsEventName, EveryPlainCaseHasItsText) {
    const std::pair<Event::Plain, const char*> cases[] = {
        {Event::tapLearningSummary, "TAP_LEARNING_SUMMARY"},
        {Event::tapLearnningByCategory, "TAP_LEARNING_BY_CAT"},
        {Event::tapRandomQuestion, "TAP_RANDOM_QUESTION"},
        {Event::tapRandomSigns, "TAP_RANDOM_SIGNS"},
        {Event::tapRandomLaws, "TAP_RANDOM_LAWS"},
        {Event::tapQuestionPicker, "TAP_QUESTION_PICKER"},
        {Event::tapNextQuestion, "TAP_NEXT_QUESTION"},
        {Event::tapPreviousQuestion, "TAP_PREVIOUS_QUESTION"},
        {Event::tapSeeQuestionAnswer, "TAP_SEE_QUESTION_ANSWER"},
        {Event::tapSeeSignReference, "TAP_SEE_SIGN_REFERENCE"},
        {Event::tapReTakeExam, "TAP_RE_TAKE_EXAM"},
        {Event::tapExamResultFilterAll, "TAP_EXAM_RESULT_FILTER_ALL"},
        {Event::tapExamResultFilterCorrect, "TAP_EXAM_RESULT_FILTER_CORRECT"},
        {Event::tapExamResultFilterFail, "TAP_EXAM_RESULT_FILTER_FAIL"},
        {Event::tapExamResultFilterNotSubmit, "TAP_EXAM_RESULT_FILTER_NOT_SUBMIT"},
        {Event::tapSettingQuestionBank, "TAP_QUESTION_BANK"},
        {Event::tapSettingLicense, "TAP_SETTING_LICENSE"},
        {Event::tapSettingFeedback, "TAP_SETTING_FEEDBACK"},
        {Event::tapSettingRating, "TAP_SETTING_RATING"},
        {Event::appReviewAlertDidShow, "APP_REVIEW_ALERT_DID_SHOW"},
        {Event::appReviewAlertButtonYes, "APP_REVIEW_BUTTON_YES"},
        {Event::appReviewAlertButtonNo, "APP_REVIEW_BUTTON_NO"},
        {Event::business_tapButtonCreateBusiness, "BUSINESS_TAP_BUTTON_CREATE_BUSINESS"},
        {Event::business_tapButtonSubmitBusinessOnForm, "BUSINESS_TAP_BUTTON_SUBMIT_BUSINESS_ON_FORM"},
        {Event::business_tapButtonWriteReview, "BUSINESS_TAP_BUTTON_WRITE_REVIEW"},
        {Event::business_tapButtonSubmitReviewOnForm, "BUSINESS_TAP_BUTTON_SUBMIT_REVIEW_ON_FORM"},
    };
    // This assumes the plain cases run from 0 with business_tapButtonSubmitReviewOnForm last. A
    // case added before it without a row here makes the two counts differ.
    ASSERT_EQ(std::size(cases), size_t(Event::business_tapButtonSubmitReviewOnForm + 1));
    for (const auto& [plain, text] : cases)
        EXPECT_EQ(Event(plain).eventName(), QString(text)) << text;
}

TEST(AnalyticsEventName, PayloadCasesBuildTheirTextsFromTheirParts) {
    // A present part is appended after an underscore and an absent part adds nothing. For example,
    // push with (std::nullopt, "doc1") gives NOTI_CLICK_PUSH_doc1.
    const std::pair<Event, std::optional<QString>> cases[] = {
        {Event::examCount(12, QRVExamResultState::passed), "EXAM_COUNT_12_PASSED"},
        {Event::examCount(0, QRVExamResultState::failed), "EXAM_COUNT_0_FAILED"},
        {Event::noti_ClickOnPush("QRV_Offer", "doc1"), "NOTI_CLICK_PUSH_QRV_Offer_doc1"},
        {Event::noti_ClickOnPush(std::nullopt, "doc1"), "NOTI_CLICK_PUSH_doc1"},
        {Event::noti_ClickOnPush("QRV_Offer", std::nullopt), "NOTI_CLICK_PUSH_QRV_Offer"},
        {Event::noti_ClickOnPush(std::nullopt, std::nullopt), "NOTI_CLICK_PUSH"},
        {Event::noti_ClickOnListing("QRV_Offer", "doc1"), "NOTI_CLICK_LISTING_QRV_Offer_doc1"},
        {Event::noti_ClickOnListing(std::nullopt, "doc1"), "NOTI_CLICK_LISTING_doc1"},
        {Event::noti_ClickOnListing("QRV_Offer", std::nullopt), "NOTI_CLICK_LISTING_QRV_Offer"},
        {Event::noti_ClickOnListing(std::nullopt, std::nullopt), "NOTI_CLICK_LISTING"},
        // Present but empty parts still add their separator.
        {Event::noti_ClickOnListing(QString(), QString()), "NOTI_CLICK_LISTING__"},
    };
    for (const auto& [event, text] : cases)
        EXPECT_EQ(event.eventName(), text) << text.value_or("none").toStdString();
}

TEST(AnalyticsEventName, ALearningResultNamesOnlyWronglyAnsweredQuestionsWithTheBankPrefix) {
    using State = QRVQuestion::ResultState;
    // Held by a shared pointer, and the event is given this same object, so the changes to
    // resultState below are seen by eventName().
    auto question = std::make_shared<QRVQuestion>();
    question->questionID = 305;
    // Only fail and missingCorrectOptions produce a text. Not picking and correct produce none.
    const std::pair<State, std::optional<QString>> cases[] = {
        {State::userNotPick, std::nullopt},
        {State::correct, std::nullopt},
        {State::fail, "DB600_LEARN_QUESTION_FAILED_305"},
        {State::missingCorrectOptions, "DB600_LEARN_QUESTION_FAILED_305"},
    };
    // Made before the answer: the state at the time the text is built counts.
    const Event event = Event::questionLearningResult(question);
    for (const auto& [state, text] : cases) {
        question->resultState = state;
        EXPECT_EQ(event.eventName(), text) << int(state);
    }
    // A null question gives no text rather than failing.
    EXPECT_EQ(Event::questionLearningResult(nullptr).eventName(), std::nullopt);

    auto& configuration = QRVConfigurationManager::shared();
    const auto bank = configuration.curQuestionBank;
    // The loop starts with the state left at missingCorrectOptions, so a text exists. With bank450
    // or with no bank, the same event drops the DB600_ prefix, giving LEARN_QUESTION_FAILED_305.
    for (const auto other :
         {std::optional<QRVQuestionBank>(QRVQuestionBank::bank450), std::optional<QRVQuestionBank>()}) {
        configuration.curQuestionBank = other;
        EXPECT_EQ(event.eventName(), QString("LEARN_QUESTION_FAILED_305"));
    }
    // Restores the shared configuration so later tests see the bank they started with.
    configuration.curQuestionBank = bank;
}

TEST(AnalyticsUserProperty, TheHelpersSetTheSharedPropertyNamesAndValues) {
    // The expected list below holds only this test's properties, so the analytics file read here
    // must carry no earlier entries.
    TestHome home;
    platform::cloud::CloudServices::resetShared();
    auto& services = platform::cloud::CloudServices::configure(withAppRules());
    auto properties = [&] {
        QStringList lines;
        for (const QJsonObject& entry :
             platform::cloud::Analytics::readEntries(services.analytics().filePath()))
            if (entry.value("type").toString() == "userProperty")
                lines << entry.value("name").toString() + "=" + entry.value("value").toString();
        return lines;
    };

    QRVAnalyticManager::setLicenseType(QRVLicenseType::otoE);
    // Records no entry at all: the expected list goes straight from license_type=E to
    // license_type=A1.
    QRVAnalyticManager::setLicenseType(std::nullopt); // keeps "E"
    QRVAnalyticManager::setLicenseType(QRVLicenseType::motoA1);
    QRVAnalyticManager::setNotificationStatus(true);
    QRVAnalyticManager::setNotificationStatus(false);
    using Status = platform::ads::TrackingAuthorization::Status;
    // Status(7) is outside the four named statuses and is recorded as unknown.
    for (Status status :
         {Status::NotDetermined, Status::Restricted, Status::Denied, Status::Authorized, Status(7)})
        QRVAnalyticManager::setTrackingAuthorizationStatus(status);

    // Each recorded call adds one entry in call order. Booleans become YES or NO, and statuses
    // become lower-camel names.
    EXPECT_EQ(properties(), (QStringList{"license_type=E", "license_type=A1", "noti_status=YES",
                                         "noti_status=NO", "att_auth_status=notDetermined",
                                         "att_auth_status=restricted", "att_auth_status=denied",
                                         "att_auth_status=authorized", "att_auth_status=unknown"}));
    platform::cloud::CloudServices::resetShared();
}
