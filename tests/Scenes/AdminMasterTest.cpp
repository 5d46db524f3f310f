// The administrators' menu: its sections and rows in order, the token rows that copy only a known token, and
// the rows that open the moderation lists.
#include "App/AppTestSupport.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Managers/QKNotificationManager.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/Admin/QRVAdminBusinessRatingReviewViewController.h"
#include "Scenes/Admin/QRVAdminBusinessReviewViewController.h"
#include "Scenes/Admin/QRVAdminCommentReviewViewController.h"
#include "Scenes/Admin/QRVAdminMasterViewController.h"
#include "Scenes/Admin/QRVAdminPromotionAdReviewViewController.h"
#include "support/Screenshots.h"

#include <QLabel>

namespace {

// Each test starts with the admin menu as the root of a navigation controller. Pushed lists then
// share that controller, and the window's top view controller can be compared with screen.
class AdminMasterTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto menu = std::make_unique<QRVAdminMasterViewController>();
        // The raw pointer is taken before ownership moves into the navigation controller.
        // processEvents lets the first layout and table load run before a test reads any rows.
        screen = menu.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(menu)));
        QCoreApplication::processEvents();
    }

    // "title | detail" of every row, sections separated by "--".
    QStringList shownRows() {
        QStringList rows;
        platform::ui::TableView* table = screen->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            if (section)
                rows << "--";
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                // Each row is scrolled into view before its cell is asked for. A row that still
                // has no cell is recorded as "?", so the list keeps one entry per row.
                table->scrollToRow({section, row}, platform::ui::TableView::ScrollPosition::Middle, false);
                QCoreApplication::processEvents();
                platform::ui::TableViewCell* cell = table->cellForRow({section, row});
                rows << (cell ? cell->textLabel()->text() + " | " + cell->detailTextLabel()->text() : "?");
            }
        }
        return rows;
    }

    QRVAdminMasterViewController* screen = nullptr;
};

TEST_F(AdminMasterTest, SectionsAndRowsInOrderAndTheTokenCopy) {
    // Token rows carry the detail "Copy" and list rows have an empty detail, hence the trailing "|
    // ". Five sections give four "--" separators.
    EXPECT_EQ(shownRows(),
              QStringList({"FCM Token | Copy", "Push Token | Copy", "--", "Promotion Ads Review | ", "--",
                           "Business Review | ", "Business Rating Review | ", "--", "User Feedback Review | ",
                           "--", "Comment Review | "}));
    saveScreenshot(window.get(), "admin-menu.png");

    // No token yet: nothing at all.
    platform::ui::Pasteboard::setString("before");
    // The notification manager is shared, so this check runs only while it has no FCM token.
    // Tapping row {0, 0} must then present nothing and leave the pasteboard at "before".
    if (!QKNotificationManager::shared().currentFCMToken()) {
        screen->qk_handleDidSeletecRowAt(screen->tableView(), {0, 0});
        QTest::qWait(50);
        EXPECT_EQ(window->topMostViewController(), screen);
        EXPECT_EQ(platform::ui::Pasteboard::string(), "before");
    }
    // Once a token is received, the same row copies it. waitFor polls until an alert titled
    // "Copied", with the token as its message, is the top view controller.
    QKNotificationManager::shared().didReceiveFCMToken(QString("fcm-token-123"));
    screen->qk_handleDidSeletecRowAt(screen->tableView(), {0, 0});
    platform::ui::AlertController* alert = nullptr;
    ASSERT_TRUE(waitFor([&] {
        alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->alertTitle(), "Copied");
    EXPECT_EQ(alert->message(), "fcm-token-123");
    EXPECT_EQ(platform::ui::Pasteboard::string(), "fcm-token-123");
}

TEST_F(AdminMasterTest, ListRowsPushTheirModerationList) {
    // Index paths are {section, row}. For example, {2, 1} is the second row of the third section,
    // Business Rating Review. User Feedback Review in section 3 is not covered here.
    const struct {
        platform::ui::IndexPath row;
        const char* screen;
    } cases[] = {
        {{1, 0}, QRVAdminPromotionAdReviewViewController::staticMetaObject.className()},
        {{2, 0}, QRVAdminBusinessReviewViewController::staticMetaObject.className()},
        {{2, 1}, QRVAdminBusinessRatingReviewViewController::staticMetaObject.className()},
        {{4, 0}, QRVAdminCommentReviewViewController::staticMetaObject.className()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        screen->qk_handleDidSeletecRowAt(screen->tableView(), c.row);
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() != screen; }));
        platform::ui::ViewController* list = window->topMostViewController();
        EXPECT_STREQ(list->metaObject()->className(), c.screen);
        // Sharing the menu's navigation controller shows the list was pushed onto the menu's
        // stack.
        EXPECT_EQ(list->navigationController(), screen->navigationController());
        EXPECT_TRUE(list->hidesBottomBarWhenPushed());
        // Each list is popped without animation, and the test waits for the menu to be on top
        // again, so every case starts from the same state.
        screen->navigationController()->popViewController(false);
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == screen; }));
    }
}

} // namespace
