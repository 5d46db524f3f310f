// A listing's detail with the stand-in service: the rows each listing gets, the contact taps (the addresses
// opened, the postal address copied), the review pages and the write-review button's sign-in road.
#include "CustomUI/View/QRVReviewRatingInteractiveView.h"
#include "DirectoryTestSupport.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UrlOpener.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailContactInfoItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailProfileBasicInfoTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessReviewItemTableViewCell.h"
#include "support/Screenshots.h"

#include <QAccessible>
#include <QLabel>

namespace {

using Screen = QRVBusinessDetailViewController;
using Contact = QRVBusinessDetailContactInfoItemCellType;
namespace cloud = platform::cloud;

// Text of the empty reviews row when the viewer may write a review; on a listing of one's own a
// shorter text is shown instead.
const QString kNoReviews =
    "Chưa có thông tin đánh giá. Nhấn \"Viết đánh giá\" ngay bên dưới để trở thành người "
    "đánh giá đầu tiên.";

class BusinessDetailScreenTest : public DirectoryScreenTest {
protected:
    void settle(Screen* screen) {
        // Waits until the first load has finished. processEvents then applies the queued table
        // updates before any rows are read.
        ASSERT_TRUE(waitFor([&] { return screen->isDidLoadData && !screen->isLoadingData; }));
        QCoreApplication::processEvents();
    }

    // n published reviews of the listing "b1", the newest first: "R01" is the newest.
    void addReviews(int n) {
        // Each review is stored as "b1_authorN" with content "R01" to "R09", zero-padded to two
        // digits, and rating 1 + i % 5, so author1 rates 2. createAt is at(1000 - i), so a higher
        // i is older and R01 is the newest.
        std::vector<std::pair<QString, cloud::Fields>> reviews;
        for (int i = 1; i <= n; ++i) {
            const QString author = QString("author%1").arg(i);
            reviews.push_back(
                {"b1_" + author,
                 {{"userID", author},
                  {"user", cloud::Fields{{"userID", author}, {"displayName", "Người " + author}}},
                  {"businessID", "b1"},
                  {"content", QString("R%1").arg(i, 2, 10, QChar('0'))},
                  {"rating", 1 + i % 5},
                  {"publishStatus", 1},
                  {"createAt", at(1000 - i)}}});
        }
        // The assertion expects console().set to return a falsy result when the write succeeds.
        ASSERT_FALSE(services->console().set("Reviews", reviews));
    }

    std::shared_ptr<QRVBusiness> business(cloud::Fields fields) {
        // Every listing is published, stored under "b1" and read back, so each case replaces the
        // last.
        fields.emplace("publishStatus", 1);
        EXPECT_FALSE(services->console().set("Businesses", "b1", fields));
        return readListing("b1");
    }

