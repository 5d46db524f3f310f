// The About screen: its rows for each kind of account, the version header, the pages and screens it opens,
// sharing, the sign-out and deletion confirmations and what they lead to, and the diagnostics behind the
// code.
#include "AppTestSupport.h"
#include "Common/QRVStoreLinks.h"
#include "CustomUI/Cell/QKClosureBigItemTableViewCell.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/Credential.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/UI/ActivityViewController.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TableView.h"
#include "Scenes/About/QRVAboutViewController.h"
#include "Scenes/About/QRVAppShareActivityDataProvider.h"
#include "Scenes/Ads/KVNRewardAdOptInIntroViewController.h"
#include "Scenes/Auth/QRVAuthMainMasterViewController.h"
#include "Scenes/Feedback/QKUserFeedbackFormViewController.h"
#include "Scenes/Notification/QRVNotificationViewController.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

// googletest finds this printer by argument lookup, so a failing URL comparison prints readable
// addresses.
inline void PrintTo(const QUrl& url, std::ostream* os) {
    *os << url.toString().toStdString();
}

namespace {

using platform::ui::AlertController;
using platform::ui::IndexPath;
using platform::ui::ProgressOverlay;
using platform::ui::UrlOpener;
using Sections = QList<QStringList>;

// Each test starts with the About screen inside a navigation controller as the window's root, with
// events processed so the table is laid out.
class AboutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto about = std::make_unique<QRVAboutViewController>();
        screen = about.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(about)));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The overlay is reachable through ProgressOverlay::current, so it is dismissed here to
        // keep one test's overlay from reaching the next.
        ProgressOverlay::dismiss();
        AppTest::TearDown();
    }

    // The screen comes into view again, as after a sign-in made elsewhere.
    void reappear() {
        // A full disappear-then-appear cycle, without animation, puts the screen through its
        // appearing steps again. Tests call this after signing in or out so that shownRows then
        // reads the rows for the new account.
        screen->beginAppearanceTransition(false, false);
        screen->endAppearanceTransition();
        screen->beginAppearanceTransition(true, false);
        screen->endAppearanceTransition();
        QCoreApplication::processEvents();
    }

    platform::ui::TableViewCell* cellAt(IndexPath indexPath) {
        platform::ui::TableView* table = screen->tableView();
        // Scrolls the row to the middle and processes events first, so a row far down the list is
        // laid out before its cell is asked for.
        table->scrollToRow(indexPath, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        return table->cellForRow(indexPath);
    }

    // The titles the table shows, section by section, with each row's height checked against its kind.
    Sections shownRows() {
        Sections sections;
        platform::ui::TableView* table = screen->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            QStringList titles;
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                platform::ui::TableViewCell* cell = cellAt({section, row});
                // Big rows must measure 80 points and small rows 50. Any other kind of cell is
                // recorded as "?", which makes the section comparison fail.
                if (auto* big = qobject_cast<QKClosureBigItemTableViewCell*>(cell)) {
                    titles << big->lblTitle()->text();
                    EXPECT_EQ(table->rectForRow({section, row}).height(), 80);
                } else if (auto* small = qobject_cast<QKClosureSmallItemTableViewCell*>(cell)) {
                    titles << small->lblTitle()->text();
                    EXPECT_EQ(table->rectForRow({section, row}).height(), 50);
                } else {
                    titles << "?";
                }
            }
            sections << titles;
        }
        return sections;
    }

    // Taps the row whose title is given.
    void tapRow(const QString& title) {
        platform::ui::TableView* table = screen->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                // Rows are matched by the title of either kind of cell. The matched row is
                // scrolled to again before the tap.
                auto* small = qobject_cast<QKClosureSmallItemTableViewCell*>(cellAt({section, row}));
                auto* big = qobject_cast<QKClosureBigItemTableViewCell*>(cellAt({section, row}));
                if ((small && small->lblTitle()->text() == title) ||
                    (big && big->lblTitle()->text() == title)) {
                    tap(cellAt({section, row}));
                    QCoreApplication::processEvents();
                    return;
                }
            }
        // ADD_FAILURE records the miss but lets the test go on to its own checks.
        ADD_FAILURE() << "no row " << title.toStdString();
    }

    AlertController* shownAlert() {
        AlertController* alert = nullptr;
        // Waits up to 1000 ms for an alert on top. It returns null when none came, so callers must
        // assert on the result.
        waitFor([&] { return (alert = qobject_cast<AlertController*>(window->topMostViewController())); },
                1000);
        return alert;
    }
    // Taps the alert's button of that title and waits for the alert to go.
    void answer(AlertController* alert, const QString& title) {
        // These assertions only return from this helper; the calling test keeps running after a
        // failure here.
        ASSERT_TRUE(alert);
        QAbstractButton* choice = button(title);
        ASSERT_TRUE(choice) << title.toStdString();
        tap(choice);
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() != alert; }));
        QCoreApplication::processEvents();
    }
    // The overlay's text once it shows the state.
    QString overlayText(ProgressOverlay::State state) {
        // If the wait runs out with the overlay in another state, that overlay's text is still
        // returned and fails the caller's comparison. Without an overlay the result is empty.
        waitFor([&] { return ProgressOverlay::current() && ProgressOverlay::current()->state() == state; });
        return ProgressOverlay::current() ? ProgressOverlay::current()->text() : QString();
    }

    QRVAboutViewController* screen = nullptr;
};

