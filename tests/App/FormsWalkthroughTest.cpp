// The two directory forms as a teacher and learner reach them on a fresh home: signed in, the directory's
// create button opens the listing form, which is filled in with pictures from the library and sent (the
// listing waits for review and stays out of the public list); then a sample listing is reviewed, its rating
// changes in the detail and the directory, and a second visit finds the review and its state. Screenshots of
// both forms, light and dark, go to build/screenshots/walk-forms-*.png.
#include "App/QRVAppDelegate.h"
#include "Common/QRVThemeManager.h"
#include "CustomUI/View/QRVReviewRatingInteractiveView.h"
#include "Data/QRVConfigurationManager.h"
#include "DirectoryWalkthroughSupport.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAdManager.h"
#include "Managers/QRVReview.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"
#include "Scenes/BusinessReview/ReviewForm/QRVReviewSubmitFormViewController.h"
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormFieldInputTableViewCell.h"
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormViewController.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"
#include "support/Screenshots.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <limits>

namespace {

using platform::ui::InterfaceStyle;
using SubmitForm = QRVBusinessSubmitBusinessFormViewController;
using Row = SubmitForm::CellType;
namespace cloud = platform::cloud;

// Drives one full walk per interface style through the listing form and the review form, using the
// screenshot, alert, picture and typing helpers below; it leans on DirectoryWalkTest for the
// launch, row scrolling and settling, and on its `look` for the screenshot names.
class FormsWalkthroughTest : public DirectoryWalkTest {
protected:
    // The review form's texts are in a text view and buttons, so it may have no label to check.
    void shoot(const QString& name, int labelsAtLeast = 1) {
        // The short pause and flushDeletes come before the label check and the capture, so both
        // see the screen after the step's events have been handled.
        QTest::qWait(150);
        flushDeletes();
        // labelsAtLeast defaults to 1 for the listing steps; the review form steps pass 0.
        expectLabelsReadable(window.get(), labelsAtLeast);
        saveScreenshot(window.get(), "walk-forms-" + name + "-" + look + ".png");
    }

    // The alert that answers a submission. Its pictures are encoded and sent while the progress box shows,
    // which a loaded machine may take long to do: the wait follows that work to its end, not a clock, and
    // only then looks for the alert.
    platform::ui::AlertController* answerToSubmission() {
        using platform::ui::ProgressOverlay;
        // The timeout is the largest int, so this ends only when the overlay is gone or has left
        // its Indicator state. A slow machine therefore delays the test rather than failing it,
        // and a submission that never ends stalls the test here.
        QTest::qWaitFor(
            [] {
                ProgressOverlay* overlay = ProgressOverlay::current();
                // No current overlay counts as finished, which covers an overlay already dismissed
                // before the first check.
                return !overlay || overlay->state() != ProgressOverlay::State::Indicator;
            },
            std::numeric_limits<int>::max());
        // Only after the work ends does the ordinary, time-bounded wait for an alert on top begin;
        // it can return null, which callers assert on.
        return waitForTop<platform::ui::AlertController>();
    }

    // Returns the first visible button among all descendants of `in` whose text matches exactly,
    // or null; hidden buttons with the same text are skipped.
    QAbstractButton* visibleButton(QWidget* in, const QString& text) {
        for (QAbstractButton* candidate : in->findChildren<QAbstractButton*>())
            if (candidate->isVisible() && candidate->text() == text)
                return candidate;
        return nullptr;
    }

    // Taps the button with that text on the alert on top. An ASSERT in a void helper returns only
    // from the helper, so after a failure here the walk carries on and its later waits fail in
    // turn.
    void answerTop(const QString& text) {
        auto* alert = waitForTop<platform::ui::AlertController>();
        ASSERT_TRUE(alert);
        QAbstractButton* button = visibleButton(alert->view(), text);
        ASSERT_TRUE(button) << text.toStdString();
        tap(button);
        // Events are processed and deletions flushed so the dismissed alert is gone before the
        // caller's next waitForTop looks at the top screen.
        QCoreApplication::processEvents();
        flushDeletes();
    }

