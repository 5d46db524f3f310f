#pragma once

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVQuestion.h"
#include "Managers/CloudManagersTestSupport.h"
#include "Managers/QRVAuthenticationManager.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Social/AppleSignInButton.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PageViewController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/Auth/QRVAuthMainMasterViewController.h"
#include "Scenes/Auth/QRVAuthSignInViewController.h"
#include "Scenes/Auth/QRVAuthUserFullnameInputViewController.h"
#include "Scenes/QuestionComment/QRVQuestionCommentViewController.h"

#include <QLineEdit>

#include <memory>
#include <vector>

// A shown window whose root stands for the learning pager (a plain screen in the kit's navigation
// controller), the cloud services configured in the test's home, and the sign-in scene and the comment
// screen in their storyboards; the storyboard entries are taken out again afterwards. Counts the
// "_kNotificationNameAuthSuccess" notices.
class CommunityScreenTest : public CloudManagersTest {
protected:
    void SetUp() override {
        CloudManagersTest::SetUp();
        auth.registerScreen<QRVAuthMainMasterViewController>();
        auth.registerScreen<QRVAuthSignInViewController>();
        auth.registerScreen<QRVAuthUserFullnameInputViewController>();
        comment.registerScreen<QRVQuestionCommentViewController>();
        auto navigation = std::make_unique<QKNavigationController>(std::make_unique<QKViewController>());
        opener = navigation->topViewController();
        this->navigation = navigation.get();
        window->setRootViewController(std::move(navigation));
        m_authSuccess = platform::NotificationCenter::defaultCenter().addObserver(
            kQRVNotificationNameAuthSuccess, nullptr,
            [this](const platform::Notification&) { ++authSuccesses; });
    }
    void TearDown() override {
        m_authSuccess.reset();
        platform::ui::ProgressOverlay::dismiss();
        CloudManagersTest::TearDown();
        for (const char* name : {"QRVAuthMainMasterViewController", "QRVAuthSignInViewController",
                                 "QRVAuthUserFullnameInputViewController"})
            auth.registerScreen(QString::fromLatin1(name), {});
        comment.registerScreen(QStringLiteral("QRVQuestionCommentViewController"), {});
    }

    // A question with up to four options; no picture.
    static std::shared_ptr<QRVQuestion> question(qint64 id, QStringList options = {"Đúng", "Sai"},
                                                 const QString& content = "Biển này là biển gì?") {
        auto q = std::make_shared<QRVQuestion>();
        q->questionID = id;
        q->content = content;
        options.resize(4);
        std::optional<QString>* fields[] = {&q->option1, &q->option2, &q->option3, &q->option4};
        for (int i = 0; i < 4; ++i)
            if (!options[i].isNull())
                *fields[i] = options[i];
        return q;
    }

    // Stored comments as the service would hold them: "c<i>" says "Bình luận <i>", written i seconds after
    // a fixed moment, unpinned unless listed.
    void seedComments(qint64 questionID, int count, const std::map<int, qint64>& pins = {}) {
        std::vector<std::pair<QString, platform::cloud::Fields>> documents;
        for (int i = 1; i <= count; ++i) {
            const auto pin = pins.find(i);
            documents.push_back(
                {QString("c%1").arg(i, 3, 10, QChar('0')),
                 {{"questionID", questionID},
                  {"pinIndex", pin == pins.end() ? qint64(0) : pin->second},
                  {"content", QString("Bình luận %1").arg(i)},
                  {"user",
                   platform::cloud::Fields{{"userID", "u"}, {"displayName", QString("Người %1").arg(i)}}},
                  {"createAt",
                   platform::cloud::Timestamp::fromMicroseconds(1700000000000000LL + i * 1000000LL)}}});
        }
        ASSERT_FALSE(services->console().set("QuestionComments", documents));
    }

    // The comment screen as the learning pager opens it, pushed over the opener.
    QRVQuestionCommentViewController* openComments(const std::shared_ptr<QRVQuestion>& q) {
        auto screen = QKViewController::qk_instantiateFrom<QRVQuestionCommentViewController>(comment);
        if (!screen)
            return nullptr;
        screen->question = q;
        screen->setHidesBottomBarWhenPushed(true);
        QRVGUIManager::showViewController(
            std::move(screen), std::make_shared<QRVPresentingConfiguration>(
                                   QKCommonPresentingSource::navigationEmbedded, opener, std::nullopt));
        QCoreApplication::processEvents();
        return qobject_cast<QRVQuestionCommentViewController*>(navigation->topViewController());
    }

    // The sign-in scene on top, if it is.
    QRVAuthMainMasterViewController* signInScene() const {
        return qobject_cast<QRVAuthMainMasterViewController*>(window->topMostViewController());
    }
    template <class Page> static Page* shownPage(QRVAuthMainMasterViewController* scene) {
        if (!scene || !scene->pageViewController)
            return nullptr;
        const auto pages = scene->pageViewController->viewControllers();
        return pages.isEmpty() ? nullptr : qobject_cast<Page*>(pages.first());
    }

    // The visible button or field of that object name, once there is one.
    template <class Widget> Widget* waitForVisible(const QString& name, int timeoutMs = 3000) {
        Widget* found = nullptr;
        waitFor(
            [&] {
                for (Widget* w : window->findChildren<Widget*>(name))
                    if (w->isVisible())
                        found = w;
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }

    // The text of the progress box on screen, or none.
    static std::optional<QString> overlayText() {
        auto* overlay = platform::ui::ProgressOverlay::current();
        return overlay ? std::optional(overlay->text()) : std::nullopt;
    }

    const QRVStoryboard auth = QRVStoryboard::auth;
    const QRVStoryboard comment = QRVStoryboard::comment;
    platform::ui::ViewController* opener = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
    int authSuccesses = 0;

private:
    platform::NotificationCenter::Token m_authSuccess;
};
