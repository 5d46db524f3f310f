/*
 * Builds the placeholder tab's content: one centred, wrapping label in the secondary text colour
 * with 32-point side margins, under a large-title navigation bar on the grouped background.
 */
#include "Scenes/TabBar/QRVDirectoryPlaceholderViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QVBoxLayout>

QRVDirectoryPlaceholderViewController::QRVDirectoryPlaceholderViewController(QObject* parent)
    : QKViewController(parent) {}

QRVDirectoryPlaceholderViewController::~QRVDirectoryPlaceholderViewController() = default;

void QRVDirectoryPlaceholderViewController::setUpUIOnViewDidLoad() {
    setTitle(QStringLiteral("Trường lái"));
    // Giving view() as the parent installs the layout on the view, and the label, also parented to
    // the view, is then placed by it.
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(32, 0, 32, 0);
    auto* message = new platform::ui::Label(
        QStringLiteral("Danh bạ trường dạy lái xe chưa có trong phiên bản này."), view());
    message->setObjectName(QStringLiteral("lblMessage"));
    // 0 lets the label wrap onto as many lines as the text needs between the 32-point margins.
    message->setNumberOfLines(0);
    message->setAlignment(Qt::AlignCenter);
    message->setFont(QKFontExtensions::font_SystemRegular(15));
    platform::ui::setTextColor(message,
                               platform::ui::Color::system(platform::ui::SystemColor::SecondaryLabel));
    layout->addWidget(message);
}

void QRVDirectoryPlaceholderViewController::setUpHeaderFooterBarsStatus() {
    // Without a navigation controller, as when the screen is shown on its own, the bar settings
    // are skipped.
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
        navigation->navigationBar()->setPrefersLargeTitles(true);
    }
}

std::optional<platform::ui::Color> QRVDirectoryPlaceholderViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_GroupedBackground();
}
