// Moderation as an administrator meets it on a fresh home: the service's own setting names the account an
// administrator (as the README says), another account sends a listing, the administrator opens the menu from
// the About tab, enables the listing in the listings' moderation list and finds it in the public directory,
// corrects a notification's title in the editor, and reads the sample offer from its notification.
// Screenshots of the menu, the moderation list with a row's actions, the directory and the offer go to
// build/screenshots/walk-moderation-*.png.
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "DirectoryWalkthroughSupport.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextView.h"
#include "Scenes/About/QRVAboutViewController.h"
#include "Scenes/Admin/QRVAdminBusinessReviewViewController.h"
#include "Scenes/Admin/QRVAdminMasterViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"
#include "Scenes/Notification/QRVNotificationItemEditViewController.h"
#include "Scenes/Notification/QRVNotificationViewController.h"
#include "Scenes/Offer/QRVOfferArticleDetailViewController.h"
#include "Scenes/Offer/QRVOfferDetailActionFooterView.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

namespace cloud = platform::cloud;
using platform::ui::InterfaceStyle;

const QString kListingName = QStringLiteral("Thầy Nguyễn Văn Minh");

class ModerationWalkthroughTest : public DirectoryWalkTest {
protected:
    // Every label on screen shows its whole text: the kit's labels, and the plain ones of the platform's
    // standard cells.
    void shoot(const QString& name, int labelsAtLeast) {
        QTest::mouseMove(window->windowHandle(), window->rect().center());
        QTest::qWait(150);
        flushDeletes();
        int plain = 0;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull() ||
                !label->visibleRegion().boundingRect().intersects(label->rect()))
                continue;
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            EXPECT_LE(label->sizeHint().height(), label->height()) << label->text().toStdString();
            ++plain;
        }
        expectLabelsReadable(window.get(), labelsAtLeast - plain);
        saveScreenshot(window.get(), "walk-moderation-" + name + ".png");
    }

    // The service's administrators are its own setting: administrators.json in its folder.
    static void nameServiceAdministrator(const QString& uid) {
        const QString folder = QDir(platform::folders::library()).filePath("CloudService");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath("administrators.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString(R"({"administratorIDs": ["%1"]})").arg(uid).toUtf8());
    }

    void signInWithFacebook(const QString& subject, const QString& name) {
        const QString token = cloud().identityProvider().issueFacebookToken({subject, name, ""});
        bool signedIn = false;
        cloud().accounts().signIn(cloud::Credential::facebook(token), [&](auto, auto) { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; }));
    }

    // A teacher sends a listing with a profile picture, then signs out.
    void sendListingAsTeacher() {
        signInWithFacebook("fb-minh", "Thầy Minh");
        auto listing = std::make_shared<QRVBusiness>();
        listing->user = QRVUser::currentUser();
        listing->userID = cloud().accounts().currentUser()->uid();
        listing->type = QRVBusinessType::teacher;
        listing->name = kListingName;
        listing->instruction = "Dạy lái xe hạng B1, B2 tại Hà Nội, lịch học linh hoạt.";
        listing->phone = "0912345678";
        listing->address = "12 Tôn Đức Thắng";
        listing->provinceID = 1;
        listing->provinceName = "Hà Nội";
        listing->districtID = 6;
        listing->districtName = "Đống Đa";
        listing->wardID = 5;
        listing->wardName = "Văn Miếu";
        QPixmap picture(400, 400);
        picture.fill(QColor("#0984e3"));
        QPainter p(&picture);
        p.setBrush(QColor("#74b9ff"));
        p.drawEllipse(QRect(80, 80, 240, 240));
        p.end();
        std::optional<bool> sent;
        QRVDataProviderManager::submitBusiness(false, listing, picture, std::nullopt,
                                               [&](bool success, auto) { sent = success; });
        ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
        ASSERT_TRUE(*sent);
        cloud().accounts().signOut();
    }

    cloud::DocumentSnapshot storedListing() {
        std::vector<cloud::DocumentSnapshot> listings, found;
        cloud().console().query(cloud::Query("Businesses"), listings);
        for (const auto& listing : listings)
            if (listing.value("name") && listing.value("name")->text() == kListingName)
                found.push_back(listing);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? cloud::DocumentSnapshot() : found.front();
    }

    // The row of the table whose cell shows a label with that text.
    void tapRowShowing(platform::ui::TableView* table, const QString& text) {
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                table->scrollToRow({section, row}, platform::ui::TableView::ScrollPosition::Middle, false);
                QCoreApplication::processEvents();
                platform::ui::TableViewCell* cell = table->cellForRow({section, row});
                if (!cell)
                    continue;
                for (const platform::ui::Label* label : cell->findChildren<platform::ui::Label*>())
                    if (label->text() == text)
                        return tap(cell);
                for (const QLabel* label : cell->findChildren<QLabel*>())
                    if (label->text() == text)
                        return tap(cell);
            }
        ADD_FAILURE() << "no row " << text.toStdString();
    }

    // Swipes the row to the left as a person does and answers the action buttons it reveals.
    QList<QPushButton*> swipe(platform::ui::TableView* table, int row) {
        table->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        const QRect rect = table->rectForRow({0, row}).toRect().translated(-table->contentOffset().toPoint());
        const QPoint from =
            table->viewport()->mapTo(window.get(), QPoint(rect.right() - 20, rect.center().y()));
        drag(from, from - QPoint(260, 0));
        QList<QPushButton*> shown;
        waitFor([&] {
            shown.clear();
            for (QPushButton* b : table->findChildren<QPushButton*>("rowAction"))
                if (b->isVisible())
                    shown << b;
            return !shown.isEmpty();
        });
        return shown;
    }

    platform::ui::AlertController* alertOnTop() { return waitForTop<platform::ui::AlertController>(); }
};

} // namespace

