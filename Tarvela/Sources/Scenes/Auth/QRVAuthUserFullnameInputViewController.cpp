/*
 * Lays out the display-name page and sends the name as typed. loadView reads refusedSheetName,
 * which the master sets before the page loads. The field then starts from
 * ServiceLimits::keptDisplayName of that name, and a red line explains why. On submit,
 * ServiceLimits::displayNameFault stops a faulty name with an alert before anything is sent.
 * Otherwise updateDisplayName runs with the window masked, and a saved name closes the scene and
 * posts kQRVNotificationNameAuthSuccess. Each callback holds the page as a QPointer and does
 * nothing once it is gone.
 */
#include "Scenes/Auth/QRVAuthUserFullnameInputViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "Managers/QRVAuthenticationManager.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Auth/QRVAuthMainMasterViewController.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kFieldHeight = 50;
constexpr int kTextIndent = 20;
constexpr qreal kCornerRadius = 8;

} // namespace

QRVAuthUserFullnameInputViewController::QRVAuthUserFullnameInputViewController() = default;

QRVAuthUserFullnameInputViewController::~QRVAuthUserFullnameInputViewController() = default;

std::unique_ptr<QWidget> QRVAuthUserFullnameInputViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    QVBoxLayout* column = QRVAuthMainMasterViewController::makePageColumn(
        view.get(), QStringLiteral("Tên này sẽ hiện cùng các bình luận và đánh giá của bạn."));

    // Without a refused name, kept is an empty QString. The field then starts blank, and the if
    // below adds no reason line.
    const QString kept = refusedSheetName
                             ? platform::cloud::ServiceLimits::keptDisplayName(refusedSheetName->name)
                             : QString();
    if (refusedSheetName) {
        const QString& provider = refusedSheetName->provider;
        // Picks one of four messages. An empty provider means the name is the account's own held
        // one. An empty kept means nothing drawable survived. Example: provider "Apple" with kept
        // "An" gives kSheetNameShortened with %1 replaced by "Apple". An empty provider with an
        // empty kept gives kHeldNameBlank.
        const QString reason = provider.isEmpty()
                                   ? (kept.isEmpty() ? kHeldNameBlank : kHeldNameShortened)
                                   : (kept.isEmpty() ? kSheetNameBlank : kSheetNameShortened).arg(provider);
        lblRefusedName = new platform::ui::Label(reason, view.get());
        lblRefusedName->setObjectName(QStringLiteral("lblRefusedName"));
        lblRefusedName->setFont(QKFontExtensions::font_SystemRegular(15));
        lblRefusedName->setNumberOfLines(0);
        lblRefusedName->setTextColor(QRVColor::appRed());
        column->addWidget(lblRefusedName);
    }

    txfFullnameInput = new platform::ui::TextField(view.get());
    txfFullnameInput->setObjectName(QStringLiteral("txfFullnameInput"));
    txfFullnameInput->setPlaceholderText(QStringLiteral("Tên hiển thị"));
    txfFullnameInput->setFont(QKFontExtensions::font_SystemRegular(17));
    // The field is frameless and fixed at 50 high. Its rounded corners and left indent are added
    // in setUpUIOnViewDidLoad.
    txfFullnameInput->setFrame(false);
    txfFullnameInput->setFixedHeight(kFieldHeight);
    txfFullnameInput->setText(kept);
    platform::ui::setBackgroundColor(txfFullnameInput, QKColorExtensions::qk_backgroundSecondary());
    platform::ui::setTextColor(txfFullnameInput, QKColorExtensions::qk_label());
    column->addWidget(txfFullnameInput);

    btnSubmit = new platform::ui::Button(QStringLiteral("Lưu tên hiển thị"), view.get());
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnSubmit->setFont(QKFontExtensions::font_SystemSemiBold(17));
    btnSubmit->setFixedHeight(kFieldHeight);
    btnSubmit->setStyleSheet(QStringLiteral("border: none;"));
    btnSubmit->setCursor(Qt::PointingHandCursor);
    platform::ui::setBackgroundColor(btnSubmit, QRVColor::appBlue());
    platform::ui::setTextColor(btnSubmit, QColor(Qt::white));
    column->addWidget(btnSubmit);
    column->addStretch(1);

    connect(btnSubmit, &platform::ui::Button::touchUpInside, this,
            &QRVAuthUserFullnameInputViewController::btnSubmitTouchUpInside);
    // Return only calls textFieldShouldReturn, which returns true and does nothing else. Pressing
    // return therefore neither submits nor moves focus.
    connect(txfFullnameInput, &QLineEdit::returnPressed, this,
            [this] { textFieldShouldReturn(txfFullnameInput); });
    return view;
}

