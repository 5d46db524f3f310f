// The review form with the stand-in service, opened from a listing's detail by a signed-in person: the checks
// in their order, the add and the edit of the person's one review, the rating the service counts again, the
// failures that keep the form open and the look-up that can be tried again.
#include "CustomUI/View/QRVReviewRatingInteractiveView.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "DirectoryTestSupport.h"
#include "Managers/QRVCloudFailure.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"
#include "Scenes/BusinessReview/ReviewForm/QRVReviewSubmitFormViewController.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <QTextCursor>
#include <QTextDocument>

namespace {

using Form = QRVReviewSubmitFormViewController;
namespace cloud = platform::cloud;

class ReviewFormTest : public DirectoryScreenTest {
protected:
    void SetUp() override {
        DirectoryScreenTest::SetUp();
        // Other tests of this program stand probes in for the form and take them out again.
        QRVStoryboard(QRVStoryboard::business).registerScreen<QRVReviewSubmitFormViewController>();
    }

    // The listing "b1" with the stored statistics and the reviews of others ({author, rating}).
    std::shared_ptr<QRVBusiness> listingWithReviews(const std::vector<std::pair<QString, int>>& reviews) {
        qint64 total = 0;
        std::vector<std::pair<QString, cloud::Fields>> documents;
        for (const auto& [author, rating] : reviews) {
            total += rating;
            documents.push_back({"b1_" + author,
                                 {{"userID", author},
                                  {"user", cloud::Fields{{"userID", author}, {"displayName", author}}},
                                  {"businessID", "b1"},
                                  {"content", "của " + author},
                                  {"rating", rating},
                                  {"publishStatus", 1},
                                  {"createAt", at(100)}}});
        }
        if (!documents.empty()) {
            EXPECT_FALSE(services->console().set("Reviews", documents));
        }
        cloud::Fields fields = listing("Trường A", 1.0, 1);
        fields["reviewCount"] = qint64(reviews.size());
        fields["reviewTotalScore"] = total;
        fields["reviewAvg"] = reviews.empty() ? 0.0 : double(total) / double(reviews.size());
        EXPECT_FALSE(services->console().set("Businesses", "b1", fields));
        return readListing("b1");
    }

    // The detail of the listing, then its write-review button; answers the form once it is on top.
    Form* openForm(const std::shared_ptr<QRVBusiness>& business) {
        detail = showDetail(business);
        EXPECT_TRUE(waitFor([&] { return detail->isDidLoadData && !detail->isLoadingData; }));
        QCoreApplication::processEvents();
        tap(detail->btnSubmitReview);
        return waitForTop<Form>();
    }

    bool waitReady(Form* form) {
        return waitFor([&] { return form->btnSubmit->isEnabled(); });
    }

    void rate(Form* form, double stars, const QString& text) {
        form->viewRatingInteractive->rateValue = stars;
        form->viewRatingInteractive->reloadRating();
        form->txvContent->setPlainText(text);
    }

    // Taps submit and answers the title of the alert that follows.
    QString submit(Form* form) {
        tap(form->btnSubmit);
        waitFor([&] { return shownAlert() != nullptr; });
        return shownAlert() ? shownAlert()->alertTitle().value_or(QString()) : QString();
    }

    cloud::Fields stored(const QString& collection, const QString& id) {
        cloud::DocumentSnapshot snapshot;
        EXPECT_FALSE(services->console().get(collection, id, snapshot));
        return snapshot.data();
    }

    QString uid() const { return services->accounts().currentUser()->uid(); }

    QRVBusinessDetailViewController* detail = nullptr;
};

TEST_F(ReviewFormTest, ChecksStarsThenTextAndAddsTheFirstReview) {
    signIn("Lan");
    auto business = listingWithReviews({{"other", 4}});
    Form* form = openForm(business);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isModalInPresentation());
    ASSERT_TRUE(waitReady(form));
    EXPECT_TRUE(form->_isSubmitGrandNewReview);
    EXPECT_EQ(form->viewRatingInteractive->rateValue, 0.0);
    EXPECT_TRUE(form->txvContent->toPlainText().isEmpty());

    struct Case {
        double stars;
        QString text;
        QString alert;
    };
    const Case checks[] = {
        {0, "", "Vui lòng chọn xếp hạng"},
        {0, "Tốt", "Vui lòng chọn xếp hạng"},
        {3, "", "Vui lòng nhập nội dung đánh giá"},
        {3, "   ", "Vui lòng nhập nội dung đánh giá"},
    };
    for (const Case& c : checks) {
        rate(form, c.stars, c.text);
        EXPECT_EQ(submit(form), c.alert) << c.stars << " " << c.text.toStdString();
        answerAlert("OK");
    }
    EXPECT_EQ(eventCount("BUSINESS_TAP_BUTTON_SUBMIT_REVIEW_ON_FORM"), 0);