    // The row of the contact of that type, or -1.
    static int contactRow(Screen* screen, Contact type) {
        // Indexed by the Contact value, so this order must match the enum: phone, email, website,
        // address.
        static const char* names[] = {"phone", "email", "website", "address"};
        // indexOf gives -1 when the contact has no row.
        return int(rowNames(screen->tableViewData).indexOf(QString("contact:") + names[int(type)]));
    }
};

TEST_F(BusinessDetailScreenTest, EachListingGetsTheRowsItsFieldsCallFor) {
    struct Case {
        const char* label;
        cloud::Fields fields;
        QStringList contacts;
        bool rating;
    };
    // A rating row appears only with reviews. A contact field of spaces or an empty one gives no
    // row, but a tab does. The address row depends on the address field, so a province alone adds
    // none.
    const Case cases[] = {
        {"every contact and reviews",
         {{"name", "A"},
          {"phone", "0901"},
          {"email", "a@b.vn"},
          {"website", "a.vn"},
          {"address", "1 Lê Lợi"},
          {"reviewCount", 2},
          {"reviewAvg", 4.5}},
         {"contact:phone", "contact:email", "contact:website", "contact:address"},
         true},
        {"no reviews yet, no contacts", {{"name", "B"}}, {}, false},
        {"blank texts give no rows, a tab is content",
         {{"phone", "   "}, {"email", ""}, {"website", "\t"}, {"address", "  "}, {"provinceName", "Hà Nội"}},
         {"contact:website"},
         false},
    };
    for (const Case& c : cases) {
        Screen* screen = showDetail(business(c.fields));
        QStringList expected{"profile"};
        if (c.rating)
            expected << "rating";
        expected << "title:Giới thiệu"
                 << "instruction"
                 << "title:Thông tin liên lạc" << c.contacts << "title:Đánh giá"
                 << "spinner";
        EXPECT_EQ(rowNames(screen->tableViewData), expected) << c.label;
        // The pending load is let finish before the screen is torn down. Clearing the root and
        // flushing deletes leaves an empty window for the next case.
        settle(screen);
        window->setRootViewController(nullptr);
        flushDeletes();
    }
    // Without a listing the table stays empty.
    Screen* empty = showDetail(nullptr);
    // With a null listing, no row is built at all.
    EXPECT_TRUE(empty->tableViewData.empty());
}

TEST_F(BusinessDetailScreenTest, ProfileAndReviewLines) {
    struct Case {
        std::optional<QString> province;
        qint64 reviewCount;
        QString expected;
    };
    // The profile line joins the province and "N đánh giá" with U+30FB. A count of 0 is left out,
    // and with neither part the line is empty.
    const Case profiles[] = {{"Hà Nội", 0, "Hà Nội"},
                             {"Hà Nội", 12, "Hà Nội\u30FB12 đánh giá"},
                             {std::nullopt, 3, "3 đánh giá"},
                             {std::nullopt, 0, ""}};
    for (const Case& c : profiles) {
        QRVBusiness b;
        b.provinceName = c.province;
        b.reviewCount = c.reviewCount;
        EXPECT_EQ(QRVBusinessDetailProfileBasicInfoTableViewCell::infosText(b), c.expected);
    }
    QRVReview review;
    // A review's line is the author's name and the date as dd/MM/yyyy joined by " - ", and each
    // part is omitted when it is missing.
    EXPECT_EQ(QRVBusinessReviewItemTableViewCell::infosText(review), "");
    review.createAt = QDateTime(QDate(2024, 3, 9), QTime(10, 0));
    EXPECT_EQ(QRVBusinessReviewItemTableViewCell::infosText(review), "09/03/2024");
    review.user = std::make_shared<QRVUser>();
    review.user->displayName = "Lan";
    EXPECT_EQ(QRVBusinessReviewItemTableViewCell::infosText(review), "Lan - 09/03/2024");
    review.createAt.reset();
    EXPECT_EQ(QRVBusinessReviewItemTableViewCell::infosText(review), "Lan");
}

TEST_F(BusinessDetailScreenTest, AListingNamedWithMarkupShowsItsCharacters) {
    const QString name = "<b>Trường</b><img src='/etc/hosts'>";
    Screen* screen = showDetail(business({{"name", name}}));
    settle(screen);
    // The bar's title, as a reader of the screen reads it: a label taking the name for markup would read
    // "Trường" and a picture.
    int shown = 0;
    // Every label whose text equals the raw name must give that same string as its accessible
    // name, and at least one such label must exist.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() != name)
            continue;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(label);
        ASSERT_TRUE(access);
        EXPECT_EQ(access->text(QAccessible::Name), name) << label->objectName().toStdString();
        ++shown;
    }
    EXPECT_GE(shown, 1);
    saveScreenshot(window.get(), "directory-detail-markup-name.png");
}