    // Answers the image picker on top with a generated picture: a solid fill with a lighter
    // ellipse inset by a fifth of each side, e.g. 800x800 gives the ellipse in a 480x480 rect at
    // (160,160).
    void pick(const QColor& colour, QSize size) {
        auto* picker = waitForTop<platform::ui::ImagePickerController>();
        ASSERT_TRUE(picker);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QPainter p(&image);
        p.setBrush(colour.lighter(150));
        p.drawEllipse(
            QRect(QPoint(0, 0), size)
                .adjusted(size.width() / 5, size.height() / 5, -size.width() / 5, -size.height() / 5));
        p.end();
        // The file name takes the colour's hex name without its '#', so #0984e3 becomes
        // picked-0984e3.png under the test's home, and the walk's two colours get separate files.
        const QString path = home.filePath(QString("picked-%1.png").arg(colour.name().mid(1)));
        ASSERT_TRUE(image.save(path));
        // The picker gets the saved path; callers then wait for the form to be back on top.
        picker->pick(path);
    }

    // Types into the form field of that row, after rowCell scrolls it into view. Multi-line fields
    // take the text through their text view. QLineEdit::insert does not emit textEdited, so
    // single-line fields get it emitted by hand with the whole new text, as typing would.
    void typeInto(SubmitForm* form, Row row, const QString& text) {
        auto* cell = rowCell<QRVBusinessSubmitBusinessFormFieldInputTableViewCell>(form->tableView, int(row));
        ASSERT_TRUE(cell);
        if (cell->txvInput) {
            cell->txvInput->insertPlainText(text);
        } else {
            cell->txfInput->insert(text);
            emit cell->txfInput->textEdited(cell->txfInput->text());
        }
    }

    void walk(InterfaceStyle style) {
        ASSERT_TRUE(launchToDirectoryTab(style));

        // A teacher signs in with Facebook.
        cloud::CloudServices* services = cloud::CloudServices::shared();
        ASSERT_TRUE(services);
        // The test's identity provider issues a Facebook token for a made-up profile. Sign-in must
        // finish before the form is opened; its callback only flags completion and ignores both
        // arguments.
        const QString token = services->identityProvider().issueFacebookToken({"fb-minh", "Thầy Minh", ""});
        bool signedIn = false;
        services->accounts().signIn(cloud::Credential::facebook(token), [&](auto, auto) { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; }));

        // The directory's create button opens the listing form, empty for a first listing.
        auto* listing = waitForTop<QRVBusinessListingViewController>();
        ASSERT_TRUE(listing);
        settle(listing);
        // The create button is found by its shown title among the visible buttons of the whole
        // window.
        QAbstractButton* create =
            visibleButton(window.get(), QRVBusinessListingViewController::kCreateButtonTitle);
        ASSERT_TRUE(create);
        tap(create);
        auto* form = waitForTop<SubmitForm>();
        ASSERT_TRUE(form);
        // Submit is waited on until enabled, so the first screenshot shows the form ready.
        ASSERT_TRUE(waitFor([&] { return form->btnSubmit->isEnabled(); }));
        shoot("01-listing-form-empty");

