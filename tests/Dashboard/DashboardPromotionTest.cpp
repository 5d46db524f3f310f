// House promotions: the published ones read from the cloud in priority order, fetched once per process, and
// the dashboard's carousel with its placeholders, its built-in study-guide banner, its page dots, its random
// order and its taps.
#include "Common/QRVPresentingConfiguration.h"
#include "DashboardTestSupport.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAd.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Skeleton.h"
#include "QKKit/Foundation/QKFileManager.h"
#include "Scenes/Dashboard/QRVDashboardImage.h"
#include "Scenes/Dashboard/QRVPromotionAdBannerCollectionViewCell.h"
#include "Scenes/Dashboard/QRVPromotionAdHeaderBannerCollectionTableViewCell.h"

#include <QDir>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>

namespace cloud = platform::cloud;
using Carousel = QRVPromotionAdHeaderBannerCollectionTableViewCell;
using Tile = QRVPromotionAdBannerCollectionViewCell;
using Promotions = QRVPromotionAdManager::Promotions;

namespace {

// A cloud timestamp this many minutes from the current UTC time. Negative values lie in the past.
cloud::Value minutesFromNow(int minutes) {
    return cloud::Timestamp::fromDateTime(QDateTime::currentDateTimeUtc().addSecs(minutes * 60));
}

// A promotion as the maker's tools publish it, opening the three-step guide when tapped.
cloud::Fields published(qint64 priority) {
    // Only promotions with every one of these set are expected to be read: for iOS, publishStatus
    // 1, and a publish time already past.
    return {{"isiOS", true},
            {"publishStatus", 1},
            {"publishAt", minutesFromNow(-60)},
            {"priorityIndex", priority},
            {"bannerURL", "https://tarvela.app/banners/b.png"},
            {"actionType", "QRV_GuidingOnThi3Buoc"}};
}

// A null value removes the key, so a case can test a field that is absent rather than set.
cloud::Fields with(cloud::Fields fields, const QString& key, cloud::Value value) {
    if (value.isNull())
        fields.erase(key);
    else
        fields[key] = std::move(value);
    return fields;
}

// A promotion without a document id shows as "?", so a missing id still appears in joined lists.
QStringList idsOf(const Promotions& promotions) {
    QStringList ids;
    for (const auto& promotion : promotions)
        ids << promotion->documentID.value_or(QStringLiteral("?"));
    return ids;
}

class DashboardPromotionTest : public DashboardTest {
protected:
    void SetUp() override {
        DashboardTest::SetUp();
        window->setRootViewController(std::make_unique<platform::ui::ViewController>());
        // Banner pictures are never fetched from the web in tests.
        platform::net::ImageLoader::shared().switches().setOffline(true);
    }
    void TearDown() override {
        DashboardTest::TearDown();
        // The shared image loader is reset so that the offline switch set in SetUp does not carry
        // into the next test.
        platform::net::ImageLoader::resetShared();
    }

    void publish(const std::vector<std::pair<QString, cloud::Fields>>& documents) {
        // set answers with a failure that is empty on success, hence ASSERT_FALSE.
        ASSERT_FALSE(services->console().set("PromotionAds", documents));
    }

    // The promotions of the provider's read, in its order; none on failure.
    std::optional<Promotions> readPublished() {
        // The outer optional records whether the callback ran at all, and the inner one whether
        // the read succeeded.
        std::optional<std::optional<Promotions>> answer;
        QRVDataProviderManager::getPromotionAds(nullptr, 100, [&](bool success, auto list) {
            answer = success ? std::optional<Promotions>(std::move(list)) : std::nullopt;
        });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        // If no answer comes, the EXPECT above has already failed the test, and nullopt is
        // returned as for a failed read.
        return answer ? *answer : std::nullopt;
    }

    // The carousel of a shown dashboard, on screen.
    Carousel* carousel(QRVLicenseLearningDashboardViewController* dashboard) {
        // The carousel is row 2 of the dashboard's table.
        return cellAt<Carousel>(table(dashboard), 2);
    }

    // The carousel of the dashboard a learner of B2 opens, once the promotions have been fetched.
    Carousel* carouselOnceFetched() {
        launch(2, QRVLicenseType::otoB2);
        auto* dashboard = showDashboard();
        // Returns null if the dashboard is not shown or the fetch never finishes; callers assert
        // on that.
        if (!dashboard || !waitFor([&] { return QRVPromotionAdManager::shared().isDidGetPromotionData; }))
            return nullptr;
        QCoreApplication::processEvents();
        return carousel(dashboard);
    }