void QRVAuthUserFullnameInputViewController::setUpUIOnViewDidLoad() {
    // This relies on txfFullnameInput and btnSubmit from loadView, so it must run after it.
    QKViewExtensions::makeRoundCorner(txfFullnameInput, kCornerRadius);
    QKViewExtensions::makeRoundCorner(btnSubmit, kCornerRadius);
    // The text starts 20 points in, as behind an empty left view.
    txfFullnameInput->setTextMargins(kTextIndent, 0, 0, 0);
}

void QRVAuthUserFullnameInputViewController::setUpHeaderFooterBarsStatus() {
    QRVAuthMainMasterViewController::setUpBars(this);
}

// Every appearance schedules focus kFocusDelay seconds later, that is 0.5.
void QRVAuthUserFullnameInputViewController::viewDidAppear(bool animated) {
    QKViewController::viewDidAppear(animated);
    platform::ui::Timer::singleShot(kFocusDelay, this,
                                    [this] { txfFullnameInput->setFocus(Qt::OtherFocusReason); });
}

void QRVAuthUserFullnameInputViewController::btnSubmitTouchUpInside() {
    // The field loses focus before an alert or the indicator appears.
    txfFullnameInput->clearFocus();
    const QString name = txfFullnameInput->text();
    using Fault = platform::cloud::ServiceLimits::NameFault;
    // A Blank fault shows kNameNeeded, and any other fault shows kNameOneLine. After OK, focus
    // goes back to the field if the page still exists. A name without a fault is sent as typed,
    // untrimmed.
    if (const auto fault = platform::cloud::ServiceLimits::displayNameFault(name)) {
        present(QKGUIManager::alert(*fault == Fault::Blank ? kNameNeeded : kNameOneLine, std::nullopt,
                                    {QStringLiteral("OK")},
                                    [page = QPointer(this)](int) {
                                        if (page)
                                            page->txfFullnameInput->setFocus(Qt::OtherFocusReason);
                                    }),
                true);
        return;
    }
    // The callback hides the mask first, even when the page is already gone.
    QRVGUIManager::showIndicatorMaskWithMessage(std::nullopt);
    QRVAuthenticationManager::shared().updateDisplayName(name, [page = QPointer(this)](bool saved) {
        QRVGUIManager::hideIndicator();
        if (!page)
            return;
        // The window is never left blocked: a name that was not saved says so and the page stays.
        if (!saved) {
            // On failure the error is shown and then hidden, and the page stays with the typed
            // name for another try.
            QRVGUIManager::showIndicatorError(kFailed);
            QRVGUIManager::hideIndicator();
            return;
        }
        // The scene closes and the notification is posted only while the master still exists.
        // Without a master the name is saved, but the page stays open.
        QRVGUIManager::showIndicatorSuccess(kNameSaved);
        QRVGUIManager::hideIndicator();
        if (QRVAuthMainMasterViewController* master = page->authMasterViewController) {
            master->closeScene();
            platform::NotificationCenter::defaultCenter().post(kQRVNotificationNameAuthSuccess);
        }
    });
}
