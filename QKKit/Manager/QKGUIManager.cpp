/*
 * Implements the kit's shared interface helpers as thin layers over the platform UI classes. The
 * appearance setters read the shared navigation-bar or tab-bar appearance, change a few fields and
 * write the whole of it back, so each call leaves the other fields as they were. The overlay and
 * toast calls forward to ProgressOverlay and Toast. The four builders create an AlertController
 * and add one action per entry, each handler holding a copy of its entry's index or record, then
 * hand the controller back unpresented. showViewController routes a screen by its configuration's
 * presenting source, and the address helpers open store and social-network pages through UrlOpener
 * as program-built addresses.
 */
#include "QKKit/Manager/QKGUIManager.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "QKKit/Base/QKFlowNavigationHandleable.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKPresentingConfigurationProtocol.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"

using platform::ui::AlertAction;
using platform::ui::AlertController;
using platform::ui::Color;
using platform::ui::NavigationBar;
using platform::ui::NavigationBarAppearance;
using platform::ui::ProgressOverlay;
using platform::ui::TabBar;
using platform::ui::TabBarAppearance;
using platform::ui::UrlOpener;
using platform::ui::ViewController;
using platform::ui::Window;

namespace {

// The store's and the social network's addresses. The store page is its web address, which a desktop can
// always open; the social network is tried in its own application first.
const QString kStoreAppPage = QStringLiteral("https://apps.apple.com/app/id");
// The application identifier goes straight after the page prefix, with this query after it only
// when a review is asked for; nothing between them is escaped.
const QString kStoreReviewQuery = QStringLiteral("?action=write-review");
// Tried first; when this address opens nothing, the web page below is used with the same page
// identifier.
const QString kSocialAppProfile = QStringLiteral("fb://profile/");
const QString kSocialWebPage = QStringLiteral("https://www.facebook.com/");

// Turns an invalid colour into an absent one, so the setters that take a plain Color clear the
// tint when handed an invalid colour instead of storing it.
std::optional<Color> validOrNone(const Color& color) {
    return color.isValid() ? std::optional<Color>(color) : std::nullopt;
}

// Read, change, write back: the lambda sets only its own fields, and every other field of the
// shared appearance keeps its current value.
void changeNavigationBars(const std::function<void(NavigationBarAppearance&)>& change) {
    NavigationBarAppearance appearance = NavigationBar::sharedAppearance();
    change(appearance);
    NavigationBar::setSharedAppearance(appearance);
}

void changeTabBars(const std::function<void(TabBarAppearance&)>& change) {
    TabBarAppearance appearance = TabBar::sharedAppearance();
    change(appearance);
    TabBar::setSharedAppearance(appearance);
}

// The program builds these addresses itself; a text that makes no address opens nothing.
bool openProgramAddress(const QString& text) {
    // Strict parsing makes a malformed text fail here, so the opener is never called with it and
    // the caller gets false.
    const QUrl url(text, QUrl::StrictMode);
    // Origin::Program is what lets the social application's own scheme through; as Origin::Data,
    // only http and https open.
    return url.isValid() && UrlOpener::open(url, UrlOpener::Origin::Program);
}

// Builds the controller used for modal and root presentation, setting its bar state from the
// configuration before it is ever shown, hence without animation.
std::unique_ptr<QKNavigationController>
wrapInNavigationController(std::unique_ptr<ViewController> screen,
                           const QKPresentingConfigurationProtocol& configuration) {
    auto navigation = std::make_unique<QKNavigationController>(std::move(screen));
    navigation->setHidesBarsOnSwipe(configuration.hidesBarsOnSwipe());
    navigation->setNavigationBarHidden(configuration.hiddenNavBar(), false);
    return navigation;
}

} // namespace

void QKGUIManager::setNavigationTitle(const std::optional<QFont>& font,
                                      const std::optional<Color>& textColor) {
    changeNavigationBars([&](NavigationBarAppearance& a) {
        a.titleFont = font;
        a.titleColor = textColor;
    });
}

void QKGUIManager::setNavigationBar(const std::optional<Color>& color,
                                    std::optional<NavigationBarAppearance::BarStyle> style,
                                    std::optional<bool> tranlucent) {
    changeNavigationBars([&](NavigationBarAppearance& a) {
        a.barTintColor = color;
        if (style)
            a.barStyle = style;
        if (tranlucent)
            a.translucent = tranlucent;
    });
}

void QKGUIManager::setNavigationBarBackground(const std::optional<QPixmap>& image) {
    changeNavigationBars([&](NavigationBarAppearance& a) { a.backgroundImage = image; });
}

void QKGUIManager::setNavigationBarItem(const Color& color) {
    changeNavigationBars([&](NavigationBarAppearance& a) { a.tintColor = validOrNone(color); });
}

