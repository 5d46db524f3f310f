// The moderators' lists of promotions, listings, reviews and comments over the document database stand-in:
// paging through every record, the row actions and what each writes, the failure road, deletes by document
// identifier, no actions on the spinner row, and the taps that open a listing or a question.
#include "App/AppTestSupport.h"
#include "Common/QRVCellHelperAdminUserFeedbackListScene.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "CustomUI/Cell/QRVLoadFailedTableViewCell.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVPromotionAd.h"
#include "Managers/QRVReview.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/TableView.h"
#include "Scenes/Admin/QRVAdminBusinessRatingReviewViewController.h"
#include "Scenes/Admin/QRVAdminBusinessReviewViewController.h"
#include "Scenes/Admin/QRVAdminCommentReviewViewController.h"
#include "Scenes/Admin/QRVAdminFailedRow.h"
#include "Scenes/Admin/QRVAdminMasterViewController.h"
#include "Scenes/Admin/QRVAdminPromotionAdItemTableViewCell.h"
#include "Scenes/Admin/QRVAdminPromotionAdReviewViewController.h"
#include "Scenes/Admin/QRVAdminUserFeedbackViewController.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessReviewItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"
#include "support/Screenshots.h"

#include <QLabel>

namespace {

namespace cloud = platform::cloud;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::SystemColor;
using platform::ui::TableView;

// Converts whole seconds to a timestamp: at(3) is 3,000,000 microseconds, so document i is stamped
// i seconds in and higher numbers are newer.
cloud::Timestamp at(qint64 seconds) {
    return cloud::Timestamp::fromMicroseconds(seconds * 1000000);
}

// Zero-pads to two characters: 7 gives "07" and 99 stays "99", while longer numbers are kept whole
// because rightJustified does not truncate by default. The padding makes text order match number
// order up to 99, which the sorted comparison in pagesThroughEveryRecord relies on.
QString two(int i) {
    return QString::number(i).rightJustified(2, '0');
}

// The documents of each kind, numbered from 1; a higher number is newer.
cloud::Fields promotionFields(int i, qint64 status) {
    // Both stamps follow i, so a promotion with a higher number is newer.
    return {{"publishStatus", status},
            {"title", "Khuyến mãi " + two(i)},
            {"createAt", at(i)},
            {"publishAt", at(i)},
            {"isiOS", true}};
}
// Listings carry only a creation stamp, and the owner id follows the number.
cloud::Fields businessFields(int i, qint64 status) {
    return {{"publishStatus", status},  {"name", "Trường lái " + two(i)}, {"userID", "owner" + two(i)},
            {"provinceName", "Hà Nội"}, {"districtName", "Đống Đa"},      {"createAt", at(i)}};
}
// Every review belongs to listing b01 and has rating 4;
// AReviewsStatusCountsItsListingsStatisticsAgain sums these ratings.
cloud::Fields reviewFields(int i, qint64 status) {
    return {{"publishStatus", status}, {"content", "Đánh giá " + two(i)}, {"rating", 4},
            {"businessID", "b01"},     {"userID", "author" + two(i)},     {"createAt", at(i)},
            {"updateAt", at(i)}};
}
// The unnamed status parameter only makes the signature fit seed, and comments get no
// publishStatus field.
cloud::Fields commentFields(int i, qint64 = 0) {
    return {{"questionID", 1},
            {"content", "Bình luận " + two(i)},
            {"pinIndex", 0},
            {"createAt", at(i)},
            {"user", cloud::Fields{{"userID", "author" + two(i)}, {"displayName", "Học viên " + two(i)}}}};
}

// The comment screen exposes its table through a method while the other screens hold a member;
// this non-template overload is the exact match for that screen, so it wins over the template.
TableView* tableOf(QRVAdminCommentReviewViewController* screen) {
    return screen->tableView();
}
template <class Screen> TableView* tableOf(Screen* screen) {
    return screen->tableView;
}

// Fixture for the moderators' lists: it seeds documents through the console, opens one screen at a
// time as the window's root, and reads back rows, status colours, row actions, stored statuses and
// alerts.
class AdminListsTest : public AppTest {
protected:
    // Signs in with the first listed administrator id, which is the account the row actions and
    // the service's refusals are tested against.
    void signInAsAdministrator() { signIn(QString("Quản trị"), kQRVAdminUserIDs().first()); }