    QList<Tile*> tiles(Carousel* row) {
        QList<Tile*> found;
        for (int i = 0; i < row->collectionView()->numberOfItems(0); ++i) {
            // Each item is scrolled to first so that its cell exists when asked for. A null entry
            // means no tile was there. The view is scrolled back to the start afterwards.
            row->collectionView()->scrollToItem({0, i}, platform::ui::CollectionView::ScrollPosition::Start,
                                                false);
            QCoreApplication::processEvents();
            found << qobject_cast<Tile*>(row->collectionView()->cellForItem({0, i}));
        }
        row->collectionView()->scrollToItem({0, 0}, platform::ui::CollectionView::ScrollPosition::Start,
                                            false);
        QCoreApplication::processEvents();
        return found;
    }
};

TEST_F(DashboardPromotionTest, OnlyPublishedPromotionsAreReadInPriorityOrder) {
    // Only A, B and C pass the filter: one publishes in the future, one is for another platform,
    // one has no platform flag, and two have a publishStatus other than 1. Ascending priority
    // gives B and C (1) before A (5).
    publish({{"A", published(5)},
             {"B", published(1)},
             {"C", published(1)},
             {"future", with(published(0), "publishAt", minutesFromNow(1))},
             {"android", with(published(0), "isiOS", false)},
             {"noPlatform", with(published(0), "isiOS", cloud::Value())},
             {"draft", with(published(0), "publishStatus", 2)},
             {"inReview", with(published(0), "publishStatus", 11)}});
    const std::optional<Promotions> read = readPublished();
    ASSERT_TRUE(read);
    // Equal priorities keep the order of the read.
    const QStringList ids = idsOf(*read);
    ASSERT_EQ(ids.size(), 3);
    // Joining the first two ids checks that equal priorities keep their read order.
    EXPECT_EQ(ids[0] + ids[1], QStringLiteral("BC"));
    EXPECT_EQ(ids[2], QStringLiteral("A"));
    EXPECT_EQ((*read)[0]->actionType, QRVActionType(QRVActionType::guidingOnThi3Buoc));

    // With the store's next call failing, the read answers nullopt rather than an empty list.
    services->documents().switches().failNextCall();
    EXPECT_FALSE(readPublished());
}

TEST_F(DashboardPromotionTest, TheManagerFetchesOnceAndAnswersWaitingRequestsInOrder) {
    publish({{"A", published(2)}, {"B", published(1)}});
    QRVPromotionAdManager& manager = QRVPromotionAdManager::shared();
    QStringList calls;
    manager.getPromotionAds([&](const Promotions& list) { calls << "first " + idsOf(list).join(','); });
    manager.getPromotionAds([&](const Promotions& list) { calls << "second " + idsOf(list).join(','); });
    // Neither request is answered before the fetch completes. Both wait, and both then get the
    // same single result in the order they asked.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(manager.isDidGetPromotionData);
    ASSERT_TRUE(waitFor([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, QStringList({"first B,A", "second B,A"}));

    // Later requests are answered before the call returns, from memory: a promotion published since is not
    // seen until the next launch.
    publish({{"C", published(0)}});
    manager.getPromotionAds([&](const Promotions& list) { calls << "third " + idsOf(list).join(','); });
    EXPECT_EQ(calls.last(), QStringLiteral("third B,A"));
}

TEST_F(DashboardPromotionTest, AFailedFetchCountsAsNoPromotionForTheRestOfTheProcess) {
    publish({{"A", published(1)}});
    // The one failing call is the manager's only fetch, so its empty answer is kept from then on.
    services->documents().switches().failNextCall();
    QRVPromotionAdManager& manager = QRVPromotionAdManager::shared();
    std::optional<Promotions> first;
    manager.getPromotionAds([&](const Promotions& list) { first = list; });
    ASSERT_TRUE(waitFor([&] { return first.has_value(); }));
    EXPECT_TRUE(first->empty());
    std::optional<Promotions> again;
    manager.getPromotionAds([&](const Promotions& list) { again = list; });
    // The second request is answered from memory before the call returns, which is why no wait is
    // needed.
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->empty());
}

TEST_F(DashboardPromotionTest, TwoPlaceholdersShowUntilThePromotionsHaveBeenFetched) {
    auto* row = new Carousel; // the window owns it
    row->setParent(window.get());
    // A zero-size argument to cellHeight gives the row its height. The containerViewController is
    // what a tile's tap would present from.
    row->setGeometry(0, 0, window->width(), int(Carousel::cellHeight({})));
    row->show();
    row->containerViewController = window->rootViewController();
    row->qkcv_reloadData(true);
    QCoreApplication::processEvents();
    // Before any fetch the carousel shows two skeleton placeholders.
    ASSERT_EQ(row->collectionViewData.size(), 2u);
    const QList<Tile*> placeholders = tiles(row);
    ASSERT_EQ(placeholders.size(), 2);
    for (Tile* tile : placeholders) {
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->viewSkeletonContainer->isVisible());
        EXPECT_TRUE(platform::ui::Skeleton::isShowing(tile->viewSkeletonableViews.front()));
    }
    // A placeholder leads nowhere.
    tap(placeholders.front());
    QCoreApplication::processEvents();
    EXPECT_EQ(window->topMostViewController(), window->rootViewController());

    // The row is reloaded once promotions are in. The QPointer keeps the callback from touching a
    // row already deleted.
    QRVPromotionAdManager::shared().getPromotionAds([row = QPointer(row)](const Promotions&) {
        if (row)
            row->qkcv_reloadData(true);
    });
    // With nothing published, the fetch leaves one item: the built-in banner, as the next test
    // shows.
    ASSERT_TRUE(waitFor([&] { return row->collectionViewData.size() == 1; }));
    const QList<Tile*> shown = tiles(row);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.front()->viewSkeletonContainer->isVisible());
    EXPECT_FALSE(platform::ui::Skeleton::isShowing(shown.front()->viewSkeletonableViews.front()));
}

