/*
 * Builds the shell of the sign-in scene and decides which page it opens with. viewDidLoad embeds a
 * page view into a container made in loadView, then shows either the sign-in page or the
 * display-name page, based on QRVUser's state. Both pages are shown through the template showPage,
 * which loads the page from the auth storyboard, points it back at this master and replaces the
 * pager's current page. pageViewController is set only through prepareForSegue, so the embed must
 * happen before any page is asked for. The static helpers setUpBars and makePageColumn are called
 * by the pages too, so every screen of the scene gets the same bars and column.
 */
#include "Scenes/Auth/QRVAuthMainMasterViewController.h"

#include "Common/QRVStoryboard.h"
#include "Managers/QRVAuthenticationManager.h"
#include "Managers/QRVUser.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PageViewController.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "Scenes/Auth/QRVAuthSignInViewController.h"
#include "Scenes/Auth/QRVAuthUserFullnameInputViewController.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QVBoxLayout>

using platform::ui::PageViewController;
using platform::ui::ViewController;

QRVAuthMainMasterViewController::QRVAuthMainMasterViewController() = default;

QRVAuthMainMasterViewController::~QRVAuthMainMasterViewController() = default;

// The container is kept in m_pageContainer so viewDidLoad can embed the pager into it. The custom
// back button replaces the left bar item and closes the whole scene, whichever page is showing.
std::unique_ptr<QWidget> QRVAuthMainMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    // Zero margins let the embedded pager cover the whole view.
    column->setContentsMargins(0, 0, 0, 0);
    m_pageContainer = new QWidget(view.get());
    m_pageContainer->setObjectName(QStringLiteral("viewPageContainer"));
    column->addWidget(m_pageContainer);

    auto* back = new QRVBackBarButton;
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVAuthMainMasterViewController::btnBackTouchUpInside);
    return view;
}

void QRVAuthMainMasterViewController::viewDidLoad() {
    // This runs before QKViewController::viewDidLoad and before any page is requested. Until
    // prepareForSegue has stored the pager, showPage returns without showing anything.
    ViewController* pager = embedChildViewController(std::make_unique<PageViewController>(), m_pageContainer);
    prepareForSegue(kPageViewControllerSegue, pager);
    QKViewController::viewDidLoad();
    // The large-title mode is always set on the item. The bar's preference is set only when the
    // scene sits in a navigation controller.
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Always);
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->navigationBar()->setPrefersLargeTitles(true);
    // Someone already signed in gets no page; callers open the scene only for people who are not.
    if (QRVUser::isSignedIn())
        return;
    // An account restored at start that holds a name the service refuses now is met here first.
    if (const auto account = QRVUser::currentFirUser())
        showFullnameInputPage(false, QRVAuthenticationManager::refusedHeldName(account));
    else
        showSignInPage(false);
}

void QRVAuthMainMasterViewController::prepareForSegue(const QString& identifier,
                                                      ViewController* destination) {
    if (identifier == kPageViewControllerSegue)
        pageViewController = qobject_cast<PageViewController*>(destination);
}

// The title is set first, so it changes even when the page cannot be made or no pager exists and
// nothing is shown. prepare runs after authMasterViewController is set and before the pager
// receives the page. That lets it fill fields such as refusedSheetName, which the page reads in
// loadView. Pages always arrive moving Forward.
template <class Page, class Prepare>
void QRVAuthMainMasterViewController::showPage(const QString& title, bool animated, Prepare prepare) {
    setTitle(title);
    std::unique_ptr<Page> page = qk_instantiateFrom<Page>(QRVStoryboard(QRVStoryboard::auth));
    if (!page || !pageViewController)
        return;
    page->authMasterViewController = this;
    prepare(*page);
    pageViewController->setViewControllers(std::move(page), PageViewController::NavigationDirection::Forward,
                                           animated);
}

void QRVAuthMainMasterViewController::showSignInPage(bool animated) {
    showPage<QRVAuthSignInViewController>(kSignInPageTitle, animated, [](QRVAuthSignInViewController&) {});
}

// refusedName is captured by reference. showPage calls the lambda before this call returns. With
// std::nullopt the page's refusedSheetName stays empty, so it opens with a blank field and no
// reason line.
void QRVAuthMainMasterViewController::showFullnameInputPage(bool animated,
                                                            const std::optional<QRVRefusedSheetName>& refusedName) {
    showPage<QRVAuthUserFullnameInputViewController>(
        kFullnameInputPageTitle, animated,
        [&](QRVAuthUserFullnameInputViewController& page) { page.refusedSheetName = refusedName; });
}

void QRVAuthMainMasterViewController::setUpHeaderFooterBarsStatus() {
    setUpBars(this);
}

// This is static so each page can pass itself. A screen outside a navigation controller is left as
// it is. The bar is shown without animation and does not hide when swiped.
void QRVAuthMainMasterViewController::setUpBars(ViewController* screen) {
    if (platform::ui::NavigationController* navigation = screen->navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVAuthMainMasterViewController::btnBackTouchUpInside() {
    closeScene();
}

// The new QVBoxLayout installs itself on view, with margins of 24 on each side and spacing of 14.
// The intro label wraps over as many lines as it needs. The page then adds its own widgets below
// the label.
QVBoxLayout* QRVAuthMainMasterViewController::makePageColumn(QWidget* view, const QString& intro) {
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* label = new platform::ui::Label(intro, view);
    label->setObjectName(QStringLiteral("lblIntro"));
    label->setFont(QKFontExtensions::font_SystemRegular(16));
    label->setNumberOfLines(0);
    label->setTextColor(QKColorExtensions::qk_labelSecondary());
    column->addWidget(label);
    return column;
}