TEST_F(ModerationWalkthroughTest, ApproveAListingEditANotificationTitleAndReadTheOffer) {
    // The account the service lists; the app shows the moderation screens to its built-in administrators.
    const QString administrator = kQRVAdminUserIDs().first();
    nameServiceAdministrator(administrator);
    QRVTabBarViewController* tabBar = launch(InterfaceStyle::Light);
    ASSERT_TRUE(tabBar);
    sendListingAsTeacher();
    EXPECT_EQ(storedListing().data().at("publishStatus").integer(), 11);

    // The administrator signs in and opens the menu from the About tab.
    ASSERT_TRUE(cloud().accounts().createAccount(administrator, cloud::Credential::facebookProviderID,
                                                 "fb-admin", QString("Quản trị")));
    signInWithFacebook("fb-admin", "Quản trị");
    ASSERT_TRUE(openTab(tabBar, 2));
    auto* about = waitForTop<QRVAboutViewController>();
    ASSERT_TRUE(about);
    tapRowShowing(about->tableView(), QKClosureSmallItemTableViewCell::title(
                                          QKClosureSmallItemTableViewCell::CellType::adminMaster));
    auto* menu = waitForTop<QRVAdminMasterViewController>();
    ASSERT_TRUE(menu);
    shoot("01-menu", 9);

    // The listings' moderation list: the teacher's listing first, waiting for review; a swipe shows the
    // actions, and "Enable" publishes it.
    tapRowShowing(menu->tableView(), "Business Review");
    auto* moderation = waitForTop<QRVAdminBusinessReviewViewController>();
    ASSERT_TRUE(moderation);
    settle(moderation);
    ASSERT_FALSE(moderation->businessList().empty());
    const std::shared_ptr<QRVBusiness> sent = moderation->businessList().front();
    EXPECT_EQ(sent->name, kListingName);
    EXPECT_EQ(sent->publishStatus, QRVContentEnableStatus::waitingForReview);
    moderation->tableView->setContentOffset(QPointF(0, 0));
    const QList<QPushButton*> actions = swipe(moderation->tableView, 0);
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Enable");
    EXPECT_EQ(actions[1]->text(), "Reject");
    EXPECT_EQ(actions[2]->text(), "Disable");
    shoot("02-business-review-actions", 10);
    tap(actions[0]);
    ASSERT_TRUE(waitFor([&] { return storedListing().data().at("publishStatus").integer() == 1; }));
    EXPECT_EQ(sent->publishStatus, QRVContentEnableStatus::enable);
    shoot("03-business-review-enabled", 10);
    tapBack();
    ASSERT_EQ(waitForTop<QRVAdminMasterViewController>(), menu);
    tapBack();
    ASSERT_EQ(waitForTop<QRVAboutViewController>(), about);

    // The public directory lists it now, with the sample's twelve published listings.
    ASSERT_TRUE(openTab(tabBar, 1));
    auto* directory = waitForTop<QRVBusinessListingViewController>();
    ASSERT_TRUE(directory);
    settle(directory);
    rowCell(directory->tableView, int(directory->tableViewData.size()) - 1);
    settle(directory);
    ASSERT_EQ(directory->businessList.size(), 13u);
    const auto found = std::find_if(directory->businessList.begin(), directory->businessList.end(),
                                    [](const auto& listing) { return listing->name == kListingName; });
    ASSERT_NE(found, directory->businessList.end());
    // The rows begin with the section's title.
    auto* row = rowCell<QRVBusinessListingItemTableViewCell>(
        directory->tableView, 1 + int(std::distance(directory->businessList.begin(), found)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lblName->text(), kListingName);
    shoot("04-directory", 5);

    // A notification's title, corrected in the editor from the list's row action.
    ASSERT_TRUE(openTab(tabBar, 2));
    ASSERT_EQ(waitForTop<QRVAboutViewController>(), about);
    tap(button("Thông báo"));
    auto* notifications = waitForTop<QRVNotificationViewController>();
    ASSERT_TRUE(notifications);
    ASSERT_TRUE(waitFor([&] { return notifications->notificationList().size() == 4; }));
    QCoreApplication::processEvents();
    const QString documentID = notifications->notificationList().front()->documentID.value_or("");
    const QList<QPushButton*> edits = swipe(notifications->tableView(), 0);
    ASSERT_EQ(edits.size(), 2);
    ASSERT_EQ(edits[0]->text(), "Edit Title");
    tap(edits[0]);
    auto* editor = waitForTop<QRVNotificationItemEditViewController>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->txvInput->text(), "Danh bạ trường lái đã có mặt");
    editor->txvInput->setText("Danh bạ trường lái: thêm giáo viên mới");
    tap(editor->btnSubmit);
    auto* success = alertOnTop();
    ASSERT_TRUE(success);
    EXPECT_EQ(success->alertTitle(), "Success");
    tap(button("OK"));
    ASSERT_EQ(waitForTop<QRVNotificationItemEditViewController>(), editor);
    cloud::DocumentSnapshot stored;
    cloud().console().get("Notifications", documentID, stored);
    EXPECT_EQ(stored.data().at("title").text(), "Danh bạ trường lái: thêm giáo viên mới");
    tapBack();
    ASSERT_EQ(waitForTop<QRVNotificationViewController>(), notifications);
    tapBack();
    ASSERT_EQ(waitForTop<QRVAboutViewController>(), about);
    // Read again, the list shows the new title.
    tap(button("Thông báo"));
    notifications = waitForTop<QRVNotificationViewController>();
    ASSERT_TRUE(notifications);
    ASSERT_TRUE(waitFor([&] { return notifications->notificationList().size() == 4; }));
    EXPECT_EQ(notifications->notificationList().front()->title, "Danh bạ trường lái: thêm giáo viên mới");

    // The offer of the sample, from its notification: banner, body and, once the body is in, its button.
    tapRowShowing(notifications->tableView(), "Ưu đãi cho học viên mới");
    auto* offer = waitForTop<QRVOfferArticleDetailViewController>(5000);
    ASSERT_TRUE(offer);
    ASSERT_TRUE(waitFor([&] { return offer->isDidLoadHTMLFinish(); }));
    QTest::qWait(100);
    shoot("05-offer", 0);
    platform::ui::TableView* article = offer->tableView();
    article->scrollToRow({0, 1}, platform::ui::TableView::ScrollPosition::Bottom, false);
    article->setContentOffset(QPointF(0, article->contentSize().height() - article->viewport()->height()));
    QTest::qWait(100);
    auto* footer = window->findChild<QRVOfferDetailActionFooterView*>();
    ASSERT_TRUE(footer);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_EQ(footer->btnAction->text(), "Ôn thi 3 bước ngay");
    shoot("06-offer-footer", 0);
    // Its own back button leads back to the list.
    ASSERT_TRUE(offer->btnBack && offer->btnBack->isVisible());
    tap(offer->btnBack.data());
    EXPECT_EQ(waitForTop<QRVNotificationViewController>(), notifications);
}