void QKGUIManager::setTabBarBackground(const Color& color) {
    changeTabBars([&](TabBarAppearance& a) { a.barTintColor = validOrNone(color); });
}

void QKGUIManager::setTabBarBackground(const QPixmap& image) {
    changeTabBars([&](TabBarAppearance& a) {
        // A null pixmap clears the background image rather than storing an empty one.
        a.backgroundImage = image.isNull() ? std::nullopt : std::optional<QPixmap>(image);
    });
}

void QKGUIManager::setTabBarItem(const Color& color) {
    changeTabBars([&](TabBarAppearance& a) { a.tintColor = validOrNone(color); });
}

void QKGUIManager::showIndicatorWithMessage(const std::optional<QString>& message) {
    // The only difference from the mask form is this flag: true here, false there.
    ProgressOverlay::show(message, true);
}

void QKGUIManager::showIndicatorMaskWithMessage(const std::optional<QString>& message) {
    ProgressOverlay::show(message, false);
}

void QKGUIManager::showIndicatorSuccess(const std::optional<QString>& message) {
    ProgressOverlay::showSuccess(message);
}

void QKGUIManager::showIndicatorError(const std::optional<QString>& message) {
    ProgressOverlay::showError(message);
}

void QKGUIManager::showIndicatorProgress(float progress, const std::optional<QString>& message) {
    ProgressOverlay::showProgress(double(progress), message, true);
}

void QKGUIManager::showIndicatorMaskProgress(float progress, const std::optional<QString>& message) {
    ProgressOverlay::showProgress(double(progress), message, false);
}

void QKGUIManager::hideIndicator() {
    ProgressOverlay::dismiss();
}

void QKGUIManager::hideIndicatorWithDelay(double delayTime) {
    Q_UNUSED(delayTime);
    ProgressOverlay::dismiss();
}

void QKGUIManager::showToastText(const QString& title, const std::optional<QString>& subtitle) {
    platform::ui::Toast::Configuration configuration;
    configuration.hidesAutomatically = true;
    configuration.closesOnPan = true;
    configuration.displayMilliseconds = 2000;
    configuration.animationMilliseconds = 200;
    platform::ui::Toast::show(title, subtitle, configuration);
}

std::unique_ptr<AlertController> QKGUIManager::alert(const std::optional<QString>& title,
                                                     const std::optional<QString>& message,
                                                     const QList<std::optional<QString>>& buttons,
                                                     std::function<void(int)> onTap) {
    auto controller = std::make_unique<AlertController>(title, message, AlertController::Style::Alert);
    // The index is captured per action. With buttons {"OK", "Later"}, tapping "Later" calls
    // onTap(1).
    for (int i = 0; i < buttons.size(); ++i) {
        std::function<void()> handler;
        // Without onTap the action gets an empty handler, so no call is made when it is tapped.
        if (onTap)
            handler = [onTap, i] { onTap(i); };
        controller->addAction({buttons[i], AlertAction::Style::Default, std::move(handler)});
    }
    return controller;
}

std::unique_ptr<AlertController>
QKGUIManager::actionSheet(const std::optional<QString>& title, const std::optional<QString>& message,
                          const QList<ActionSheetItem>& buttons,
                          std::function<void(const ActionSheetItem&)> onTap) {
    auto controller = std::make_unique<AlertController>(title, message, AlertController::Style::ActionSheet);
    for (const ActionSheetItem& item : buttons) {
        std::function<void()> handler;
        // The item is copied into the handler, so onTap still gets a valid pair after the caller's
        // list is gone.
        if (onTap)
            handler = [onTap, item] { onTap(item); };
        controller->addAction({item.title, AlertAction::Style::Default, std::move(handler)});
    }
    // Always last and without a handler, so onTap is never called for it.
    controller->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, {}});
    return controller;
}

std::unique_ptr<AlertController> QKGUIManager::alert_v2(const std::optional<QString>& title,
                                                        const std::optional<QString>& message,
                                                        const QList<QKAlertV2Button>& buttons,
                                                        std::function<void(const QKAlertV2Button&)> onTap) {
    auto controller = std::make_unique<AlertController>(title, message, AlertController::Style::Alert);
    for (const QKAlertV2Button& button : buttons) {
        std::function<void()> handler;
        if (onTap)
            handler = [onTap, button] { onTap(button); };
        // The record's own style is used, so a caller can still pass a cancel-style or destructive
        // button here.
        controller->addAction({button.title, button.style, std::move(handler)});
    }
    return controller;
}