    // Documents 1 to count of a collection, all with the status.
    void seed(const QString& collection, const QString& prefix, int count,
              cloud::Fields (*fields)(int, qint64), qint64 status = 11) {
        // Each id joins the prefix and the padded number, so prefix "b" with count 3 gives b01,
        // b02 and b03; the status defaults to 11.
        std::vector<std::pair<QString, cloud::Fields>> documents;
        for (int i = 1; i <= count; ++i)
            documents.push_back({prefix + two(i), fields(i, status)});
        // set returns a falsy value on success; an ASSERT inside a void helper ends only this
        // helper.
        ASSERT_FALSE(services->console().set(collection, documents));
    }

    // The screen in a navigation controller of its own as the window's root, its first page read.
    template <class Screen> Screen* open() {
        // The navigation controller takes ownership, so the raw pointer stays valid only while
        // this root is kept, and the next open replaces it.
        auto owned = std::make_unique<Screen>();
        Screen* screen = owned.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(owned)));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the screen is returned even if its first read never settled.
        EXPECT_TRUE(settled(screen));
        return screen;
    }

    template <class Screen> bool settled(Screen* screen) {
        // A screen has settled once its first load has completed and no load is running; events
        // are then processed so the table shows the result.
        const bool done = waitFor([&] { return screen->isDidLoadData && !screen->isLoadingData; });
        QCoreApplication::processEvents();
        return done;
    }

    // Every call made so far has been answered: the service answers in order, so a read's answer comes after
    // the answers of every earlier call.
    void drainService() {
        // The result of this read is ignored; only its callback matters, because it marks the
        // point in the queue after every earlier call.
        bool answered = false;
        QRVDataProviderManager::getAllPromotionAds(nullptr, 1, [&](bool, auto, auto) { answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        QCoreApplication::processEvents();
    }

    // What each row shows: its record's text, "<spinner>", or "<failed: the reason>".
    static QStringList shownRows(TableView* table) {
        QStringList rows;
        // numberOfRows is asked again on each pass, so rows added by a page read that starts when
        // the loop scrolls to the spinner are visited too; the refresh test relies on this
        // scrolling to ask for the next page.
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            table->scrollToRow({0, row}, TableView::ScrollPosition::Middle, false);
            QCoreApplication::processEvents();
            rows << textOf(table->cellForRow({0, row}));
        }
        return rows;
    }
    static QString textOf(platform::ui::TableViewCell* cell) {
        // Spinner and failed rows are tested first, and any cell class not listed gives "?".
        if (qobject_cast<QRVIndicatorLoadingTableViewCell*>(cell))
            return "<spinner>";
        if (auto* failed = qobject_cast<QRVLoadFailedTableViewCell*>(cell))
            return "<failed: " + failed->lblReason->text() + ">";
        if (auto* promotion = qobject_cast<QRVAdminPromotionAdItemTableViewCell*>(cell))
            return promotion->lblName->text();
        if (auto* business = qobject_cast<QRVBusinessListingItemTableViewCell*>(cell))
            return business->lblName->text();
        if (auto* review = qobject_cast<QRVBusinessReviewItemTableViewCell*>(cell))
            return review->lblContent->text();
        if (auto* comment = qobject_cast<QRVQuestionCommentItemTableViewCell*>(cell))
            return comment->lblCommentContent->text();
        return "?";
    }
    // The colour of the row's status mark.
    static Color statusShown(TableView* table, int row) {
        table->scrollToRow({0, row}, TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        platform::ui::TableViewCell* cell = table->cellForRow({0, row});
        if (auto* promotion = qobject_cast<QRVAdminPromotionAdItemTableViewCell*>(cell))
            return platform::ui::backgroundColor(promotion->viewContentStatus);
        if (auto* business = qobject_cast<QRVBusinessListingItemTableViewCell*>(cell))
            return platform::ui::backgroundColor(business->contentStatusIndicatorView);
        if (auto* review = qobject_cast<QRVBusinessReviewItemTableViewCell*>(cell))
            return platform::ui::backgroundColor(review->contentStatusIndicatorView);
        return Color();
    }
    // Returns -1 when the document is missing or publishStatus is not an integer, so a deleted
    // record cannot match any status.
    qint64 stored(const QString& collection, const QString& id) {
        cloud::DocumentSnapshot snapshot;
        services->console().get(collection, id, snapshot);
        return snapshot.exists() ? snapshot.data().at("publishStatus").integer().value_or(-1) : -1;
    }

    // The swiped row's action of that title.
    static platform::ui::RowAction action(TableView* table, int row, const QString& title) {
        for (const platform::ui::RowAction& candidate : table->rowActions({0, row}))
            if (candidate.title == title)
                return candidate;
        ADD_FAILURE() << "no action " << title.toStdString() << " on row " << row;
        return {};
    }

    // Polls until the window's topmost controller is an alert; on timeout it returns null, which
    // the callers ASSERT against.
    platform::ui::AlertController* alertOnTop() {
        platform::ui::AlertController* alert = nullptr;
        waitFor([&] {
            alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
            return alert != nullptr;
        });
        return alert;
    }

    // A full first page ends in the spinner row; showing it reads the rest, after which no spinner is left.
    template <class Screen>
    void pagesThroughEveryRecord(const QString& collection, const QString& prefix,
                                 cloud::Fields (*fields)(int, qint64), const QString& text) {
        SCOPED_TRACE(collection.toStdString());
        // One more record than a page is seeded. With a limit of 12, 13 documents are written; the
        // first page shows 12 records plus the spinner row, 13 rows in all, and after the second
        // page there are 13 records with no spinner, still 13 rows.
        const int limit = Screen::kPageLimit;
        seed(collection, prefix, limit + 1, fields);
        Screen* screen = open<Screen>();
        ASSERT_TRUE(screen);
        TableView* table = tableOf(screen);
        ASSERT_EQ(table->numberOfRows(0), limit + 1);
        // The pointer form of any_cast yields null when the last entry is not a general helper,
        // hence the null check before is.
        const QRVCellHelperGeneral* last = std::any_cast<QRVCellHelperGeneral>(&screen->tableViewData.back());
        EXPECT_TRUE(last && last->is<QRVCellHelperGeneral::indicatorLoading>());
        // Showing the spinner asks for the next page.
        table->scrollToRow({0, limit}, TableView::ScrollPosition::Bottom, false);
        QCoreApplication::processEvents();
        ASSERT_TRUE(settled(screen));
        QStringList all = shownRows(table);
        ASSERT_EQ(all.size(), limit + 1);
        EXPECT_FALSE(all.contains("<spinner>"));
        // Sorted because the lists show newest first; the padded numbers make the sorted list
        // equal the ascending list built below.
        all.sort();
        QStringList expected;
        for (int i = 1; i <= limit + 1; ++i)
            expected << text + " " + two(i);
        EXPECT_EQ(all, expected);
        // Clearing the root and flushing deletes removes this screen before the next kind opens on
        // the same window.
        window->setRootViewController(nullptr);
        flushDeletes();
    }
};

// One fixture runs all four kinds, and each kind uses its own collection, so the seeds do not mix.
TEST_F(AdminListsTest, EachListPagesThroughEveryRecordOfEveryStatus) {
    signInAsAdministrator();
    pagesThroughEveryRecord<QRVAdminPromotionAdReviewViewController>("PromotionAds", "p", promotionFields,
                                                                     "Khuyến mãi");
    pagesThroughEveryRecord<QRVAdminBusinessReviewViewController>("Businesses", "b", businessFields,
                                                                  "Trường lái");
    pagesThroughEveryRecord<QRVAdminBusinessRatingReviewViewController>("Reviews", "r", reviewFields,
                                                                        "Đánh giá");
    pagesThroughEveryRecord<QRVAdminCommentReviewViewController>("QuestionComments", "c", commentFields,
                                                                 "Bình luận");
}

// Starts signed out, so the first read is refused and the single row shows the service's message.
TEST_F(AdminListsTest, ARefusedOrFailedFirstPageSaysWhyAndATapReadsAgain) {
    // Nobody signed in is no administrator: the service refuses the read, and the list says so.
    auto* promotions = open<QRVAdminPromotionAdReviewViewController>();
    const QString refused = "<failed: Missing or insufficient permissions.>";
    EXPECT_EQ(shownRows(promotions->tableView), QStringList({refused}));
    // A failed row offers no actions.
    EXPECT_TRUE(promotions->tableView->rowActions({0, 0}).isEmpty());
    saveScreenshot(window.get(), "admin-promotions-refused.png");
    // Signed in as an administrator, a tap on the row reads again.
    signInAsAdministrator();
    seed("PromotionAds", "p", 2, promotionFields);
    // A tap on the failed row starts a new read, now as administrator and with two promotions
    // stored.
    tap(promotions->tableView->cellForRow({0, 0}));
    ASSERT_TRUE(settled(promotions));
    QStringList read = shownRows(promotions->tableView);
    // Only the set of rows is checked here, so the order is taken out.
    read.sort();
    EXPECT_EQ(read, QStringList({"Khuyến mãi 01", "Khuyến mãi 02"}));

    // A read that fails says why in every list, with no row to act on.
    const auto failsFirst = [&](auto* screen) {
        TableView* table = tableOf(screen);
        const QStringList rows = shownRows(table);
        ASSERT_EQ(rows.size(), 1);
        // A row longer than "<failed: >" means a reason was given.
        EXPECT_TRUE(rows[0].startsWith("<failed: ") && rows[0].size() > QString("<failed: >").size())
            << rows[0].toStdString();
        EXPECT_TRUE(table->rowActions({0, 0}).isEmpty());
    };
    // failNextCall arms one failure for the next call only, which is the first read of the screen
    // opened next, so it is armed again before each open.
    services->documents().switches().failNextCall();
    failsFirst(open<QRVAdminBusinessReviewViewController>());
    services->documents().switches().failNextCall();
    failsFirst(open<QRVAdminBusinessRatingReviewViewController>());
    services->documents().switches().failNextCall();
    auto* comments = open<QRVAdminCommentReviewViewController>();
    failsFirst(comments);
    // The comment list reads again from its row too.
    seed("QuestionComments", "c", 1, commentFields);
    tap(comments->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(settled(comments));
    EXPECT_EQ(shownRows(comments->tableView()), QStringList({"Bình luận 01"}));

    // An empty first page is an empty list; a refresh finds what is there now.
    auto* listings = open<QRVAdminBusinessReviewViewController>();
    EXPECT_EQ(listings->tableView->numberOfRows(0), 0);
    seed("Businesses", "b", 2, businessFields);
    // A refresh reads from the start again, and newest first puts 02 before 01.
    listings->refreshContentList();
    ASSERT_TRUE(settled(listings));
    EXPECT_EQ(shownRows(listings->tableView), QStringList({"Trường lái 02", "Trường lái 01"}));
}

TEST_F(AdminListsTest, EveryTitleFitsOnBothPhonesAndTheBarKeepsTheListsLook) {
    signInAsAdministrator();
    seed("PromotionAds", "p", 3, promotionFields);
    seed("Businesses", "b", 3, businessFields);
    seed("Reviews", "r", 3, reviewFields);
    seed("QuestionComments", "c", 3, commentFields);
    // One entry per screen: its expected title, a factory, whether its bar is dark whatever the
    // window's style, and its row count once read.
    struct Kind {
        const char* name;
        QString title;
        std::function<std::unique_ptr<platform::ui::ViewController>()> make;
        bool dark;
        int rows; // once read
    };
    // Only the promotion list's bar is expected to be dark in both styles, and the feedback list
    // expects no rows because no feedback is seeded.
    const Kind kinds[] = {
        {"promotions", QRVAdminPromotionAdReviewViewController::kTitle,
         [] { return std::make_unique<QRVAdminPromotionAdReviewViewController>(); }, true, 3},
        {"listings", QRVAdminBusinessReviewViewController::kTitle,
         [] { return std::make_unique<QRVAdminBusinessReviewViewController>(); }, false, 3},
        {"reviews", QRVAdminBusinessRatingReviewViewController::kTitle,
         [] { return std::make_unique<QRVAdminBusinessRatingReviewViewController>(); }, false, 3},
        {"comments", QRVAdminCommentReviewViewController::kTitle,
         [] { return std::make_unique<QRVAdminCommentReviewViewController>(); }, false, 3},
        {"feedback", QRVAdminUserFeedbackViewController::kTitle,
         [] { return std::make_unique<QRVAdminUserFeedbackViewController>(); }, false, 0},
    };
    for (const char* device : {"iphone-se", "iphone-14"}) {
        // A fresh window for each device profile replaces the fixture's window, and it must be
        // exposed before anything is measured.
        window = std::make_unique<platform::ui::Window>(*platform::ui::DeviceProfile::named(device));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (const auto style : {platform::ui::InterfaceStyle::Light, platform::ui::InterfaceStyle::Dark}) {
            window->setOverrideInterfaceStyle(style);
            const QString look = style == platform::ui::InterfaceStyle::Dark ? "dark" : "light";
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(QString("%1 on %2, %3").arg(kind.name, device, look).toStdString());
                // Pushed from the menu, as an administrator reaches it: the back button takes its room.
                auto navigation = std::make_unique<QRVNavigationController>(
                    std::make_unique<QRVAdminMasterViewController>());
                // A raw pointer to the stack is kept before ownership moves to the window.
                platform::ui::NavigationController* stack = navigation.get();
                stack->pushViewController(kind.make(), false);
                window->setRootViewController(std::move(navigation));
                // Takes the first table view under the pushed screen's view, found without knowing
                // the screen's type.
                TableView* table = stack->topViewController()->view()->findChild<TableView*>();
                ASSERT_TRUE(table);
                EXPECT_TRUE(waitFor([&] { return table->numberOfRows(0) == kind.rows; }));
                // Waiting on the row count alone can leave later calls pending; draining them
                // keeps the screenshot and the next kind from seeing a late answer.
                drainService();
                EXPECT_EQ(window->findChild<QLabel*>("navigationTitle")->text(), kind.title);
                // The bar's effective style is dark for promotions and the window's current style
                // for every other kind.
                EXPECT_EQ(platform::ui::effectiveInterfaceStyle(stack->navigationBar()),
                          kind.dark ? platform::ui::InterfaceStyle::Dark : style);
                saveScreenshot(window.get(), QString("admin-%1-%2-%3.png").arg(kind.name, device, look));
            }
        }
    }
}

TEST_F(AdminListsTest, RowActionsWriteTheStatusOfTheirKind) {
    signInAsAdministrator();
    // Per action, the status each kind's record has afterwards (stored and shown); 11 is unchanged.
    struct Case {
        const char* action;
        qint64 promotion, business, review;
    };
    // Records are seeded at 11. Reject writes 12 only for listings and leaves promotions and
    // reviews at 11, while Enable writes 1 and Disable writes 2 for every kind.
    const Case cases[] = {{"Enable", 1, 1, 1}, {"Reject", 11, 12, 11}, {"Disable", 2, 2, 2}};
    // All three kinds are compared against the listing cell's colour table, so each kind's row
    // mark must use the same colours.
    const auto colourOf = [](qint64 status) {
        return QRVBusinessListingItemTableViewCell::statusColor(QRVContentEnableStatus::fromRawValue(status));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Each case writes the same ids again, so every action starts from status 11.
        seed("PromotionAds", "p", 1, promotionFields);
        seed("Businesses", "b", 1, businessFields);
        seed("Reviews", "r", 1, reviewFields);
        // For each screen, it checks three actions in a fixed order and colour, the mark at 11,
        // the new colour as soon as the handler runs, and then the stored status and the mark once
        // the write is answered.
        const auto check = [&](auto* screen, const QString& collection, const QString& id, qint64 expected) {
            SCOPED_TRACE(collection.toStdString());
            TableView* table = screen->tableView;
            const QList<platform::ui::RowAction> actions = table->rowActions({0, 0});
            ASSERT_EQ(actions.size(), 3);
            EXPECT_EQ(actions[0].title, "Enable");
            EXPECT_EQ(actions[0].backgroundColor, Color::system(SystemColor::SystemGreen));
            EXPECT_EQ(actions[1].title, "Reject");
            EXPECT_EQ(actions[1].backgroundColor, Color::system(SystemColor::SystemOrange));
            EXPECT_EQ(actions[2].title, "Disable");
            EXPECT_EQ(actions[2].backgroundColor, Color::system(SystemColor::SystemRed));
            EXPECT_EQ(statusShown(table, 0), colourOf(11));
            // The handler is called directly with the row's index path, so no swipe is needed.
            action(table, 0, c.action).handler({0, 0});
            QCoreApplication::processEvents();
            EXPECT_EQ(statusShown(table, 0), colourOf(expected)); // at once
            drainService();
            EXPECT_EQ(stored(collection, id), expected);
            EXPECT_EQ(statusShown(table, 0), colourOf(expected));
        };
        check(open<QRVAdminPromotionAdReviewViewController>(), "PromotionAds", "p01", c.promotion);
        check(open<QRVAdminBusinessReviewViewController>(), "Businesses", "b01", c.business);
        check(open<QRVAdminBusinessRatingReviewViewController>(), "Reviews", "r01", c.review);
    }
}

TEST_F(AdminListsTest, AReviewsStatusCountsItsListingsStatisticsAgain) {
    signInAsAdministrator();
    // Listing b01 is stored with status 1 before its reviews.
    ASSERT_FALSE(services->console().set("Businesses", "b01", businessFields(1, 1)));
    seed("Reviews", "r", 2, reviewFields, 1); // two published 4-star reviews of b01
    auto* reviews = open<QRVAdminBusinessRatingReviewViewController>();
    // With one of the two 4-star reviews disabled, the recount must give reviewCount 1 and
    // reviewTotalScore 4.
    action(reviews->tableView, 0, "Disable").handler({0, 0});
    cloud::DocumentSnapshot listing;
    // Polls through the console until the recount lands; count() keeps at() from being asked for a
    // field the listing does not have yet.
    ASSERT_TRUE(waitFor([&] {
        services->console().get("Businesses", "b01", listing);
        return listing.data().count("reviewCount") && listing.data().at("reviewCount").integer() == 1;
    }));
    EXPECT_EQ(listing.data().at("reviewTotalScore").integer(), 4);
}

TEST_F(AdminListsTest, AWriteThatFailsPutsTheRowBackAndSaysWhy) {
    signInAsAdministrator();
    seed("Businesses", "b", 2, businessFields);
    auto* listings = open<QRVAdminBusinessReviewViewController>();
    TableView* table = listings->tableView;
    const Color waiting =
        QRVBusinessListingItemTableViewCell::statusColor(QRVContentEnableStatus::waitingForReview);

    // Refused by the service.
    services->documents().switches().failNextCall(cloud::CloudError::permissionDenied());
    action(table, 0, "Enable").handler({0, 0});
    platform::ui::AlertController* alert = alertOnTop();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Failed");
    EXPECT_EQ(alert->message(), "Missing or insufficient permissions.");
    // Row 0 is b02, the newer listing; its model status is back to waiting for review, and the
    // store still holds the seeded 11.
    EXPECT_EQ(listings->businessList()[0]->publishStatus, QRVContentEnableStatus::waitingForReview);
    EXPECT_EQ(statusShown(table, 0), waiting);
    EXPECT_EQ(stored("Businesses", "b02"), 11);
    // The alert is dismissed and deleted, so the next alertOnTop waits for a new one.
    alert->dismiss(false);
    flushDeletes();

    // The listing was deleted meanwhile: the service has no document to update.
    ASSERT_FALSE(services->console().remove("Businesses", "b01"));
    action(table, 1, "Reject").handler({0, 1});
    alert = alertOnTop();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Failed");
    EXPECT_TRUE(alert->message()->contains("b01"));
    EXPECT_EQ(statusShown(table, 1), waiting);
}

TEST_F(AdminListsTest, NobodyButAnAdministratorSwipesAndTheSpinnerRowHasNoActions) {
    // One record beyond a page is seeded for both lists, so each list ends in a spinner row at
    // index kPageLimit.
    seed("Businesses", "b", QRVAdminBusinessReviewViewController::kPageLimit + 1, businessFields);
    seed("QuestionComments", "c", QRVAdminCommentReviewViewController::kPageLimit + 1, commentFields);
    signInAsAdministrator();
    auto* listings = open<QRVAdminBusinessReviewViewController>();
    const int spinnerRow = QRVAdminBusinessReviewViewController::kPageLimit;
    // The list is newest first, so row 0 is the highest-numbered listing seeded.
    ASSERT_EQ(textOf(listings->tableView->cellForRow({0, 0})), "Trường lái 13");
    EXPECT_EQ(listings->tableView->rowActions({0, 0}).size(), 3);
    EXPECT_TRUE(listings->tableView->rowActions({0, spinnerRow}).isEmpty());
    auto* comments = open<QRVAdminCommentReviewViewController>();
    EXPECT_EQ(comments->tableView()->rowActions({0, 0}).size(), 1); // the system's "Delete"
    EXPECT_TRUE(
        comments->tableView()->rowActions({0, QRVAdminCommentReviewViewController::kPageLimit}).isEmpty());

    // Once signed out, and again when signed in as a non-administrator, the comment rows offer no
    // actions.
    services->accounts().signOut();
    EXPECT_TRUE(comments->tableView()->rowActions({0, 0}).isEmpty());
    signIn(QString("Lan"));
    EXPECT_TRUE(comments->tableView()->rowActions({0, 0}).isEmpty());
    // What the screen was given before is still refused by the service.
    comments->commitDelete(comments->tableView(), {0, 0});
    platform::ui::AlertController* alert = alertOnTop();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Missing or insufficient permissions.");
    EXPECT_EQ(comments->commentList.size(), std::size_t(QRVAdminCommentReviewViewController::kPageLimit));
}

TEST_F(AdminListsTest, DeletesRemoveTheirCommentWhereverItIsNow) {
    signInAsAdministrator();
    seed("QuestionComments", "c", 4, commentFields);
    auto* comments = open<QRVAdminCommentReviewViewController>();
    TableView* table = comments->tableView();
    // Newest first.
    ASSERT_EQ(shownRows(table),
              QStringList({"Bình luận 04", "Bình luận 03", "Bình luận 02", "Bình luận 01"}));
    // Two deletes in flight, swiped on rows 0 and 1; the first answer shifts the rows under the second.
    action(table, 0, "Delete").handler({0, 0});
    action(table, 1, "Delete").handler({0, 1});
    drainService();
    EXPECT_EQ(shownRows(table), QStringList({"Bình luận 02", "Bình luận 01"}));
    std::vector<cloud::DocumentSnapshot> left;
    // Only two comments remain in the store; query returns a falsy value on success.
    ASSERT_FALSE(services->console().query(cloud::Query("QuestionComments"), left));
    EXPECT_EQ(left.size(), 2u);

    // A delete that fails keeps its row.
    services->documents().switches().setOffline(true);
    action(table, 1, "Delete").handler({0, 1});
    platform::ui::AlertController* alert = alertOnTop();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Failed");
    EXPECT_EQ(shownRows(table), QStringList({"Bình luận 02", "Bình luận 01"}));
    services->documents().switches().setOffline(false);
}

TEST_F(AdminListsTest, RefreshingTheCommentListStartsFromTheFirstPage) {
    signInAsAdministrator();
    const int limit = QRVAdminCommentReviewViewController::kPageLimit;
    seed("QuestionComments", "c", limit + 1, commentFields);
    auto* comments = open<QRVAdminCommentReviewViewController>();
    // Reading every row scrolls to the spinner, which fetches the page holding the last comment.
    shownRows(comments->tableView()); // the spinner asks for the last comment
    ASSERT_TRUE(settled(comments));
    ASSERT_EQ(comments->commentList.size(), std::size_t(limit + 1));

    // c99 has the newest stamp, at 99 seconds.
    ASSERT_FALSE(services->console().set("QuestionComments", "c99", commentFields(99)));
    // Scrolled back to the top, so row 0 has a cell for the check below.
    comments->tableView()->setContentOffset(QPointF(0, 0));
    comments->refreshContentList();
    ASSERT_TRUE(settled(comments));
    // A refresh drops everything paged in so far, leaving one page of kPageLimit records with c99
    // at the top.
    ASSERT_EQ(comments->commentList.size(), std::size_t(limit));
    EXPECT_EQ(comments->commentList.front()->documentID, "c99");
    EXPECT_EQ(textOf(comments->tableView()->cellForRow({0, 0})), "Bình luận 99");
    // The page is full again, so the spinner row follows it.
    EXPECT_EQ(comments->tableView()->numberOfRows(0), limit + 1); // and the spinner again
}

TEST_F(AdminListsTest, TapsOpenTheListingTheReviewedListingAndTheQuestion) {
    signInAsAdministrator();
    storeLicense(QRVLicenseType::otoB2);
    seed("Businesses", "b", 1, businessFields);
    seed("Reviews", "r", 1, reviewFields);
    seed("QuestionComments", "c", 1, commentFields);
    seed("PromotionAds", "p", 1, promotionFields);
    // A second, newer promotion with status 2, a target and an action type, built by a lambda that
    // is called in place.
    ASSERT_FALSE(services->console().set("PromotionAds", "p02", [] {
        cloud::Fields fields = promotionFields(2, 2);
        fields["targetURL"] = "https://example.com/khuyen-mai-mua-he";
        fields["actionType"] = "QRV_ExternalBrowserRUL";
        return fields;
    }()));
    // Checks that the given number of labels can be read on screen, then saves a screenshot under
    // the name.
    const auto shoot = [&](const QString& name, int labels) {
        QCoreApplication::processEvents();
        expectLabelsReadable(window.get(), labels);
        saveScreenshot(window.get(), "admin-list-" + name + ".png");
    };

    auto* listings = open<QRVAdminBusinessReviewViewController>();
    shoot("businesses", 2);
    tap(listings->tableView->cellForRow({0, 0}));
    auto* detail = waitForTop<QRVBusinessDetailViewController>();
    ASSERT_TRUE(detail);
    // The detail receives the very listing object held by the list, compared by pointer.
    EXPECT_EQ(detail->business, listings->businessList()[0]);

    auto* reviews = open<QRVAdminBusinessRatingReviewViewController>();
    shoot("reviews", 2);
    // The review row opens its listing b01, with the name as seeded.
    tap(reviews->tableView->cellForRow({0, 0}));
    detail = waitForTop<QRVBusinessDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->business->documentID, "b01");
    EXPECT_EQ(detail->business->name, "Trường lái 01");

    auto* comments = open<QRVAdminCommentReviewViewController>();
    shoot("comments", 3);
    tap(comments->tableView()->cellForRow({0, 0}));
    // A comment row opens the question learning screen.
    EXPECT_TRUE(waitForTop<QRVQuestionLearningMasterViewController>());

    auto* promotions = open<QRVAdminPromotionAdReviewViewController>();
    shoot("promotions-dark", 3);
    // Row 0 is p02, the newer promotion; the tap leaves the list on top, still in its dark style.
    tap(promotions->tableView->cellForRow({0, 0}));
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), promotions);
    EXPECT_EQ(promotions->overrideInterfaceStyle(), platform::ui::InterfaceStyle::Dark);
}

