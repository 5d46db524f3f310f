#pragma once

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/UrlOpener.h"
#include "QKKit/Manager/QKActionSheetButton.h"
#include "QKKit/Manager/QKAlertV2Button.h"

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QKPresentingConfigurationProtocol;

namespace platform::ui {
class ViewController;
}

// The kit's application-wide interface chores: bar appearance, the progress overlay and the toast, alert and
// action-sheet builders, showing a screen by its presenting configuration, replacing the window's root and
// opening outside addresses. Everything is class-level and main-thread only. The program's navigation hub
// derives from it and hides the operations it replaces (showRootViewController).
class QKGUIManager {
public:
    // The (title, key) pair of a first-generation action sheet.
    struct ActionSheetItem {
        std::optional<QString> title;
        QString identify;
    };

    // Bar appearance, for every bar, present and future. An absent value clears what it stands for, except
    // where said otherwise.
    static void setNavigationTitle(const std::optional<QFont>& font,
                                   const std::optional<platform::ui::Color>& textColor);
    // The style and the translucency change only when given.
    static void setNavigationBar(const std::optional<platform::ui::Color>& color,
                                 std::optional<platform::ui::NavigationBarAppearance::BarStyle> style,
                                 std::optional<bool> tranlucent);
    static void setNavigationBarBackground(const std::optional<QPixmap>& image);
    static void setNavigationBarItem(const platform::ui::Color& color);
    static void setTabBarBackground(const platform::ui::Color& color);
    static void setTabBarBackground(const QPixmap& image);
    static void setTabBarItem(const platform::ui::Color& color);

    // The progress overlay. The mask forms block every tap while they show; success and error block too and
    // stay long enough to be read before they close by themselves.
    static void showIndicatorWithMessage(const std::optional<QString>& message);
    static void showIndicatorMaskWithMessage(const std::optional<QString>& message);
    static void showIndicatorSuccess(const std::optional<QString>& message);
    static void showIndicatorError(const std::optional<QString>& message);
    // progress: 0 to 1.
    static void showIndicatorProgress(float progress, const std::optional<QString>& message);
    static void showIndicatorMaskProgress(float progress, const std::optional<QString>& message);
    static void hideIndicator();
    // The same as hideIndicator(); the delay is not applied.
    static void hideIndicatorWithDelay(double delayTime);

    // Shown at once for 2 seconds, 0.2 seconds in and out; a drag closes it early.
    static void showToastText(const QString& title, const std::optional<QString>& subtitle);

    // The builders answer their controller unpresented; the caller presents it from its screen.
    // One default button per title, in order; onTap gets the tapped button's position. No cancel button.
    static std::unique_ptr<platform::ui::AlertController> alert(const std::optional<QString>& title,
                                                                const std::optional<QString>& message,
                                                                const QList<std::optional<QString>>& buttons,
                                                                std::function<void(int)> onTap);
    // One default button per pair, in order, then "Cancel".
    static std::unique_ptr<platform::ui::AlertController>
    actionSheet(const std::optional<QString>& title, const std::optional<QString>& message,
                const QList<ActionSheetItem>& buttons, std::function<void(const ActionSheetItem&)> onTap);
    // One button per record, with the record's own style; onTap gets the tapped record. No cancel button.
    static std::unique_ptr<platform::ui::AlertController>
    alert_v2(const std::optional<QString>& title, const std::optional<QString>& message,
             const QList<QKAlertV2Button>& buttons, std::function<void(const QKAlertV2Button&)> onTap);
    // One button per record, then "Huỷ" (cancel style, no handler) when includeCancel.
    static std::unique_ptr<platform::ui::AlertController>
    actionSheet_v2(const std::optional<QString>& title, const std::optional<QString>& message,
                   const QList<QKActionSheetButton>& buttons, bool includeCancel,
                   std::function<void(const QKActionSheetButton&)> onTap);

    static void beginGeneratingDeviceOrientationNotifications();

    // Hands the configuration to the screen (when it is QKFlowNavigationHandleable), then by its presenting
    // source: pushes it on fromVC's navigation controller; presents it from fromVC inside a new
    // QKNavigationController; or makes such a navigation controller the key window's root. Without the
    // fromVC or navigation controller a source needs, the screen is dropped unshown.
    static void showViewController(std::unique_ptr<platform::ui::ViewController> viewController,
                                   const std::shared_ptr<QKPresentingConfigurationProtocol>& configuration);
    // Replaces the key window's root (nothing without a screen or a key window).
    static void showViewControllerAsRoot(std::unique_ptr<platform::ui::ViewController> viewController);
    // Shows the application's root screen; the program's hub does it, the kit has none.
    static void showRootViewController() {}

    // Opens the address outside the app and answers true, or answers false: no address, or one the platform
    // refuses (logged). Addresses from data open only with http or https; the program passes Origin::Program
    // for the telephone and mail addresses it builds itself.
    static bool
    showExternalBrowserURL(const std::optional<QUrl>& url,
                           platform::ui::UrlOpener::Origin origin = platform::ui::UrlOpener::Origin::Data);
    // The store's page of an application, optionally at its review form.
    static void showAppAppStorePage(const std::optional<QString>& appID, bool shouldReview);
    // A page of the social network: in its application when that opens, else on its web site.
    static void showFacebookPage(const std::optional<QString>& pageID);

    // Extra room a notched phone needs (top 24, bottom 34); zero on other devices.
    static const QMarginsF& safeAreaAdditionalInset();
};