QString title(QKClosureSmallItemTableViewCell::CellType type) {
    return QKClosureSmallItemTableViewCell::title(type);
}

// Five fixed sections come first, then the account's sections, then an empty last section that
// carries the version header. That gives account sections plus 6, as the count check expects.
Sections menuWith(const QList<QStringList>& accountSections) {
    using T = QKClosureSmallItemTableViewCell::CellType;
    Sections sections = {
        {QKClosureBigItemTableViewCell::title(QKClosureBigItemTableViewCellType::trafficFineLookUp),
         QKClosureBigItemTableViewCell::title(QKClosureBigItemTableViewCellType::guide3Steps)},
        {title(T::adsExplanation)},
        {title(T::share), title(T::feedback)},
        {title(T::facebookGroup), title(T::advertisingContact)},
        {title(T::termsOfUse), title(T::privacyPolicy)},
    };
    sections << accountSections;
    sections << QStringList();
    return sections;
}

} // namespace

TEST_F(AboutTest, RowsFollowTheAccount) {
    using T = QKClosureSmallItemTableViewCell::CellType;
    const QString admin = kQRVAdminUserIDs().first();
    struct Case {
        const char* name;
        std::optional<QString> displayName;
        QString uid;
        QList<QStringList> account;
    };
    // A name made only of spaces counts as signed out. The administrator section follows the uid
    // alone, so an administrator with a blank name gets the sign-in row together with the
    // administrator row.
    const Case cases[] = {
        {"signed out", std::nullopt, "", {{title(T::signIn)}}},
        {"a name of spaces", QString("   "), "", {{title(T::signIn)}}},
        {"signed in", QString("Lan"), "", {{title(T::accountDeleteRequest), title(T::signOut)}}},
        {"administrator",
         QString("Quản trị"),
         admin,
         {{title(T::accountDeleteRequest), title(T::signOut)}, {title(T::adminMaster)}}},
        {"administrator without a name",
         QString(" "),
         kQRVAdminUserIDs().last(),
         {{title(T::signIn)}, {title(T::adminMaster)}}},
    };
    for (const Case& c : cases) {
        // Signing out first keeps each case from inheriting the previous case's account. Cases
        // with no name stay signed out.
        services->accounts().signOut();
        if (c.displayName)
            signIn(c.displayName, c.uid);
        reappear();
        EXPECT_EQ(shownRows(), menuWith(c.account)) << c.name;
        EXPECT_EQ(screen->tableView()->numberOfSections(), c.account.size() + 6) << c.name;
    }
    // Every row shows its icon; nothing was looked up in vain.
    for (auto* row : window->findChildren<QKClosureSmallItemTableViewCell*>()) {
        // Only rows on screen are checked for a loaded icon.
        if (row->isVisible()) {
            EXPECT_FALSE(row->imgIcon()->pixmap().isNull()) << row->lblTitle()->text().toStdString();
        }
    }
    // The log check catches an icon lookup that failed even where some image was still shown.
    EXPECT_FALSE(home.logLines().join("\n").contains("No image named"));
    saveScreenshot(window.get(), "about-icons.png");
}

