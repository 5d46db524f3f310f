#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Managers/QRVAuthenticationManager.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>
#include <QString>

#include <optional>

class QVBoxLayout;

namespace platform::ui {
class PageViewController;
}

// The sign-in scene: one page at a time in an embedded page view, the sign-in page for a person without an
// account, the display-name page for an account without a usable name. Presented full screen from storyboard
// auth by QRVGUIManager::showSignIn; it closes by the way it was shown once the person is signed in, and its
// pages announce that with "_kNotificationNameAuthSuccess".
class QRVAuthMainMasterViewController : public QKViewController, public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    static inline const QString kPageViewControllerSegue = QStringLiteral("pageViewController");
    static inline const QString kSignInPageTitle = QStringLiteral("Đăng nhập");
    static inline const QString kFullnameInputPageTitle = QStringLiteral("Nhập tên hiển thị");

    QRVAuthMainMasterViewController();
    ~QRVAuthMainMasterViewController() override;

    QPointer<platform::ui::PageViewController> pageViewController;

    // Keeps the page view of the embed segue.
    void prepareForSegue(const QString& identifier, platform::ui::ViewController* destination);
    void showSignInPage(bool animated);
    // The display-name page; with a name the sign-in sheet handed over that the service refused, the page
    // starts from what of it can be kept and says why.
    void showFullnameInputPage(bool animated,
                               const std::optional<QRVRefusedSheetName>& refusedName = std::nullopt);

    void setUpHeaderFooterBarsStatus() override;
    // The scene's bars on every appearance of its screens: the navigation bar shown, kept on swipes.
    static void setUpBars(platform::ui::ViewController* screen);
    // The column a page of the scene lays its view out in, opened by a short explanation.
    static QVBoxLayout* makePageColumn(QWidget* view, const QString& intro);

    // Actions.
    void btnBackTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    // Shows a new page of the kind, made ready by `prepare` before it loads.
    template <class Page, class Prepare> void showPage(const QString& title, bool animated, Prepare prepare);

    QWidget* m_pageContainer = nullptr;
};