TEST_F(DashboardPromotionTest, WithoutPromotionsTheCarouselShowsTheStudyGuideBannerWhichOpensTheGuide) {
    launch(2, QRVLicenseType::otoB2);
    auto* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);
    Carousel* row = carousel(dashboard);
    ASSERT_TRUE(row);
    EXPECT_EQ(row, dashboard->promotionAdHeaderCell());
    EXPECT_EQ(row->containerViewController, dashboard);
    // The row's height is the banner's 89.5 plus 14 plus 6, which is 109.5.
    EXPECT_DOUBLE_EQ(table(dashboard)->rectForRow({0, 2}).height(), 89.5 + 14 + 6);
    EXPECT_EQ(Tile::bannerSize(), QSizeF(358, 89.5));

    ASSERT_TRUE(waitFor([&] { return QRVPromotionAdManager::shared().isDidGetPromotionData; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(row->collectionViewData.size(), 1u);
    // Page dots are hidden when there is only one item.
    EXPECT_FALSE(row->pageControl->isVisible());
    const QList<Tile*> shown = tiles(row);
    ASSERT_EQ(shown.size(), 1);
    const auto banner = shown.front()->promotionAd.lock();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->actionType, QRVActionType(QRVActionType::guidingOnThi3Buoc));
    // The built-in banner carries its own picture, so it shows without any fetch from the web.
    EXPECT_TRUE(banner->bannerImage && !banner->bannerImage->isNull());
    EXPECT_FALSE(shown.front()->viewSkeletonContainer->isVisible());
    EXPECT_FALSE(shown.front()->imgImage->pixmap().isNull());

    tap(shown.front());
    // Tapping the banner presents the guide as a page sheet. The scene source and the dashboard as
    // fromVC are passed in its configuration.
    ASSERT_TRUE(waitFor([&] { return topScreen()->objectName() == kGuide; }, 1000));
    auto* guide = dynamic_cast<DashboardStandInScreen*>(topScreen());
    ASSERT_TRUE(guide);
    EXPECT_EQ(presentationStyleOf(guide), platform::ui::ModalPresentationStyle::PageSheet);
    const auto configuration =
        std::dynamic_pointer_cast<QRVPresentingConfiguration>(guide->presentingConfiguration());
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->sceneSource(), QRVSceneSource(QRVSceneSource::tarvelaTopHeadBanner));
    EXPECT_EQ(configuration->fromVC(), dashboard);
}