    // Line breaks are content, and the text is kept as typed.
    rate(form, 2, "\n ");
    EXPECT_EQ(submit(form), "Gửi đánh giá thành công");
    const cloud::Fields review = stored("Reviews", "b1_" + uid());
    EXPECT_EQ(review.at("content").text(), QString("\n "));
    EXPECT_EQ(review.at("rating").integer(), 2);
    EXPECT_EQ(eventCount("BUSINESS_TAP_BUTTON_SUBMIT_REVIEW_ON_FORM"), 1);

    // The service counts both reviews; the detail's own listing shows what it counted.
    ASSERT_TRUE(waitFor([&] { return business->reviewCount == 2; }));
    EXPECT_EQ(business->reviewTotalScore, 6);
    EXPECT_DOUBLE_EQ(business->reviewAvg, 3.0);
    EXPECT_DOUBLE_EQ(business->rankScore, 2 / 50.0 + 3.0 / 5.0);
    EXPECT_EQ(stored("Businesses", "b1").at("reviewCount").integer(), 2);

    answerAlert("OK");
    ASSERT_TRUE(waitFor([&] { return top() == detail; }));
}

TEST_F(ReviewFormTest, EditsThePersonsOneReview) {
    signIn("Lan");
    const QString me = uid();
    auto business = listingWithReviews({{"other", 5}, {me, 3}});
    Form* form = openForm(business);
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    EXPECT_FALSE(form->_isSubmitGrandNewReview);
    EXPECT_EQ(form->_oldRating, 3);
    EXPECT_EQ(form->viewRatingInteractive->rateValue, 3.0);
    EXPECT_EQ(form->txvContent->toPlainText(), "của " + me);

    rate(form, 5, "Rất tốt");
    EXPECT_EQ(submit(form), "Gửi đánh giá thành công");
    ASSERT_TRUE(waitFor([&] { return business->reviewTotalScore == 10; }));
    EXPECT_EQ(business->reviewCount, 2);
    EXPECT_DOUBLE_EQ(business->reviewAvg, 5.0);
    std::vector<cloud::DocumentSnapshot> reviews;
    services->console().query(cloud::Query("Reviews"), reviews);
    EXPECT_EQ(reviews.size(), 2u);
    EXPECT_EQ(stored("Reviews", "b1_" + me).at("content").text(), QString("Rất tốt"));
}

TEST_F(ReviewFormTest, AFailedSubmissionKeepsTheFormAndCountsTheRetryOnce) {
    signIn("Lan");
    auto business = listingWithReviews({});
    Form* form = openForm(business);
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    rate(form, 4, "Thầy dạy kỹ");
    // Each failure is told as what it is: only one a retry may mend is the network's.
    const std::vector<std::pair<std::optional<cloud::CloudError>, QString>> failures = {
        {std::nullopt, "Đã có lỗi xảy ra, vui lòng kiểm tra lại kết nối mạng."},
        {cloud::CloudError::invalidArgument("refused"), Form::kSubmitRefused},
        {cloud::CloudError::storageFull("full"), QRVCloudFailure::kStorageFullMessage},
    };
    for (const auto& [error, says] : failures) {
        services->documents().switches().failNextCall(error);
        EXPECT_EQ(submit(form), says);
        answerAlert("OK");
        EXPECT_EQ(top(), form);
        EXPECT_EQ(form->txvContent->toPlainText(), "Thầy dạy kỹ");
        EXPECT_EQ(form->viewRatingInteractive->rateValue, 4.0);
        EXPECT_EQ(business->reviewCount, 0);
    }

    EXPECT_EQ(submit(form), "Gửi đánh giá thành công");
    ASSERT_TRUE(waitFor([&] { return business->reviewCount == 1; }));
    EXPECT_EQ(business->reviewTotalScore, 4);
}

