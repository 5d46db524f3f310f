// The directory's listing with the stand-in service: its rows through the first load and the pages after it,
// the division filters (also while a page is loading), the empty result, the tap that opens a listing and
// the create button's two roads.
#include "CustomUI/View/QRVLineView.h"
#include "Data/QRVProvince.h"
#include "DirectoryTestSupport.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerView.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingEmptyItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"

#include <QLabel>

namespace {

using Screen = QRVBusinessListingViewController;

class BusinessListingScreenTest : public DirectoryScreenTest {
protected:
    // Runs the main loop until no page is loading any more, also after the pages that a spinner row coming
    // into view asks for.
    void settle(Screen* screen) {
        for (int quiet = 0; quiet < 3;) {
            ASSERT_TRUE(waitFor([&] { return !screen->isLoadingData; }));
            QTest::qWait(20);
            quiet = screen->isLoadingData ? 0 : quiet + 1;
        }
    }

    static QStringList listings(int from, int to) {
        QStringList rows;
        for (int i = from; i <= to; ++i)
            rows << QString("L%1").arg(i, 2, 10, QChar('0'));
        return rows;
    }

    // The expected rows: a title, the listings in their positions, and a spinner when more may follow.
    static QStringList expectedRows(const QString& title, const QStringList& names, bool more) {
        QStringList rows{"title:" + title};
        for (int i = 0; i < names.size(); ++i) {
            const char* position = i == 0 ? "first" : (i + 1 == names.size() ? "end" : "middle");
            rows << QString("listing:%1:%2").arg(position, names[i]);
        }
        if (more)
            rows << "spinner";
        return rows;
    }

    std::shared_ptr<QRVProvince> province(qint64 id) {
        for (const auto& p : QRVDatabaseManager::shared().provinces())
            if (p->provinceID == id)
                return p;
        return nullptr;
    }

    int pageReads() const {
        return int(home.logLines().filter("DOCUMENTSTORE --> Get Business --> ").size());
    }
};

TEST_F(BusinessListingScreenTest, RowsForEachPagingState) {
    auto screen = QKViewController::qk_instantiateFrom<Screen>(QRVStoryboard(QRVStoryboard::business));
    auto listingsNamed = [](const QStringList& names) {
        std::vector<std::shared_ptr<QRVBusiness>> list;
        for (const QString& name : names) {
            list.push_back(std::make_shared<QRVBusiness>());
            list.back()->name = name;
        }
        return list;
    };
    struct Case {
        const char* label;
        bool didLoad, canLoadMore, filtered;
        QStringList names;
        QStringList expected;
    };
    const Case cases[] = {
        {"before the first answer", false, false, false, {}, {"title:Nổi bật", "spinner"}},
        {"a filter changed", false, false, true, {}, {"title:Kết quả", "spinner"}},
        {"a full page", true, true, false, listings(1, 8), expectedRows("Nổi bật", listings(1, 8), true)},
        {"a short page", true, false, false, listings(1, 3), expectedRows("Nổi bật", listings(1, 3), false)},
        {"one listing", true, false, true, {"L01"}, {"title:Kết quả", "listing:first:L01"}},
        {"nothing found", true, false, true, {}, {"title:Kết quả", "empty:Không có kết quả phù hợp"}},
    };
    for (const Case& c : cases) {
        screen->isDidLoadData = c.didLoad;
        screen->isCanLoadMoreData = c.canLoadMore;
        screen->_curPickedProvince = c.filtered ? province(1) : nullptr;
        screen->businessList = listingsNamed(c.names);
        screen->qk_prepareTableViewData();
        EXPECT_EQ(rowNames(screen->tableViewData), c.expected) << c.label;
    }
}

TEST_F(BusinessListingScreenTest, PagesOfEightFollowTheLastListingUntilAShortOne) {
    addListings(10);
    Screen* screen = showListing();
    // Before the first answer: the title and a spinner.
    EXPECT_EQ(rowNames(screen->tableViewData), QStringList({"title:Nổi bật", "spinner"}));
    EXPECT_TRUE(screen->isLoadingData);
    settle(screen);
    // The spinner after the eighth listing came into view and asked for the page after it; the short page
    // ended the paging.
    EXPECT_EQ(rowNames(screen->tableViewData), expectedRows("Nổi bật", listings(1, 10), false));
    EXPECT_FALSE(screen->isCanLoadMoreData);
    EXPECT_EQ(pageReads(), 2);
    EXPECT_EQ(home.logLines().filter("DOCUMENTSTORE --> Get Business --> "),
              QStringList({"DOCUMENTSTORE --> Get Business --> 8", "DOCUMENTSTORE --> Get Business --> 2"}));

    // A refresh starts from the first page; what is shown stays until the answer replaces it.
    screen->refreshContentList();
    EXPECT_EQ(screen->businessList.size(), 10u);
    settle(screen);
    EXPECT_EQ(screen->businessList.size(), 10u);
    EXPECT_EQ(pageReads(), 4);
}

TEST_F(BusinessListingScreenTest, EmptyResultAndAFailedReadShowTheMessage) {
    Screen* screen = showListing();
    settle(screen);
    EXPECT_EQ(rowNames(screen->tableViewData),
              QStringList({"title:Nổi bật", "empty:Không có kết quả phù hợp"}));
    auto* message = rowCell<QRVBusinessListingEmptyItemTableViewCell>(screen->tableView, 1);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->lblTitle->text(), "Không có kết quả phù hợp");