TEST_F(AboutTest, TheVersionHeadsTheLastSectionOnly) {
    // The application version is shared by the whole process, so it is saved and restored. An
    // empty version must give an empty header rather than the header's prefix alone.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("2.4.1");
    const int last = screen->qk_numberOfSections() - 1;
    for (int section = 0; section < last; ++section)
        EXPECT_EQ(screen->titleForHeader(screen->tableView(), section), "") << section;
    EXPECT_EQ(screen->titleForHeader(screen->tableView(), last), "Phiên bản 2.4.1");
    QCoreApplication::setApplicationVersion("");
    EXPECT_EQ(screen->titleForHeader(screen->tableView(), last), "");
    QCoreApplication::setApplicationVersion(version);
}

TEST_F(AboutTest, PageRowsOpenTheMakersPagesOutside) {
    struct Case {
        QString row;
        QUrl page;
    };
    const Case cases[] = {
        {"Tra cứu phạt nguội", QUrl("https://tarvela.app/tra_cuu_phat_nguoi")},
        {"Liên hệ hỗ trợ", QUrl("https://tarvela.app/privacyandterms/tarvela-support.html")},
        {"Điều khoản sử dụng", QUrl("https://tarvela.app/privacyandterms/tarvela-terms-of-use.html")},
        {"Chính sách riêng tư", QUrl("https://tarvela.app/privacyandterms/tarvela-privacy-policy.html")},
    };
    for (const Case& c : cases) {
        // Clearing before each tap means each row must open exactly one page. The group row's
        // address is checked only by a part of it.
        UrlOpener::clearOpenedUrls();
        tapRow(c.row);
        EXPECT_EQ(UrlOpener::openedUrls(), QList<QUrl>{c.page}) << c.row.toStdString();
    }
    UrlOpener::clearOpenedUrls();
    tapRow(title(QKClosureSmallItemTableViewCell::CellType::facebookGroup));
    ASSERT_EQ(UrlOpener::openedUrls().size(), 1);
    EXPECT_TRUE(UrlOpener::openedUrls().first().toString().contains("tarvela.community"));

    UrlOpener::clearOpenedUrls();

    // Signing in is presented full screen over the tab.
    tapRow(title(QKClosureSmallItemTableViewCell::CellType::signIn));
    auto* signIn = qobject_cast<QRVAuthMainMasterViewController*>(window->topMostViewController());
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->presentingViewController(), screen->navigationController());
    EXPECT_EQ(signIn->navigationController()->modalPresentationStyle(),
              platform::ui::ModalPresentationStyle::FullScreen);
}

TEST_F(AboutTest, TheAdsExplanationOpensOverAboutAndClosesBackToIt) {
    tapRow(title(QKClosureSmallItemTableViewCell::CellType::adsExplanation));
    auto* intro = qobject_cast<KVNRewardAdOptInIntroViewController*>(window->topMostViewController());
    ASSERT_TRUE(intro);
    EXPECT_TRUE(intro->shouldHideRewardAds);
    EXPECT_EQ(intro->presentingViewController(), screen->navigationController());
    EXPECT_EQ(intro->preferredStatusBarStyle(), platform::ui::StatusBarStyle::LightContent);
    EXPECT_EQ(intro->lblTitle->text(), KVNRewardAdOptInIntroViewController::kTitle);
    EXPECT_FALSE(intro->imgBanner->pixmap().isNull());
    expectLabelsReadable(window.get(), 2);

    // Closing must return the screen to the top and leave nothing presented on it.
    tap(intro->btnClose.data());
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == screen; }));
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(AboutTest, TheFeedbackRowOpensTheFormAndIsCounted) {
    tapRow(title(QKClosureSmallItemTableViewCell::CellType::feedback));
    auto* form = qobject_cast<QKUserFeedbackFormViewController*>(window->topMostViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "Gửi phản hồi");
    EXPECT_EQ(form->invocationType, QKUserFeedbackManagerV2::InvocationType::directly);
    EXPECT_EQ(form->reportType, QKUserFeedbackManagerV2::ReportType::feedBack);
    EXPECT_FALSE(form->userAttributes);
    EXPECT_FALSE(form->selectedImage());
    // One tap must log exactly one feedback event.
    EXPECT_EQ(analytics("event", "TAP_SETTING_FEEDBACK").size(), 1);
}

