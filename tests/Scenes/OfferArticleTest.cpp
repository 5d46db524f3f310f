// The offer article opened from a link: only a published offer opens for a learner, its rows, and the footer
// that shows only once the body has committed and follows the offer's own link.
#include "App/AppTestSupport.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "CustomUI/HTML/QRVHTMLContentTableViewCell.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Data/QRVActionTypeProtocol.h"
#include "Managers/QRVOffer.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/UrlOpener.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Scenes/Offer/QRVOfferArticleDetailViewController.h"
#include "Scenes/Offer/QRVOfferDetailActionFooterView.h"
#include "support/Screenshots.h"

namespace {

namespace cloud = platform::cloud;
using platform::ui::UrlOpener;

// Builds the default offer document: published (status 1) with a publishAt of 1,000,000
// microseconds, an HTML body containing a link, and an external-browser action pointing to its own
// target URL. Fields in extra replace or add to these.
cloud::Fields offerFields(const cloud::Fields& extra = {}) {
    cloud::Fields fields{{"publishStatus", 1},
                         {"publishAt", cloud::Timestamp::fromMicroseconds(1000000)},
                         {"content",
                          "<h3>Ưu đãi học phí</h3><p>Giảm 20% cho học viên đăng ký trong tháng này. "
                          "<a href=\"https://example.org/dang-ky\">Đăng ký</a></p>"},
                         {"actionType", "QRV_ExternalBrowserRUL"},
                         {"targetURL", "https://example.org/uu-dai"}};
    for (const auto& [key, value] : extra)
        fields.insert_or_assign(key, value);
    return fields;
}

class OfferArticleTest : public AppTest {
protected:
    // The plain root screen sits inside a QRVNavigationController, so handleAction can push the
    // article onto homeScreen's stack. The UrlOpener record is cleared first, so each test counts
    // only its own opened URLs.
    void SetUp() override {
        AppTest::SetUp();
        UrlOpener::clearOpenedUrls();
        auto home = std::make_unique<platform::ui::ViewController>();
        homeScreen = home.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(home)));
        QCoreApplication::processEvents();
    }

    // Follows a link to the offer as a notification would; the article when one opens.
    QRVOfferArticleDetailViewController* open(const QString& offerID) {
        // Presented as navigation-embedded from homeScreen, with notificationListing as the
        // source, as a notification row would present it.
        QRVActionTypeProtocol link;
        link.actionType = QRVActionType::internalContent;
        link.internalContentType = QRVContentType::offerArticle;
        link.internalContentID = offerID;
        QRVGUIManager::handleAction(&link, std::make_shared<QRVPresentingConfiguration>(
                                               QKCommonPresentingSource::navigationEmbedded, homeScreen,
                                               QRVSceneSource::notificationListing));
        QRVOfferArticleDetailViewController* article = nullptr;
        // The waitFor result is ignored. article stays null when nothing opens, and the caller
        // asserts on that.
        waitFor([&] {
            article = qobject_cast<QRVOfferArticleDetailViewController*>(window->topMostViewController());
            return article != nullptr;
        });
        return article;
    }

    // Returns the first visible footer among the table's children, or null while no footer is
    // shown.
    QRVOfferDetailActionFooterView* footer(QRVOfferArticleDetailViewController* article) {
        const auto found = article->tableView()->findChildren<QRVOfferDetailActionFooterView*>();
        for (auto* view : found)
            if (view->isVisible())
                return view;
        return nullptr;
    }

    platform::ui::ViewController* homeScreen = nullptr;
};