    addListings(3);
    services->documents().switches().failNextCall();
    screen->refreshContentList();
    settle(screen);
    EXPECT_EQ(rowNames(screen->tableViewData),
              QStringList({"title:Nổi bật", "empty:Không có kết quả phù hợp"}));
}

TEST_F(BusinessListingScreenTest, ChoosingDivisionsInTheHeaderFiltersTheList) {
    ASSERT_FALSE(services->console().set("Businesses", {{"hn", listing("Hà Nội 1", 3, 1)},
                                                        {"hn2", listing("Hà Nội 2", 2, 1, 1, 1, 1)},
                                                        {"dn", listing("Đà Nẵng 1", 5, 1, 48, 492, 19)}}));
    Screen* screen = showListing();
    settle(screen);
    EXPECT_EQ(screen->businessList.size(), 3u);

    // The province button, then "Hà Nội" in its list: "Kết quả" with a spinner at once, then Hà Nội's.
    QRVAdminDivisionPickerView* header = screen->adminDivisionPickerView;
    ASSERT_TRUE(header);
    tap(header->containerViews[0]);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Chọn Tỉnh/Thành phố");
    answerAlert("Hà Nội");
    settle(screen);
    EXPECT_EQ(rowNames(screen->tableViewData),
              QStringList({"title:Kết quả", "listing:first:Hà Nội 1", "listing:end:Hà Nội 2"}));
    EXPECT_EQ(header->lblProvince->text(), "Hà Nội");

    // A district narrows it further; "-" for the province shows the whole country again.
    tap(header->containerViews[1]);
    answerAlert("Ba Đình");
    settle(screen);
    EXPECT_EQ(rowNames(screen->tableViewData), QStringList({"title:Kết quả", "listing:first:Hà Nội 2"}));
    tap(header->containerViews[0]);
    answerAlert("-");
    settle(screen);
    EXPECT_EQ(rowNames(screen->tableViewData).first(), "title:Nổi bật");
    EXPECT_EQ(screen->businessList.size(), 3u);
    EXPECT_FALSE(screen->_curPickedDistrict);
}

TEST_F(BusinessListingScreenTest, AFilterChangeWhileAPageLoadsNeverShowsTheOldAnswer) {
    ASSERT_FALSE(services->console().set("Businesses", {{"hn", listing("Hà Nội 1", 300, 1)},
                                                        {"dn", listing("Đà Nẵng 1", 500, 1, 48, 492, 19)}}));
    Screen* screen = showListing();
    ASSERT_TRUE(screen->isLoadingData); // the whole country's first page is under way
    screen->didChangeProvince(province(48));
    // The new filters' first page is asked for at once; the answer for the whole country is dropped.
    EXPECT_TRUE(screen->isLoadingData);
    EXPECT_EQ(rowNames(screen->tableViewData), QStringList({"title:Kết quả", "spinner"}));
    settle(screen);
    EXPECT_EQ(rowNames(screen->tableViewData), QStringList({"title:Kết quả", "listing:first:Đà Nẵng 1"}));

    // The same while a later page loads: the page after the eighth of Đà Nẵng's is asked for, as its spinner
    // does, and the province changes before it arrives.
    addListings(12, 48);
    screen->refreshContentList();
    settle(screen);
    ASSERT_EQ(screen->businessList.size(), 13u);
    screen->lastFetchedDocument = screen->businessList[7];
    screen->isCanLoadMoreData = true;
    screen->fetchBusinessList();
    screen->didChangeProvince(province(1));
    settle(screen);
    EXPECT_EQ(rowNames(screen->tableViewData), QStringList({"title:Kết quả", "listing:first:Hà Nội 1"}));
}

TEST_F(BusinessListingScreenTest, ATappedListingOpensItsDetail) {
    addListings(2);
    Screen* screen = showListing();
    settle(screen);
    tap(rowCell(screen->tableView, 2));
    auto* detail = qobject_cast<QRVBusinessDetailViewController*>(window->topMostViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->business, screen->businessList[1]);
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    EXPECT_EQ(detail->title(), "L02");
    EXPECT_EQ(detail->presentingConfiguration()->presentingSource(),
              QKCommonPresentingSource::navigationEmbedded);
    // Rows that are no listing open nothing.
    detail->navigationController()->popViewController(false);
    tap(rowCell(screen->tableView, 0));
    EXPECT_EQ(window->topMostViewController(), screen);
}

