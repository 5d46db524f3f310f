// Outside addresses through the interface manager: what may leave the app, and the store and social-network
// pages it builds. On the offscreen platform the opener only records.
#include "Platform/UI/UrlOpener.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using platform::ui::UrlOpener;
using Origin = UrlOpener::Origin;

namespace {

class QKGUIManagerAddressTest : public ::testing::Test {
protected:
    void SetUp() override { UrlOpener::clearOpenedUrls(); }
    void TearDown() override {
        UrlOpener::setHandler({});
        UrlOpener::clearOpenedUrls();
    }
    static QStringList opened() {
        QStringList list;
        for (const QUrl& url : UrlOpener::openedUrls())
            list.append(url.toString());
        return list;
    }
    TestHome home;
};

TEST_F(QKGUIManagerAddressTest, ExternalBrowserOpensOnlyWebAddressesFromData) {
    struct Case {
        const char* address;
        Origin origin;
        bool opens;
    };
    const Case cases[] = {
        {"https://tarvela.vn/gplx/rate_card", Origin::Data, true},
        {"http://example.com/a?b=1", Origin::Data, true},
        {"tel:0912345678", Origin::Data, false},
        {"javascript:alert(1)", Origin::Data, false},
        {"file:///etc/passwd", Origin::Data, false},
        // The telephone and mail addresses the program builds itself.
        {"tel:0912 345 678", Origin::Program, true},
        {"mailto:hotro@tarvela.vn", Origin::Program, true},
        {"file:///etc/passwd", Origin::Program, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        UrlOpener::clearOpenedUrls();
        const int logged = int(home.logLines().size());
        EXPECT_EQ(QKGUIManager::showExternalBrowserURL(QUrl(c.address), c.origin), c.opens);
        EXPECT_EQ(opened().size(), c.opens ? 1 : 0);
        EXPECT_EQ(int(home.logLines().size()) > logged, !c.opens); // refusals are logged
    }
    EXPECT_FALSE(QKGUIManager::showExternalBrowserURL(std::nullopt));
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(QKGUIManagerAddressTest, StorePageEndsInTheAppIdAndAsksForAReviewOnlyWhenTold) {
    QKGUIManager::showAppAppStorePage(QString("1234567890"), false);
    QKGUIManager::showAppAppStorePage(QString("1234567890"), true);
    QKGUIManager::showAppAppStorePage(std::nullopt, true);
    QKGUIManager::showAppAppStorePage(QString("12 34"), false); // makes no address
    ASSERT_EQ(opened().size(), 2);
    EXPECT_TRUE(opened()[0].endsWith("/app/id1234567890")) << opened()[0].toStdString();
    EXPECT_TRUE(opened()[1].endsWith("/app/id1234567890?action=write-review")) << opened()[1].toStdString();
}

TEST_F(QKGUIManagerAddressTest, SocialPageTriesTheAppThenTheWebSite) {
    // The desktop has no social-network application: the web page opens.
    QKGUIManager::showFacebookPage(QString("tarvela.vn"));
    EXPECT_EQ(opened(), QStringList({"https://www.facebook.com/tarvela.vn"}));

    // Where an opener takes the app's address, only the app's address opens.
    UrlOpener::clearOpenedUrls();
    UrlOpener::setHandler([](const QUrl&) { return true; });
    QKGUIManager::showFacebookPage(QString("tarvela.vn"));
    EXPECT_EQ(opened(), QStringList({"fb://profile/tarvela.vn"}));

    // Where the app cannot open, the web page opens instead.
    UrlOpener::clearOpenedUrls();
    QStringList reached;
    UrlOpener::setHandler([&](const QUrl& url) {
        if (url.scheme() == "fb")
            return false;
        reached.append(url.toString());
        return true;
    });
    QKGUIManager::showFacebookPage(QString("tarvela.vn"));
    EXPECT_EQ(reached, QStringList({"https://www.facebook.com/tarvela.vn"}));

    reached.clear();
    QKGUIManager::showFacebookPage(std::nullopt);
    EXPECT_TRUE(reached.isEmpty());
}

} // namespace