std::unique_ptr<AlertController>
QKGUIManager::actionSheet_v2(const std::optional<QString>& title, const std::optional<QString>& message,
                             const QList<QKActionSheetButton>& buttons, bool includeCancel,
                             std::function<void(const QKActionSheetButton&)> onTap) {
    auto controller = std::make_unique<AlertController>(title, message, AlertController::Style::ActionSheet);
    for (const QKActionSheetButton& button : buttons) {
        std::function<void()> handler;
        if (onTap)
            handler = [onTap, button] { onTap(button); };
        controller->addAction({button.title, button.style, std::move(handler)});
    }
    // When false, the sheet holds only the caller's records, with no cancel button unless one of
    // them has that style.
    if (includeCancel)
        controller->addAction({QStringLiteral("Hu\u1EF7"), AlertAction::Style::Cancel, {}});
    return controller;
}

void QKGUIManager::beginGeneratingDeviceOrientationNotifications() {
    QKDeviceExtensions::beginGeneratingDeviceOrientationNotifications();
}

void QKGUIManager::showViewController(
    std::unique_ptr<ViewController> viewController,
    const std::shared_ptr<QKPresentingConfigurationProtocol>& configuration) {
    // A missing screen or configuration drops the call silently; the screen is destroyed with its
    // unique_ptr.
    if (!viewController || !configuration)
        return;
    // Kept by the screen, so that it can close itself by the same source later.
    if (auto* handleable = dynamic_cast<QKFlowNavigationHandleable*>(viewController.get()))
        handleable->setPresentingConfiguration(configuration);

    // May be null; each case below decides what a missing source screen means.
    ViewController* from = configuration->fromVC();
    switch (configuration->presentingSource()) {
    case QKCommonPresentingSource::navigationEmbedded: {
        platform::ui::NavigationController* navigation = from ? from->navigationController() : nullptr;
        if (!navigation)
            return;
        // These settings go on the existing navigation controller, so they stay in force for the
        // screens it shows after this one, not only the pushed one.
        navigation->setHidesBarsOnSwipe(configuration->hidesBarsOnSwipe());
        navigation->setNavigationBarHidden(configuration->hiddenNavBar(), true);
        navigation->pushViewController(std::move(viewController), true);
        return;
    }
    case QKCommonPresentingSource::modalView: {
        auto navigation = wrapInNavigationController(std::move(viewController), *configuration);
        navigation->setModalPresentationStyle(configuration->modalPresentationStyle());
        // Without a source screen the wrapped controller is destroyed when this case returns, and
        // the screen is never shown.
        if (from)
            from->present(std::move(navigation), true);
        return;
    }
    case QKCommonPresentingSource::asRootViewController: {
        auto navigation = wrapInNavigationController(std::move(viewController), *configuration);
        if (!from) {
            // Being static, this call reaches QKGUIManager's own version even where a derived
            // class hides it.
            showViewControllerAsRoot(std::move(navigation));
            return;
        }
        if (Window* window = Window::keyWindow()) {
            // Only this branch also makes the window key and visible; without a key window the
            // navigation controller is destroyed unshown.
            window->setRootViewController(std::move(navigation));
            window->makeKeyAndVisible();
        }
        return;
    }
    }
}

void QKGUIManager::showViewControllerAsRoot(std::unique_ptr<ViewController> viewController) {
    // With no key window the screen is simply destroyed.
    if (!viewController)
        return;
    if (Window* window = Window::keyWindow())
        window->setRootViewController(std::move(viewController));
}

bool QKGUIManager::showExternalBrowserURL(const std::optional<QUrl>& url, UrlOpener::Origin origin) {
    // An absent address answers false without reaching the opener; the origin decides which
    // schemes the opener accepts.
    if (!url)
        return false;
    return UrlOpener::open(*url, origin);
}

void QKGUIManager::showAppAppStorePage(const std::optional<QString>& appID, bool shouldReview) {
    if (!appID)
        return;
    // The opener's answer is dropped, so a refused store page fails silently.
    openProgramAddress(kStoreAppPage + *appID + (shouldReview ? kStoreReviewQuery : QString()));
}

void QKGUIManager::showFacebookPage(const std::optional<QString>& pageID) {
    if (!pageID)
        return;
    // Returns as soon as the application address opens; a malformed or refused one falls through
    // to the web page.
    if (openProgramAddress(kSocialAppProfile + *pageID))
        return;
    openProgramAddress(kSocialWebPage + *pageID);
}

const QMarginsF& QKGUIManager::safeAreaAdditionalInset() {
    // Computed once, on the first call; the device check never runs again, and the returned
    // reference stays valid for the life of the program.
    static const QMarginsF inset =
        QKDeviceExtensions::isiPhone_Notch() ? QMarginsF(0, 24, 0, 34) : QMarginsF(0, 0, 0, 0);
    return inset;
}