TEST_F(ReviewFormTest, AFailedLookUpCanBeTriedAgainOrClosed) {
    signIn("Lan");
    auto business = listingWithReviews({});
    for (const QString answer : {"Thử lại", "Đóng"}) {
        detail = showDetail(business);
        ASSERT_TRUE(waitFor([&] { return detail->isDidLoadData && !detail->isLoadingData; }));
        services->documents().switches().failNextCall();
        tap(detail->btnSubmitReview);
        ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
        EXPECT_EQ(shownAlert()->alertTitle(),
                  "Không thể kết nối đến máy chủ, vui lòng kiểm tra kết nối mạng.");
        auto* sheet = qobject_cast<platform::ui::NavigationController*>(detail->presentedViewController());
        ASSERT_TRUE(sheet);
        auto* form = qobject_cast<Form*>(sheet->topViewController());
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->btnSubmit->isEnabled());
        EXPECT_TRUE(form->viewContainer->isHidden());
        QPointer<Form> alive = form;
        answerAlert(answer);
        if (answer == "Thử lại") {
            ASSERT_TRUE(waitReady(form));
            EXPECT_FALSE(form->viewContainer->isHidden());
            EXPECT_FALSE(form->indicatorLoading->isAnimating());
        } else {
            ASSERT_TRUE(waitFor([&] { return !alive; }));
            EXPECT_EQ(top(), detail);
        }
        window->setRootViewController(nullptr);
        flushDeletes();
    }
}

// Each person's form holds a stale copy of the listing; the service still counts both reviews.
TEST_F(ReviewFormTest, TwoReviewsInQuickSuccessionBothCount) {
    auto business = listingWithReviews({});
    auto staleA = readListing("b1");
    auto staleB = readListing("b1");
    int answered = 0;
    auto review = [&](const QString& name, int rating) {
        signIn(name);
        auto record = std::make_shared<QRVReview>();
        record->user = QRVUser::currentUser();
        record->userID = uid();
        record->businessID = "b1";
        record->rating = rating;
        record->content = name;
        bool added = false;
        QRVDataProviderManager::addReview(record, [&](bool success, auto) { added = success; });
        ASSERT_TRUE(waitFor([&] { return added; }));
    };
    review("An", 5);
    review("Bình", 2);
    // Both forms send what their stale copies hold, one right after the other.
    for (const auto& copy : {staleA, staleB})
        QRVDataProviderManager::updateBusinessReviewInfos(copy,
                                                          [&](bool success, auto) { answered += success; });
    ASSERT_TRUE(waitFor([&] { return answered == 2; }));
    const cloud::Fields counted = stored("Businesses", "b1");
    EXPECT_EQ(counted.at("reviewCount").integer(), 2);
    EXPECT_EQ(counted.at("reviewTotalScore").integer(), 7);
    EXPECT_DOUBLE_EQ(counted.at("reviewAvg").doubleValue().value_or(-1), 3.5);
    EXPECT_DOUBLE_EQ(counted.at("rankScore").doubleValue().value_or(-1), 2 / 50.0 + 3.5 / 5.0);
}

// Typing brings the desktop's keyboard, which takes no room: the submit button keeps its margin above the
// screen's edge while the text is edited and after.
TEST_F(ReviewFormTest, TheSubmitButtonKeepsItsMarginWhileTheTextIsEdited) {
    signIn("Lan");
    Form* form = openForm(listingWithReviews({}));
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    QWidget* view = form->view();
    const auto margin = [&] {
        return view->height() - form->btnSubmit->mapTo(view, QPoint(0, form->btnSubmit->height())).y();
    };
    const int resting = margin();
    EXPECT_GE(resting, 16);
    form->txvContent->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(platform::ui::Keyboard::isShown());
    EXPECT_EQ(margin(), resting);
    form->txvContent->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(margin(), resting);
}

// A person whose review exists in any state finds it, reads what state it is in, and may change it; an edit
// of a review moderation hid keeps it hidden.
TEST_F(ReviewFormTest, ThePersonsReviewIsFoundWhateverItsStateAndSaysWhichItIs) {
    signIn("Lan");
    const QString me = uid();
    struct Case {
        qint64 status;
        QString says;
    };
    const Case cases[] = {
        {1, Form::kStateEditing},
        {2, Form::kStateHidden},
        {11, Form::kStateWaiting},
        {12, Form::kStateRejected},
    };
    for (const Case& c : cases) {
        auto business = listingWithReviews({{"other", 5}, {me, 3}});
        ASSERT_FALSE(services->console().update("Reviews", "b1_" + me, {{"publishStatus", c.status}}));
        Form* form = openForm(business);
        ASSERT_TRUE(form);
        ASSERT_TRUE(waitReady(form)) << c.status;
        EXPECT_FALSE(form->_isSubmitGrandNewReview) << c.status;
        EXPECT_EQ(form->viewRatingInteractive->rateValue, 3.0) << c.status;
        EXPECT_FALSE(form->lblState->isHidden()) << c.status;
        EXPECT_EQ(form->lblState->text(), c.says) << c.status;

        rate(form, 4, "Sửa lại");
        EXPECT_EQ(submit(form), "Gửi đánh giá thành công") << c.status;
        answerAlert("OK");
        const cloud::Fields stored = this->stored("Reviews", "b1_" + me);
        EXPECT_EQ(stored.at("content").text(), QString("Sửa lại")) << c.status;
        EXPECT_EQ(stored.at("publishStatus").integer(), c.status) << c.status;
        window->setRootViewController(nullptr);
        flushDeletes();
    }
}