TEST_F(AboutTest, TheBarButtonPushesTheNotificationList) {
    QAbstractButton* bell = button("Thông báo");
    ASSERT_TRUE(bell);
    tap(bell);
    auto* list = qobject_cast<QRVNotificationViewController*>(window->topMostViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->navigationController(), screen->navigationController());
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
}

TEST_F(AboutTest, ShareOffersTheAppsStoreLinks) {
    EXPECT_EQ(QRVAppShareActivityDataProvider::shareText(),
              "Tarvela Feldane\nApp iOS: " + QRVStoreLinks::iOSStoreURL().toString() +
                  "\nApp Android: " + QRVStoreLinks::androidStoreURL().toString());
    QRVAppShareActivityDataProvider provider;
    EXPECT_EQ(provider.placeholderItem(), "");
    EXPECT_EQ(provider.item(platform::ui::ActivityViewController::ActivityType::Mail),
              QRVAppShareActivityDataProvider::shareText());
    EXPECT_EQ(provider.linkMetadataTitle(), QString("Tarvela\nFeldane"));

    tapRow(title(QKClosureSmallItemTableViewCell::CellType::share));
    // Only the share sheet's appearance is checked; its content is covered by the provider checks
    // above.
    EXPECT_TRUE(waitFor([&] {
        return qobject_cast<platform::ui::ActivityViewController*>(window->topMostViewController()) !=
               nullptr;
    }));
}

TEST_F(AboutTest, SignOutAsksFirstAndTellsWhatHappened) {
    signIn(QString("Lan"));
    reappear();
    const QString signOutRow = title(QKClosureSmallItemTableViewCell::CellType::signOut);

    tapRow(signOutRow);
    AlertController* alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), QRVAboutViewController::kSignOutTitle);
    EXPECT_FALSE(alert->message());
    // Cancelling leaves the user signed in. failNextCall then makes the next account call refuse.
    answer(alert, "Để sau");
    EXPECT_TRUE(services->accounts().currentUser());

    // A refused sign-out is told as a failure and the rows stay those of the signed-in account.
    services->accounts().switches().failNextCall();
    tapRow(signOutRow);
    answer(shownAlert(), "Đăng xuất");
    EXPECT_EQ(overlayText(ProgressOverlay::State::Failure), QRVAboutViewController::kFailed);
    EXPECT_TRUE(services->accounts().currentUser());
    // Index 5 is the first account section, after the five fixed ones.
    EXPECT_EQ(
        shownRows()[5],
        QStringList({title(QKClosureSmallItemTableViewCell::CellType::accountDeleteRequest), signOutRow}));
    ProgressOverlay::dismiss();
    // The failure overlay is dismissed and the fake clock advanced past its display time, so the
    // next overlayText cannot read the old overlay.
    clock.advance(ProgressOverlay::displayMilliseconds(QRVAboutViewController::kFailed) / 1000.0);
    ASSERT_FALSE(ProgressOverlay::current());

    tapRow(signOutRow);
    answer(shownAlert(), "Đăng xuất");
    EXPECT_EQ(overlayText(ProgressOverlay::State::Success), QRVAboutViewController::kSignOutSucceeded);
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_EQ(shownRows()[5], QStringList({title(QKClosureSmallItemTableViewCell::CellType::signIn)}));
}