        tap(rowCell<QRVBusinessSubmitBusinessFormFieldInputTableViewCell>(form->tableView,
                                                                          int(Row::imageProfile))
                ->btnAction);
        pick(QColor("#0984e3"), {800, 800});
        ASSERT_EQ(waitForTop<SubmitForm>(), form);
        tap(rowCell<QRVBusinessSubmitBusinessFormFieldInputTableViewCell>(form->tableView, int(Row::type))
                ->btnAction);
        // The type button opens an alert of choices; answering with the exact title picks the
        // type.
        answerTop("Giáo viên");
        typeInto(form, Row::name, "Thầy Nguyễn Văn Minh");
        typeInto(form, Row::instruction,
                 "Dạy lái xe hạng B1, B2 tại Hà Nội. Học phí trọn gói, lịch học linh hoạt.");
        typeInto(form, Row::phone, "0912345678");
        typeInto(form, Row::email, "minh@example.vn");
        typeInto(form, Row::address, "12 Tôn Đức Thắng");
        // Province, district and ward are written straight into the edited business, not chosen
        // through the pickers; reloadData afterwards makes the rows show them before the
        // screenshot.
        form->editingBusiness->provinceID = 1;
        form->editingBusiness->provinceName = "Hà Nội";
        form->editingBusiness->districtID = 6;
        form->editingBusiness->districtName = "Đống Đa";
        form->editingBusiness->wardID = 5;
        form->editingBusiness->wardName = "Văn Miếu";
        form->tableView->reloadData();
        form->tableView->scrollToRow({0, 0}, platform::ui::TableView::ScrollPosition::Top, false);
        shoot("02-listing-form-top");
        tap(rowCell<QRVBusinessSubmitBusinessFormFieldInputTableViewCell>(form->tableView,
                                                                          int(Row::certPicker))
                ->btnAction);
        pick(QColor("#00b894"), {1600, 1000});
        ASSERT_EQ(waitForTop<SubmitForm>(), form);
        // The certificate picker row is scrolled to the bottom edge to show the end of the form.
        form->tableView->scrollToRow({0, int(Row::certPicker)},
                                     platform::ui::TableView::ScrollPosition::Bottom, false);
        shoot("03-listing-form-bottom");

        tap(form->btnSubmit);
        auto* done = answerToSubmission();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->alertTitle(), "Đăng ký thành công");
        shoot("04-listing-sent");
        answerTop("OK");
        ASSERT_EQ(waitForTop<QRVBusinessListingViewController>(), listing);

        // The listing waits for review and is not in the public directory.
        std::vector<cloud::DocumentSnapshot> listings, mine;
        // The console query reads the stored Businesses documents directly, not through the app.
        // Exactly one must carry the new name, so no submission or a duplicate fails here.
        services->console().query(cloud::Query("Businesses"), listings);
        for (const auto& stored : listings)
            if (stored.value("name") && stored.value("name")->text() == "Thầy Nguyễn Văn Minh")
                mine.push_back(stored);
        ASSERT_EQ(mine.size(), 1u);
        // The stored document's publishStatus must be 11, and the listing must be missing from
        // what the app's own provider returns below.
        EXPECT_EQ(mine.front().data().at("publishStatus").integer(), 11);
        std::optional<std::vector<std::shared_ptr<QRVBusiness>>> shown;
        bool answered = false;
        // Null for all four filter arguments and 100 as the size; the callback keeps the list it
        // gets, and answered marks that it ran.
        QRVDataProviderManager::getBusinesses(nullptr, nullptr, nullptr, nullptr, 100, [&](bool, auto list) {
            shown = std::move(list);
            answered = true;
        });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        ASSERT_TRUE(shown);
        for (const auto& business : *shown)
            EXPECT_NE(business->name, "Thầy Nguyễn Văn Minh");