TEST_F(ReviewFormTest, AListingOfThePersonsOwnTakesNoReview) {
    signIn("Lan");
    listingWithReviews({});
    ASSERT_FALSE(services->console().update("Businesses", "b1", {{"userID", uid()}}));
    Form* form = openForm(readListing("b1"));
    ASSERT_TRUE(form);
    // The button shows that it cannot send, and why, right under it.
    ASSERT_TRUE(waitFor([&] { return !form->lblSubmitReason->isHidden(); }));
    EXPECT_EQ(form->lblSubmitReason->text(), Form::kOwnListing);
    EXPECT_FALSE(form->btnSubmit->isEnabled());
    EXPECT_TRUE(form->btnSubmit->property("_ui_backgroundColor").value<platform::ui::Color>() ==
                platform::ui::Color::system(platform::ui::SystemColor::SystemFill));
    QCoreApplication::processEvents();
    const QRect button = form->btnSubmit->geometry();
    const QRect reason = form->lblSubmitReason->geometry();
    EXPECT_GE(reason.top(), button.bottom());
    EXPECT_LE(reason.top() - button.bottom(), 24);
    EXPECT_TRUE(form->lblState->isHidden());
    // Neither the stars nor the box take a touch or a key.
    tap(form->viewRatingInteractive->imgStars[2]);
    EXPECT_EQ(form->viewRatingInteractive->rateValue, 0.0);
    tap(form->txvContent);
    EXPECT_FALSE(form->txvContent->hasFocus());
    EXPECT_FALSE(platform::ui::Keyboard::isShown());
}

// The room left comes under the box in a place kept for it: the submit button stays under the finger and
// nothing covers the text or the button, with the keyboard up or not.
TEST_F(ReviewFormTest, TheRoomLeftComesWithoutMovingTheButtonOrCoveringTheText) {
    signIn("Lan");
    Form* form = openForm(listingWithReviews({}));
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    QWidget* view = form->view();
    const auto place = [&](const QWidget* w) { return QRect(w->mapTo(view, QPoint()), w->size()); };
    for (const bool keyboard : {false, true}) {
        form->txvContent->setPlainText("Ngắn");
        if (keyboard)
            form->txvContent->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(platform::ui::Keyboard::isShown(), keyboard);
        const QRect button = place(form->btnSubmit);
        form->txvContent->setPlainText(QString(3900, 'a'));
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->lblTextRoom->isVisible()) << keyboard;
        EXPECT_EQ(place(form->btnSubmit), button) << keyboard;
        const QRect room = place(form->lblTextRoom);
        EXPECT_FALSE(room.intersects(place(form->txvContent))) << keyboard;
        EXPECT_FALSE(room.intersects(button)) << keyboard;
        EXPECT_TRUE(view->rect().contains(room)) << keyboard;
    }
}

// A long review scrolls in its box with a phone's thin indicator, and the box keeps its rounded corners: no
// desktop scroll bar squares them.
TEST_F(ReviewFormTest, ALongReviewKeepsTheBoxsRoundedCorners) {
    signIn("Lan");
    Form* form = openForm(listingWithReviews({}));
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    form->txvContent->setPlainText(QString("Thầy dạy kỹ, lịch học linh hoạt.\n").repeated(40));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->txvContent->verticalScrollBar()->isVisible());
    const QImage drawn = form->view()->grab().toImage();
    const QRect box(form->txvContent->mapTo(form->view(), QPoint()), form->txvContent->size());
    const QColor backdrop = drawn.pixelColor(box.right() + 4, box.top() + box.height() / 2);
    for (const QPoint corner : {box.topRight(), box.bottomRight(), box.topLeft(), box.bottomLeft()})
        EXPECT_EQ(drawn.pixelColor(corner), backdrop) << corner.x() << "," << corner.y();
}