TEST_F(BusinessListingScreenTest, TheCreateButtonAsksASignedOutPersonToSignIn) {
    ProbeRegistrations probes;
    probes.add(QRVStoryboard::auth, "QRVAuthMainMasterViewController");
    probes.add(QRVStoryboard::business, "QRVBusinessSubmitBusinessFormViewController");
    Screen* screen = showListing();
    settle(screen);
    QAbstractButton* create = button("Đăng ký");
    ASSERT_TRUE(create);

    tap(create);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "Vui lòng đăng nhập trước khi đăng ký thông tin");
    EXPECT_FALSE(shownAlert()->message());
    answerAlert("OK");
    ASSERT_TRUE(waitFor([&] { return probe(window->topMostViewController()); }));
    EXPECT_EQ(probe(window->topMostViewController())->identifier, "QRVAuthMainMasterViewController");
    window->rootViewController()->dismiss(false);
    QCoreApplication::processEvents();

    // An account whose display name is only spaces is not signed in either.
    const QString token = services->identityProvider().issueFacebookToken({"fb-owner", "   ", QString()});
    bool signedIn = false;
    services->accounts().signIn(platform::cloud::Credential::facebook(token),
                                [&](auto, auto) { signedIn = true; });
    ASSERT_TRUE(waitFor([&] { return signedIn; }));
    tap(create);
    ASSERT_TRUE(shownAlert());
    answerAlert("OK");
    window->rootViewController()->dismiss(false);
    QCoreApplication::processEvents();

    // Signed in with a name, the submission form opens full screen.
    bool named = false;
    services->accounts().updateDisplayName(QString("Chủ trường"), [&](auto) { named = true; });
    ASSERT_TRUE(waitFor([&] { return named; }));
    tap(create);
    ProbeScreen* form = probe(window->topMostViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->identifier, "QRVBusinessSubmitBusinessFormViewController");
    EXPECT_EQ(form->configuration()->presentingSource(), QKCommonPresentingSource::modalView);
    EXPECT_EQ(form->configuration()->fromVC(), screen);
    EXPECT_EQ(eventCount("BUSINESS_TAP_BUTTON_CREATE_BUSINESS"), 3);
}

TEST(BusinessListingItemCell, StarIconAverageTextAndInfos) {
    struct Case {
        qint64 reviewCount;
        double reviewAvg;
        bool shown;
        const char* icon;
        const char* text;
    };
    const Case cases[] = {
        {0, 4.8, false, "icon_star_full", "4.8"},  {1, 4.5, true, "icon_star_full", "4.5"},
        {3, 4.49, true, "icon_star_half", "4.5"},  {2, 2.5, true, "icon_star_half", "2.5"},
        {5, 2.4, true, "icon_start_empty", "2.4"}, {1, 1.0, true, "icon_start_empty", "1.0"},
    };
    QRVBusinessListingItemTableViewCell cell;
    for (const Case& c : cases) {
        auto business = std::make_shared<QRVBusiness>();
        business->reviewCount = c.reviewCount;
        business->reviewAvg = c.reviewAvg;
        cell.business = business;
        cell.reloadCellContent();
        EXPECT_EQ(!cell.lblRatingAvg->isHidden(), c.shown) << c.reviewAvg;
        EXPECT_EQ(!cell.imgRatingAvg->isHidden(), c.shown) << c.reviewAvg;
        EXPECT_EQ(cell.lblRatingAvg->text(), c.text);
        EXPECT_EQ(QRVBusinessListingItemTableViewCell::ratingIconName(c.reviewAvg), c.icon) << c.reviewAvg;
    }
    QRVBusiness unnamed;
    EXPECT_EQ(QRVBusinessListingItemTableViewCell::infosText(unnamed), " \u30FB ");
    unnamed.provinceName = "Hà Nội";
    unnamed.districtName = "Đống Đa";
    EXPECT_EQ(QRVBusinessListingItemTableViewCell::infosText(unnamed), "Hà Nội \u30FB Đống Đa");

    // The separator lines of the three positions.
    using P = QRVBusinessListingItemTableViewCell::ItemPosition;
    struct Lines {
        P position;
        bool bottom;
        qreal topMargin;
    };
    for (const Lines& l : {Lines{P::first, false, 0}, Lines{P::middle, false, 15}, Lines{P::end, true, 15}}) {
        cell.itemPosition = l.position;
        cell.applyItemPosition();
        EXPECT_FALSE(cell.viewLineTop->isHidden());
        EXPECT_EQ(!cell.viewLineBot->isHidden(), l.bottom);
        EXPECT_EQ(cell.constraintLineTopLeftMargin->constant(), l.topMargin);
    }
}

} // namespace
