/*
 * Registers each scene controller type with the named storyboard it belongs to, grouped storyboard
 * by storyboard, so that those storyboards can later provide the screens. The feedback form is not
 * registered with a storyboard; instead, its presenting function is given to the feedback manager.
 * A function-level static flag makes every call after the first return at once, so the
 * registrations are made only once per process.
 */
#include "App/QRVScreens.h"

#include "Common/QRVStoryboard.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Scenes/About/QRVAboutViewController.h"
#include "Scenes/Admin/QRVAdminBusinessRatingReviewViewController.h"
#include "Scenes/Admin/QRVAdminBusinessReviewViewController.h"
#include "Scenes/Admin/QRVAdminCommentReviewViewController.h"
#include "Scenes/Admin/QRVAdminMasterViewController.h"
#include "Scenes/Admin/QRVAdminPromotionAdReviewViewController.h"
#include "Scenes/Admin/QRVAdminUserFeedbackViewController.h"
#include "Scenes/Auth/QRVAuthMainMasterViewController.h"
#include "Scenes/Auth/QRVAuthSignInViewController.h"
#include "Scenes/Auth/QRVAuthUserFullnameInputViewController.h"
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"
#include "Scenes/BusinessReview/ReviewForm/QRVReviewSubmitFormViewController.h"
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormViewController.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"
#include "Scenes/Exam/QRVExamDashboardV2ViewController.h"
#include "Scenes/Exam/QRVExamResultV2ViewController.h"
#include "Scenes/Exam/QRVExamTakingIntroViewController.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"
#include "Scenes/Feedback/QKUserFeedbackFormViewController.h"
#include "Scenes/Law/QRVLawChildViewController.h"
#include "Scenes/Law/QRVLawMasterViewController.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "Scenes/Notification/QRVNotificationItemEditViewController.h"
#include "Scenes/Notification/QRVNotificationViewController.h"
#include "Scenes/Offer/QRVOfferArticleDetailViewController.h"
#include "Scenes/QuestionComment/QRVQuestionCommentViewController.h"
#include "Scenes/Setting/QRVDriverLicenseSettingViewController.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiChildViewController.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiMasterViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"
#include "Scenes/Tip/QRVTipMasterViewController.h"
#include "Scenes/Tip/QRVTipPracticeViewController.h"
#include "Scenes/Tip/QRVTipTheoryViewController.h"

void QRVScreens::registerAll() {
    // The flag outlives each call, so a second call to registerAll finds it set and returns
    // without registering anything again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    // Each QRVStoryboard here is a local handle built from one of the storyboard names;
    // registerScreen is called on it once for each controller type that storyboard holds.
    const QRVStoryboard main(QRVStoryboard::main);
    main.registerScreen<QRVSplashScreenViewController>();
    main.registerScreen<QRVTabBarViewController>();

    // The setting storyboard also holds the about screen and the licence picker, not only the
    // driver licence settings.
    const QRVStoryboard setting(QRVStoryboard::setting);
    setting.registerScreen<QRVAboutViewController>();
    setting.registerScreen<QRVLicensePickerViewController>();
    setting.registerScreen<QRVDriverLicenseSettingViewController>();

    const QRVStoryboard sign(QRVStoryboard::sign);
    sign.registerScreen<QRVSignMasterViewController>();
    sign.registerScreen<QRVSignChildViewController>();
    sign.registerScreen<QRVSignDetailViewController>();

    const QRVStoryboard learning(QRVStoryboard::learning);
    learning.registerScreen<QRVLicenseLearningDashboardViewController>();
    learning.registerScreen<QRVQuestionLearningMasterViewController>();
    learning.registerScreen<QRVQuestionDetailViewController>();

    // This storyboard's name is driverLicensePractice, and it holds the four exam screens, from
    // the dashboard through the result.
    const QRVStoryboard practice(QRVStoryboard::driverLicensePractice);
    practice.registerScreen<QRVExamDashboardV2ViewController>();
    practice.registerScreen<QRVExamTakingIntroViewController>();
    practice.registerScreen<QRVExamTakingMasterV2ViewController>();
    practice.registerScreen<QRVExamResultV2ViewController>();

    const QRVStoryboard tip(QRVStoryboard::tip);
    tip.registerScreen<QRVTipMasterViewController>();
    tip.registerScreen<QRVTipTheoryViewController>();
    tip.registerScreen<QRVTipPracticeViewController>();

    const QRVStoryboard law(QRVStoryboard::law);
    law.registerScreen<QRVLawMasterViewController>();
    law.registerScreen<QRVLawChildViewController>();

    // The storyboard named about holds the QRV3BuocOnThi master and child screens; the about
    // screen itself is registered with setting above.
    const QRVStoryboard about(QRVStoryboard::about);
    about.registerScreen<QRV3BuocOnThiMasterViewController>();
    about.registerScreen<QRV3BuocOnThiChildViewController>();

    const QRVStoryboard notification(QRVStoryboard::notification);
    notification.registerScreen<QRVNotificationViewController>();
    notification.registerScreen<QRVNotificationItemEditViewController>();

    // The feedback form comes from its nib; the feedback prompt opens it through the manager.
    QKUserFeedbackManagerV2::setFormPresenter(&QKUserFeedbackFormViewController::present);

    // The admin storyboard holds its master screen and five review screens: promotion ads,
    // businesses, business ratings, comments and user feedback.
    const QRVStoryboard admin(QRVStoryboard::admin);
    admin.registerScreen<QRVAdminMasterViewController>();
    admin.registerScreen<QRVAdminPromotionAdReviewViewController>();
    admin.registerScreen<QRVAdminBusinessReviewViewController>();
    admin.registerScreen<QRVAdminBusinessRatingReviewViewController>();
    admin.registerScreen<QRVAdminCommentReviewViewController>();
    admin.registerScreen<QRVAdminUserFeedbackViewController>();

    const QRVStoryboard offer(QRVStoryboard::offer);
    offer.registerScreen<QRVOfferArticleDetailViewController>();

    // The business storyboard holds the listing, the detail and both submit forms, one for a
    // review and one for a business.
    const QRVStoryboard business(QRVStoryboard::business);
    business.registerScreen<QRVBusinessListingViewController>();
    business.registerScreen<QRVBusinessDetailViewController>();
    business.registerScreen<QRVReviewSubmitFormViewController>();
    business.registerScreen<QRVBusinessSubmitBusinessFormViewController>();

    // The auth storyboard holds the main screen, sign-in and the full-name input screen.
    const QRVStoryboard auth(QRVStoryboard::auth);
    auth.registerScreen<QRVAuthMainMasterViewController>();
    auth.registerScreen<QRVAuthSignInViewController>();
    auth.registerScreen<QRVAuthUserFullnameInputViewController>();

    // The comment storyboard holds a single screen, the question comments.
    const QRVStoryboard comment(QRVStoryboard::comment);
    comment.registerScreen<QRVQuestionCommentViewController>();
}