        // The best ranked sample listing gets a review; its average and count change.
        tap(rowCell(listing->tableView, 1));
        auto* detail = waitForTop<QRVBusinessDetailViewController>();
        ASSERT_TRUE(detail);
        // The shared business object is kept, so its count and average read before the review can
        // be compared with the same object afterwards; the waits below watch it change.
        const std::shared_ptr<QRVBusiness> reviewed = detail->business;
        const qint64 countBefore = reviewed->reviewCount;
        const double averageBefore = reviewed->reviewAvg;
        tap(detail->btnSubmitReview);
        auto* review = waitForTop<QRVReviewSubmitFormViewController>();
        ASSERT_TRUE(review);
        ASSERT_TRUE(waitFor([&] { return review->btnSubmit->isEnabled(); }));
        shoot("05-review-form-empty", 0);
        // The rating is set on the view directly and reloadRating redraws it. A rating of 1 lowers
        // any average above 1, which EXPECT_LT below relies on.
        review->viewRatingInteractive->rateValue = 1;
        review->viewRatingInteractive->reloadRating();
        review->txvContent->insertPlainText("Thầy dạy kỹ nhưng lịch học hay bị đổi.");
        shoot("06-review-form-filled", 0);
        tap(review->btnSubmit);
        auto* thanks = answerToSubmission();
        ASSERT_TRUE(thanks);
        EXPECT_EQ(thanks->alertTitle(), "Gửi đánh giá thành công");
        shoot("07-review-sent", 0);
        answerTop("OK");
        ASSERT_EQ(waitForTop<QRVBusinessDetailViewController>(), detail);
        // The count is polled until it is exactly one more than before, not read once.
        ASSERT_TRUE(waitFor([&] { return reviewed->reviewCount == countBefore + 1; }));
        EXPECT_LT(reviewed->reviewAvg, averageBefore);
        // The new review heads the detail's list.
        ASSERT_TRUE(waitFor([&] { return detail->isDidLoadData && !detail->isLoadingData; }));
        ASSERT_FALSE(detail->_reviewList.empty());
        EXPECT_EQ(detail->_reviewList.front()->content, "Thầy dạy kỹ nhưng lịch học hay bị đổi.");
        shoot("08-detail-after-review");
        // Going back without animation lets waitForTop find the listing straight away.
        detail->navigationController()->popViewController(false);
        ASSERT_EQ(waitForTop<QRVBusinessListingViewController>(), listing);
        shoot("09-listing-after-review");

        // A second visit finds the review and says what state it is in, also once moderation hid it.
        const QString reviewID =
            reviewed->documentID.value_or("") + "_" + services->accounts().currentUserID();
        for (const auto& [status, name] :
             {std::pair{1, "10-review-form-again"}, {2, "11-review-form-hidden"}}) {
            // Each pass writes the status straight into that review through the console, taking a
            // false result from update as success. It then reopens the same listing and its review
            // form, which must show the stored rating of 1 and, for status 1, kStateEditing,
            // otherwise kStateHidden.
            ASSERT_FALSE(services->console().update("Reviews", reviewID, {{"publishStatus", status}}));
            tap(rowCell(listing->tableView, 1));
            detail = waitForTop<QRVBusinessDetailViewController>();
            ASSERT_TRUE(detail);
            tap(detail->btnSubmitReview);
            review = waitForTop<QRVReviewSubmitFormViewController>();
            ASSERT_TRUE(review);
            ASSERT_TRUE(waitFor([&] { return review->btnSubmit->isEnabled(); }));
            EXPECT_EQ(review->viewRatingInteractive->rateValue, 1.0);
            EXPECT_EQ(review->lblState->text(), status == 1
                                                    ? QRVReviewSubmitFormViewController::kStateEditing
                                                    : QRVReviewSubmitFormViewController::kStateHidden);
            shoot(name);
            // The form is left through its back handler called directly, and the detail is popped
            // too, so the next pass starts from the listing again.
            review->btnBackTouchUpInside();
            ASSERT_EQ(waitForTop<QRVBusinessDetailViewController>(), detail);
            detail->navigationController()->popViewController(false);
            ASSERT_EQ(waitForTop<QRVBusinessListingViewController>(), listing);
        }
    }
};

} // namespace

// Each style runs the whole walk in its own test, so the light and dark screenshot sets each come
// from a fresh start.
TEST_F(FormsWalkthroughTest, SubmitAListingAndReviewASampleLight) {
    walk(InterfaceStyle::Light);
}

// The dark walk files its screenshots under the "dark" look set by the launch.
TEST_F(FormsWalkthroughTest, SubmitAListingAndReviewASampleDark) {
    walk(InterfaceStyle::Dark);
}