// Every list reads its failed row out of a table value by value: the value a lookup returns is a temporary,
// gone before the row is shown.
TEST(AdminFailedRow, IsCopiedOutOfATableValue) {
    using General = QRVCellHelperGeneral;
    // Each case wraps one kind of value, and an empty reason means no failed row is expected.
    struct Case {
        const char* what;
        std::any value;
        std::optional<QString> reason; // none: not a failed row
    };
    // Only a general helper holding loadFailed yields a row, with an empty reason when none was
    // given; the spinner, a feedback helper and an empty any yield none.
    const Case cases[] = {
        {"failed, with the service's reason",
         General(General::loadFailed{"Missing or insufficient permissions."}),
         "Missing or insufficient permissions."},
        {"failed, no reason given", General(General::loadFailed{}), QString()},
        {"spinner", General(General::indicatorLoading{}), std::nullopt},
        {"a feedback",
         QRVCellHelperAdminUserFeedbackListScene(QRVCellHelperAdminUserFeedbackListScene::userFeedback{}),
         std::nullopt},
        {"nothing", std::any(), std::nullopt},
    };
    for (const Case& c : cases) {
        // std::any(c.value) is a temporary that is destroyed at the end of this statement, so the
        // row must hold its own copy of the reason.
        const std::optional<QRVAdminFailedRow::Row> row = QRVAdminFailedRow::of(std::any(c.value));
        ASSERT_EQ(row.has_value(), c.reason.has_value()) << c.what;
        // The reason is compared only when a row came back.
        if (row) {
            EXPECT_EQ(row->reason, *c.reason) << c.what;
        }
    }
}

} // namespace