TEST_F(BusinessDetailScreenTest, ContactRowsOpenTheirAddressesAndCopyThePostalOne) {
    struct Case {
        const char* label;
        Contact type;
        QString value;
        std::optional<QString> opened;
    };
    // Phone numbers keep their digits and a leading plus in a tel: address, and with no digits
    // nothing opens. An e-mail address opens as mailto:, while other text opens nothing. A site
    // without a scheme gets https, http is kept, and any other scheme, javascript among them,
    // opens nothing.
    const Case cases[] = {
        {"a number with spaces", Contact::phone, "090 123 4567", "tel:0901234567"},
        {"an international number", Contact::phone, "+84 (90) 123-4567", "tel:+84901234567"},
        {"a number of no digits", Contact::phone, "gọi sau", std::nullopt},
        {"an e-mail address", Contact::email, "tuvan@saomai.vn", "mailto:tuvan@saomai.vn"},
        {"no e-mail address", Contact::email, "tuvan at saomai", std::nullopt},
        {"a site without a scheme", Contact::website, "saomai.vn", "https://saomai.vn"},
        {"a site with http", Contact::website, "http://saomai.vn/gioi-thieu", "http://saomai.vn/gioi-thieu"},
        {"a site of another scheme", Contact::website, "ftp://saomai.vn", std::nullopt},
        {"a script", Contact::website, "javascript:alert(1)", std::nullopt},
    };
    // Indexed by the Contact value. The address is left out because it is tested separately below.
    const QString fields[] = {"phone", "email", "website"};
    for (const Case& c : cases) {
        // Cleared on every case so that only this tap's URL is counted.
        platform::ui::UrlOpener::clearOpenedUrls();
        Screen* screen = showDetail(business({{"name", "A"}, {fields[int(c.type)], c.value}}));
        const int row = contactRow(screen, c.type);
        ASSERT_GE(row, 0) << c.label;
        auto* cell = rowCell<QRVBusinessDetailContactInfoItemTableViewCell>(screen->tableView, row);
        ASSERT_TRUE(cell) << c.label;
        EXPECT_EQ(cell->lblTitle->text(), c.value) << c.label;
        // Openable contacts are underlined; the postal address is not (see below).
        EXPECT_TRUE(cell->lblTitle->font().underline()) << c.label;
        tap(cell);
        const QList<QUrl> opened = platform::ui::UrlOpener::openedUrls();
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1) << c.label;
            EXPECT_EQ(opened[0].toString(), *c.opened) << c.label;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.label;
        }
        window->setRootViewController(nullptr);
        flushDeletes();
    }

    // The postal address row shows and copies the full address.
    Screen* screen = showDetail(business({{"address", "25 Văn Chương"},
                                          {"wardName", "Văn Miếu"},
                                          {"districtName", "Đống Đa"},
                                          {"provinceName", "Hà Nội"}}));
    auto* address = rowCell<QRVBusinessDetailContactInfoItemTableViewCell>(
        screen->tableView, contactRow(screen, Contact::address));
    ASSERT_TRUE(address);
    // The address row joins the address, ward, district and province with ", ".
    EXPECT_EQ(address->lblTitle->text(), "25 Văn Chương, Văn Miếu, Đống Đa, Hà Nội");
    EXPECT_FALSE(address->lblTitle->font().underline());
    // Emptied first so that the check below sees this tap's copy.
    platform::ui::Pasteboard::setString("");
    tap(address);
    EXPECT_EQ(platform::ui::Pasteboard::string(), "25 Văn Chương, Văn Miếu, Đống Đa, Hà Nội");
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Đã sao chép địa chỉ");
    answerAlert("OK");
    EXPECT_FALSE(shownAlert());
}

TEST_F(BusinessDetailScreenTest, ReviewsComeEightAtATime) {
    struct Case {
        int reviews;
        int requests; // made before the list ends
        QStringList lastRows;
    };
    // A page shorter than eight ends the list. Nine reviews take pages of 8 and 1, and eight take
    // a full page plus an empty one, so both make two requests. No reviews take one request and
    // end in the empty row.
    const Case cases[] = {
        {0, 1, {"title:Đánh giá", "empty:" + kNoReviews}},
        {8, 2, {"review:R07", "review:R08"}},
        {9, 2, {"review:R08", "review:R09"}},
    };
    auto requestsSoFar = [&] {
        // Counts the requests from their lines in the home's log. The difference before and after
        // a case gives that case's share.
        return int(home.logLines().filter("DOCUMENTSTORE --> Get Review List --> ").size());
    };
    for (const Case& c : cases) {
        // Old reviews are removed so that each case starts from exactly c.reviews.
        std::vector<cloud::DocumentSnapshot> old;
        services->console().query(cloud::Query("Reviews"), old);
        for (const auto& d : old)
            ASSERT_FALSE(services->console().remove("Reviews", d.id()));
        addReviews(c.reviews);
        const int before = requestsSoFar();
        Screen* screen = showDetail(business({{"name", "A"}}));
        // The first page is asked for when the spinner under "Đánh giá" is made, each next one when the
        // spinner at the end is.
        settle(screen);
        while (screen->isCanLoadMoreData) {
            EXPECT_EQ(rowNames(screen->tableViewData).last(), "spinner");
            // Building the last row's cell makes the end spinner, which asks for the next page.
            rowCell(screen->tableView, int(screen->tableViewData.size()) - 1);
            ASSERT_TRUE(waitFor([&] { return !screen->isLoadingData; }));
            QCoreApplication::processEvents();
        }
        const int requests = requestsSoFar() - before;
        EXPECT_EQ(requests, c.requests) << c.reviews;
        EXPECT_EQ(int(screen->_reviewList.size()), c.reviews);
        // Once the list has ended, the last two rows no longer include a spinner.
        EXPECT_EQ(rowNames(screen->tableViewData).mid(int(screen->tableViewData.size()) - 2), c.lastRows)
            << c.reviews;
        if (c.reviews > 0) {
            auto* first = rowCell<QRVBusinessReviewItemTableViewCell>(
                screen->tableView, int(rowNames(screen->tableViewData).indexOf("review:R01")));
            ASSERT_TRUE(first);
            EXPECT_EQ(first->lblContent->text(), "R01");
            // author1's rating is 1 + 1 % 5 = 2.
            EXPECT_EQ(first->viewRatingInteractive->rateValue, 2.0);
        }
        window->setRootViewController(nullptr);
        flushDeletes();
    }
}

