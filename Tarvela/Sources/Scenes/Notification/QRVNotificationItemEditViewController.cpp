/*
 * Builds an editor screen for one notification's title or message and sends the edited text to the
 * data provider on submit. loadView creates the text view and the button in code and connects the
 * button to btnActionTouchUpInside. setUpUIOnViewDidLoad then sets the title and the text
 * according to usingMode, so notification and usingMode must be set before the view loads.
 */
#include "Scenes/Notification/QRVNotificationItemEditViewController.h"

#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVNotification.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextView.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QVBoxLayout>

namespace {

constexpr int kButtonHeight = 44;

} // namespace

QRVNotificationItemEditViewController::QRVNotificationItemEditViewController() = default;

QRVNotificationItemEditViewController::~QRVNotificationItemEditViewController() = default;

std::unique_ptr<QWidget> QRVNotificationItemEditViewController::loadView() {
    auto view = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    txvInput = new platform::ui::TextView(view.get());
    txvInput->setObjectName(QStringLiteral("txvInput"));
    // Stretch factor 1 gives the text view all the height left over by the fixed 44-high button.
    column->addWidget(txvInput, 1);

    btnSubmit = new platform::ui::Button(QStringLiteral("Submit"), view.get());
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnSubmit->setFixedHeight(kButtonHeight);
    // The style sheet removes the border, so only the blue fill and the radius-8 corners show.
    btnSubmit->setStyleSheet(QStringLiteral("border: none;"));
    platform::ui::setBackgroundColor(btnSubmit,
                                     platform::ui::Color::system(platform::ui::SystemColor::SystemBlue));
    platform::ui::setTextColor(btnSubmit, platform::ui::Color(QColor(Qt::white)));
    QKViewExtensions::makeRoundCorner(btnSubmit, 8);
    column->addWidget(btnSubmit);
    connect(btnSubmit, &platform::ui::Button::touchUpInside, this,
            &QRVNotificationItemEditViewController::btnActionTouchUpInside);
    return view;
}

void QRVNotificationItemEditViewController::setUpUIOnViewDidLoad() {
    const bool titleMode = usingMode == UsingMode::editTitle;
    setTitle(titleMode ? QStringLiteral("Update noti title") : QStringLiteral("Update noti message"));
    if (!notification)
        return;
    // Reads the field that matches the mode; an empty optional leaves the text view blank.
    const std::optional<QString>& text = titleMode ? notification->title : notification->message;
    if (text)
        txvInput->setText(*text);
}

void QRVNotificationItemEditViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVNotificationItemEditViewController::btnActionTouchUpInside() {
    if (!notification || !txvInput)
        return;
    // The text is sent as typed, without trimming. Which call runs depends only on usingMode, and
    // nothing here reports the result or closes the screen.
    const QString text = txvInput->toPlainText();
    // The write itself skips a text of spaces only and a notification without identifier.
    if (usingMode == UsingMode::editTitle)
        QRVDataProviderManager::updateNotificationTitle(notification->documentID, text);
    else
        QRVDataProviderManager::updateNotificationMessage(notification->documentID, text);
}