TEST_F(AboutTest, DeletionRequestAsksFirstAndKeepsTheAccount) {
    signIn(QString("Lan"));
    reappear();
    const QString deleteRow = title(QKClosureSmallItemTableViewCell::CellType::accountDeleteRequest);
    // Counts the documents in the deletion-request collection, which shows whether a request was
    // written.
    const auto requests = [&] {
        std::vector<platform::cloud::DocumentSnapshot> found;
        services->console().query(platform::cloud::Query("AccountDeleteRequest"), found);
        return found.size();
    };

    tapRow(deleteRow);
    AlertController* alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), QRVAboutViewController::kDeleteTitle);
    EXPECT_EQ(alert->message(), QRVAboutViewController::kDeleteMessage);
    answer(alert, "Thoát");
    // The short wait gives any write started by the cancel a chance to land, so the zero count
    // means something.
    QTest::qWait(20);
    EXPECT_EQ(requests(), 0u);

    // Here the document write is made to fail instead of the account call. A failed write must
    // leave no request behind.
    services->documents().switches().failNextCall();
    tapRow(deleteRow);
    answer(shownAlert(), "Xoá tài khoản");
    EXPECT_EQ(overlayText(ProgressOverlay::State::Failure), QRVAboutViewController::kFailed);
    EXPECT_EQ(requests(), 0u);
    ProgressOverlay::dismiss();
    clock.advance(ProgressOverlay::displayMilliseconds(QRVAboutViewController::kFailed) / 1000.0);
    ASSERT_FALSE(ProgressOverlay::current());

    tapRow(deleteRow);
    answer(shownAlert(), "Xoá tài khoản");
    EXPECT_EQ(overlayText(ProgressOverlay::State::Success), "Gửi yêu cầu thành công");
    EXPECT_EQ(requests(), 1u);
    EXPECT_TRUE(services->accounts().currentUser()); // still signed in
}

TEST_F(AboutTest, DiagnosticsOpenOnlyWithTheExactCode) {
    // The stored licence and the token are what the diagnostics message lists.
    storeLicense(QRVLicenseType::otoB2);
    QRVNotificationManager::shared().didReceiveFCMToken(QString("fcm-token"));
    const auto pressAndHold = [&] {
        QWindow* handle = window->windowHandle();
        // The press lands 200 points below the table's centre. The fake clock advances by the
        // minimum long-press time before release.
        const QPoint point = centerOf(screen->tableView()) + QPoint(0, 200);
        QTest::mousePress(handle, Qt::LeftButton, {}, point);
        clock.advance(platform::ui::LongPressGestureRecognizer::kMinimumPressMilliseconds / 1000.0);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, point);
    };
    const auto enterCode = [&](const QString& code) {
        AlertController* prompt = shownAlert();
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->alertTitle(), QString("Tarvela"));
        ASSERT_EQ(prompt->textFields().size(), 1);
        EXPECT_EQ(prompt->textFields().first()->placeholderText(), "...");
        QTest::keyClicks(prompt->textFields().first(), code);
        answer(prompt, "OK");
    };

    // The pasteboard is seeded so the final check shows the diagnostics text was copied over it.
    platform::ui::Pasteboard::setString("before");
    pressAndHold();
    // This code differs from the accepted one only in letter case and must open nothing.
    enterCode("TMWK3608");
    EXPECT_EQ(window->topMostViewController(), screen); // a wrong code gives no sign at all

    pressAndHold();
    enterCode("tmwK3608");
    AlertController* diagnostics = shownAlert();
    ASSERT_TRUE(diagnostics);
    EXPECT_FALSE(diagnostics->alertTitle());
    EXPECT_EQ(diagnostics->message(), QString("LICENSE: B2\nFCMToken: fcm-token"));
    answer(diagnostics, "OK");
    EXPECT_EQ(platform::ui::Pasteboard::string(), "LICENSE: B2\nFCMToken: fcm-token");
}