// The write-review button takes no review of one's own listing: there, the empty list does not send the
// person to it, it says only that there is none yet.
TEST_F(BusinessDetailScreenTest, OnOnesOwnListingTheEmptyReviewsAskForNone) {
    signIn("Lan", "lan");
    // When the listing's userID matches the signed-in user, the empty row shows the shorter text;
    // for any other owner it invites a review.
    const std::pair<QString, QString> cases[] = {
        {"lan", "Chưa có thông tin đánh giá."},
        {"owner", kNoReviews},
    };
    for (const auto& [owner, shown] : cases) {
        Screen* screen = showDetail(business({{"name", "A"}, {"userID", owner}}));
        settle(screen);
        EXPECT_EQ(rowNames(screen->tableViewData).last(), "empty:" + shown) << owner.toStdString();
        window->setRootViewController(nullptr);
        flushDeletes();
    }
}

TEST_F(BusinessDetailScreenTest, WritingAReviewAsksASignedOutPersonToSignIn) {
    // Probes stand for the sign-in screen and the review form, so probe() can tell which one the
    // button opened.
    ProbeRegistrations probes;
    probes.add(QRVStoryboard::auth, "QRVAuthMainMasterViewController");
    probes.add(QRVStoryboard::business, "QRVReviewSubmitFormViewController");
    Screen* screen = showDetail(business({{"name", "A"}}));
    settle(screen);
    tap(screen->btnSubmitReview);
    // Signed out, the button first shows an alert, and its "OK" opens the sign-in screen.
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Vui lòng đăng nhập trước khi viết đánh giá");
    answerAlert("OK");
    ASSERT_TRUE(probe(window->topMostViewController()));
    EXPECT_EQ(probe(window->topMostViewController())->identifier, "QRVAuthMainMasterViewController");
    // The sign-in screen is dismissed before signing in, so that the next tap starts from the
    // detail screen.
    window->rootViewController()->dismiss(false);
    QCoreApplication::processEvents();

    // Signed in, the review form opens as a page sheet.
    const QString token = services->identityProvider().issueFacebookToken({"fb-learner", "Lan", QString()});
    bool signedIn = false;
    services->accounts().signIn(cloud::Credential::facebook(token), [&](auto, auto) { signedIn = true; });
    ASSERT_TRUE(waitFor([&] { return signedIn; }));
    tap(screen->btnSubmitReview);
    ProbeScreen* form = probe(window->topMostViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->identifier, "QRVReviewSubmitFormViewController");
    EXPECT_EQ(form->configuration()->modalPresentationStyle(),
              platform::ui::ModalPresentationStyle::PageSheet);
    // The tap event is logged on every tap, whether signed out or signed in.
    EXPECT_EQ(eventCount("BUSINESS_TAP_BUTTON_WRITE_REVIEW"), 2);
}

TEST_F(BusinessDetailScreenTest, ShownModallyItsBackButtonClosesIt) {
    auto home = std::make_unique<QRVNavigationController>(std::make_unique<QKViewController>());
    platform::ui::ViewController* from = home->topViewController();
    window->setRootViewController(std::move(home));
    auto detail = QKViewController::qk_instantiateFrom<Screen>(QRVStoryboard(QRVStoryboard::business));
    detail->business = business({{"name", "A"}});
    // QPointer keeps a handle on the screen after ownership moves into showViewController.
    QPointer<Screen> shown = detail.get();
    // Presented as a modal view from the navigation's top screen, so closing it should bring that
    // screen back to the top.
    QRVGUIManager::showViewController(
        std::move(detail), std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::modalView,
                                                                        from, std::nullopt));
    ASSERT_EQ(window->topMostViewController(), shown);
    QAbstractButton* back = waitForButton("btnBack");
    ASSERT_TRUE(back);
    tap(back);
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == from; }));
}

} // namespace