TEST_F(DashboardPromotionTest, PublishedPromotionsShowWithPageDotsInANewOrderEachTime) {
    publish({{"A", published(1)}, {"B", published(2)}, {"C", published(3)}});
    Carousel* row = carouselOnceFetched();
    ASSERT_TRUE(row);
    ASSERT_EQ(row->collectionViewData.size(), 3u);
    EXPECT_TRUE(row->pageControl->isVisible());
    EXPECT_EQ(row->pageControl->numberOfPages(), 3);

    QSet<QString> orders;
    // Every reload must keep exactly A, B and C, only reordered. Over 40 reloads, at least three
    // of the six possible orders must appear.
    for (int i = 0; i < 40; ++i) {
        row->qkcv_reloadData(true);
        QStringList order;
        for (const auto& item : row->collectionViewData)
            order << item.as<QRVCellHelperPromotionAdListScense::promotionAd>()->value->documentID.value_or(
                "?");
        QStringList sorted = order;
        sorted.sort();
        ASSERT_EQ(sorted, QStringList({"A", "B", "C"}));
        orders.insert(order.join(""));
    }
    EXPECT_GE(orders.size(), 3);

    // Tiles of published promotions wait for their picture from the web, not the built-in one.
    for (Tile* tile : tiles(row)) {
        ASSERT_TRUE(tile);
        EXPECT_FALSE(tile->viewSkeletonContainer->isVisible());
        // Published tiles hold no built-in picture, and the image loader is offline, so
        // bannerImage stays empty.
        EXPECT_FALSE(tile->promotionAd.lock()->bannerImage);
    }
}

// A home copied to another folder (a new computer, a backup put back elsewhere) shows its banners: an address
// of the store, and one an earlier version stored with the first home's full path, are both read from the
// copy, the first home gone.
TEST_F(DashboardPromotionTest, AHomeCopiedElsewhereShowsItsBanners) {
    QTemporaryDir first;
    const QString firstService = first.filePath("Library/CloudService");
    const QString written = "PromotionAds/ban-moi.png", earlier = "PromotionAds/ban-cu.png";
    {
        cloud::ServiceConfiguration configuration;
        configuration.folder = firstService;
        // The services of the first home are scoped, so they are gone before its folder is copied.
        cloud::CloudServices used(withAppRules(configuration));
        const cloud::FileStore& files = used.files();
        for (const auto& [path, colour] :
             {std::pair{written, QColor(Qt::red)}, std::pair{earlier, QColor(Qt::blue)}}) {
            QImage picture(400, 100, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(QDir(files.root()).filePath(path)).path()));
            ASSERT_TRUE(picture.save(QDir(files.root()).filePath(path)));
        }
        // As the store hands it out now, and as an earlier version stored it.
        const QString storesAddress = files.addressOf(written).toString(QUrl::FullyEncoded);
        const QString homesPath = QUrl::fromLocalFile(QDir(files.root()).filePath(earlier)).toString();
        ASSERT_FALSE(used.console().set("PromotionAds",
                                        {{"written", with(published(1), "bannerURL", storesAddress)},
                                         {"earlier", with(published(2), "bannerURL", homesPath)}}));
    }
    cloud::CloudServices::resetShared();
    const QString copied = QDir(platform::folders::library()).filePath("CloudService");
    // Whatever CloudService folder the test home has is replaced by the copy before the services
    // are configured on it.
    ASSERT_TRUE(QKFileManager::removeItemSafely(copied));
    ASSERT_TRUE(QKFileManager::copyItem(firstService, copied));
    // Removing the first home means the full-path address can only be served from the copy.
    ASSERT_TRUE(first.remove());
    services = &cloud::CloudServices::configure(withAppRules());

    Carousel* row = carouselOnceFetched();
    ASSERT_TRUE(row);
    ASSERT_EQ(row->collectionViewData.size(), 2u);
    // Reads the colour at the centre of the shown picture. An invalid QColor means no picture has
    // arrived yet.
    auto shown = [](Tile* tile) {
        const QImage picture = tile->imgImage->pixmap().toImage();
        return picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center());
    };
    for (Tile* tile : tiles(row)) {
        ASSERT_TRUE(tile);
        const bool isWritten = tile->promotionAd.lock()->documentID == QStringLiteral("written");
        // The store-address banner was saved red and the full-path one blue, so each tile's colour
        // shows which file it was read from.
        const QColor expected = isWritten ? QColor(Qt::red) : QColor(Qt::blue);
        EXPECT_TRUE(waitFor([&] { return shown(tile) == expected; }))
            << tile->promotionAd.lock()->documentID->toStdString();
    }
}

} // namespace