// A text over the service's limit is never sent only to be refused: the form counts characters and lines as
// the service does, shows the room left near the limit, keeps the text and says what is too long and by how
// much.
TEST_F(ReviewFormTest, ATextTooLongIsKeptAndToldByHowMuch) {
    signIn("Lan");
    auto business = listingWithReviews({});
    Form* form = openForm(business);
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> room;
        std::optional<QString> says;
    };
    const std::vector<Case> cases = {
        {"short", "Tốt", std::nullopt, std::nullopt},
        {"200 left", QString(3800, 'a'), "200", std::nullopt},
        {"12 over", QString(4012, 'a'), "\u221212",
         "Mỗi đánh giá có tối đa 4.000 ký tự. Vui lòng bớt 12 ký tự rồi gửi lại."},
        {"55 short lines", QString("Tốt\n").repeated(54) + "Tốt", "\u22125 dòng",
         "Mỗi đánh giá có tối đa 50 dòng. Vui lòng bớt 5 dòng rồi gửi lại."},
        {"both", QString(4001, 'a') + QString("\n").repeated(51), "\u221252",
         "Mỗi đánh giá có tối đa 4.000 ký tự và 50 dòng. Vui lòng bớt 52 ký tự và 2 dòng rồi gửi lại."},
    };
    for (const Case& c : cases) {
        rate(form, 5, c.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->lblTextRoom->isVisible() ? std::optional(form->lblTextRoom->text()) : std::nullopt,
                  c.room)
            << c.name;
        if (!c.says)
            continue;
        EXPECT_EQ(submit(form), "Đánh giá quá dài") << c.name;
        EXPECT_EQ(shownAlert()->message(), c.says) << c.name;
        answerAlert("OK");
        EXPECT_EQ(top(), form) << c.name;
        EXPECT_EQ(form->txvContent->toPlainText(), c.text) << c.name;
    }
    cloud::DocumentSnapshot none;
    EXPECT_FALSE(services->console().get("Reviews", "b1_" + uid(), none));
    EXPECT_FALSE(none.exists());
}

// After the success alert the detail shows the new review at the top, and the directory row the new figures.
TEST_F(ReviewFormTest, ASentReviewShowsInTheDetailAndTheDirectoryAtOnce) {
    signIn("Lan");
    listingWithReviews({{"other", 2}});
    ASSERT_FALSE(services->console().set("Reviews", "b1_older",
                                         {{"userID", "older"},
                                          {"businessID", "b1"},
                                          {"content", "cũ"},
                                          {"rating", 2},
                                          {"publishStatus", 1},
                                          {"createAt", at(50)}}));
    auto* directory = showListing();
    ASSERT_TRUE(waitFor([&] { return directory->isDidLoadData && !directory->businessList.empty(); }));
    auto* row = rowCell<QRVBusinessListingItemTableViewCell>(directory->tableView, 1);
    ASSERT_TRUE(row);
    const auto average = [](double value) {
        return QString::asprintf(QRVBusinessListingItemTableViewCell::kAverageFormat.toLatin1().constData(),
                                 value);
    };
    EXPECT_EQ(row->lblRatingAvg->text(), average(2.0));
    tap(row);
    detail = waitForTop<QRVBusinessDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->isDidLoadData && !detail->isLoadingData; }));
    QCoreApplication::processEvents();
    tap(detail->btnSubmitReview);
    Form* form = waitForTop<Form>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    rate(form, 5, "Mới viết");
    EXPECT_EQ(submit(form), "Gửi đánh giá thành công");
    answerAlert("OK");
    ASSERT_TRUE(waitFor([&] { return top() == detail; }));
    ASSERT_TRUE(waitFor([&] { return detail->isDidLoadData && !detail->isLoadingData; }));
    const QStringList rows = rowNames(detail->tableViewData);
    const qsizetype reviews = rows.indexOf("title:" + QRVBusinessDetailViewController::kReviewsTitle);
    ASSERT_GE(reviews, 0) << rows.join(", ").toStdString();
    EXPECT_EQ(rows.mid(reviews + 1), QStringList({"review:Mới viết", "review:của other", "review:cũ"}))
        << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains("rating"));

    // Back in the directory, the row shows what the service counted: 3 reviews, 9 stars.
    ASSERT_TRUE(waitFor([&] { return detail->business->reviewCount == 3; }));
    detail->navigationController()->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return top() == directory; }));
    row = rowCell<QRVBusinessListingItemTableViewCell>(directory->tableView, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lblRatingAvg->text(), average(3.0));
}

TEST_F(ReviewFormTest, TheTextKeepsClearOfItsBoxsEdge) {
    signIn("Lan");
    Form* form = openForm(listingWithReviews({}));
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitReady(form));
    form->txvContent->setPlainText("Thầy dạy kỹ");
    const QRect caret = form->txvContent->cursorRect(QTextCursor(form->txvContent->document()));
    EXPECT_GE(caret.left(), 10);
    EXPECT_GE(caret.top(), 10);
}

} // namespace