TEST_F(OfferArticleTest, TheFooterShowsOnlyAfterTheBodyCommittedAndFollowsTheOffersLink) {
    // The offer sets its own button title and a red background colour.
    ASSERT_FALSE(services->console().set(
        "Offers", "o1", offerFields({{"actionTitle", "Nhận ưu đãi"}, {"actionBGColor", "#d62828"}})));
    QRVOfferArticleDetailViewController* article = open("o1");
    ASSERT_TRUE(article);
    platform::ui::TableView* table = article->tableView();
    // The article has two rows. The first is as tall as the screen is wide.
    ASSERT_EQ(table->numberOfRows(0), 2);
    EXPECT_EQ(table->rectForRow({0, 0}).height(), QKDeviceExtensions::screenSize().width());
    // Checked only while the body is still loading, because that is the only time the footer
    // height is 0 for an offer with an action.
    if (!article->isDidLoadHTMLFinish()) {
        EXPECT_EQ(article->heightForFooter(table, 0), 0);
    }

    // The HTML body gets up to 5000 ms to finish loading. After that the footer is 58 tall.
    ASSERT_TRUE(waitFor([&] { return article->isDidLoadHTMLFinish(); }, 5000));
    EXPECT_EQ(article->heightForFooter(table, 0), 58);
    QRVOfferDetailActionFooterView* foot = nullptr;
    ASSERT_TRUE(waitFor([&] { return (foot = footer(article)) != nullptr; }));
    EXPECT_EQ(foot->btnAction->text(), "Nhận ưu đãi");
    // The button text is white on the offer's red background.
    EXPECT_EQ(foot->btnAction->palette().color(QPalette::ButtonText), QColor(Qt::white));
    saveScreenshot(window.get(), "offer-article.png");

    // Scrolled past the banner, the text passes under a strip behind the back button, never beside it.
    ASSERT_TRUE(article->viewTopBar);
    EXPECT_FALSE(article->viewTopBar->isVisible());
    // Scrolls by one screen width, the height of the first row, so the banner has passed and the
    // top bar shows. Scrolling back to 0 hides it again.
    table->setContentOffset(QPointF(0, QKDeviceExtensions::screenSize().width()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(article->viewTopBar->isVisible());
    EXPECT_TRUE(article->viewTopBar->geometry().contains(article->btnBack->geometry()));
    saveScreenshot(window.get(), "offer-article-scrolled.png");
    table->setContentOffset(QPointF(0, 0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(article->viewTopBar->isVisible());

    // A link of the body opens outside; the footer follows the offer's own link.
    article->htmlContentCell(article->htmlContentCell(), QUrl("https://example.org/dang-ky"),
                             QRVSceneSource::offerArticleInContent);
    article->htmlContentCell(article->htmlContentCell(), QUrl("file:///etc/passwd"),
                             QRVSceneSource::offerArticleInContent);
    tap(foot->btnAction);
    ASSERT_TRUE(waitFor([] { return UrlOpener::openedUrls().size() == 2; }));
    EXPECT_EQ(UrlOpener::openedUrls()[0], QUrl("https://example.org/dang-ky"));
    EXPECT_EQ(UrlOpener::openedUrls()[1], QUrl("https://example.org/uu-dai"));
}

// An offer without actionTitle gets the default button text. An offer whose actionType is null
// shows no footer, even though actionTitle is set.
TEST_F(OfferArticleTest, TheDefaultButtonAndNoFooterWithoutAnAction) {
    ASSERT_FALSE(services->console().set(
        "Offers",
        {{"plain", offerFields()},
         {"noAction", offerFields({{"actionType", cloud::Value()}, {"actionTitle", "Không hiện"}})}}));
    QRVOfferArticleDetailViewController* article = open("plain");
    ASSERT_TRUE(article);
    ASSERT_TRUE(waitFor([&] { return article->isDidLoadHTMLFinish(); }, 5000));
    QRVOfferDetailActionFooterView* foot = nullptr;
    ASSERT_TRUE(waitFor([&] { return (foot = footer(article)) != nullptr; }));
    EXPECT_EQ(foot->btnAction->text(), "Xem thêm");
    // Going back returns to homeScreen, so the second article is pushed from the same place as the
    // first.
    article->btnBackTouchUpInside();
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == homeScreen; }));

    article = open("noAction");
    ASSERT_TRUE(article);
    ASSERT_TRUE(waitFor([&] { return article->isDidLoadHTMLFinish(); }, 5000));
    EXPECT_EQ(article->heightForFooter(article->tableView(), 0), 0);
}

// Neither a missing id nor a draft (publishStatus 11) may open a screen. After a 300 ms wait,
// homeScreen must still be on top. The presenting configuration carries no scene source here.
TEST_F(OfferArticleTest, MissingAndUnpublishedOffersOpenNothingForALearner) {
    ASSERT_FALSE(services->console().set("Offers", "draft", offerFields({{"publishStatus", 11}})));
    for (const QString id : {"none", "draft"}) {
        QRVActionTypeProtocol link;
        link.actionType = QRVActionType::internalContent;
        link.internalContentType = QRVContentType::offerArticle;
        link.internalContentID = id;
        QRVGUIManager::handleAction(
            &link, std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded,
                                                                homeScreen, std::nullopt));
        QTest::qWait(300);
        EXPECT_EQ(window->topMostViewController(), homeScreen) << id.toStdString();
    }
}

} // namespace
