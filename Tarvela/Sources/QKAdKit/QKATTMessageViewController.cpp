/*
 * Shows a card at most once per process: either an explanation before the platform's tracking
 * prompt, or, when tracking was refused, a reminder that leads to the settings page. prepare()
 * picks the state from the ad manager's tracking authorization and hides the view. show() then
 * displays the card or completes at once. Each button hides the view and calls the completion
 * callback; in the first-time case Continue waits until the platform prompt has ended. loadView
 * builds the label and buttons that viewDidLoad rounds and fills.
 */
#include "QKAdKit/QKATTMessageViewController.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/UrlOpener.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QUrl>
#include <QVBoxLayout>

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::SystemColor;

namespace {

const QString kNibName = QStringLiteral("QKATTMessageViewController");
const QString kContinueTitle = QStringLiteral("TIẾP TỤC");
const QString kLaterTitle = QStringLiteral("Để sau");
const QString kMessage = QStringLiteral(
    "Đội ngũ Feldane vô cùng cảm kích sự hỗ trợ của bạn trong quá trình phát triển ứng dụng này!\n\n"
    "Vui lòng cho phép chúng tôi cung cấp cho bạn nội dung quảng cáo cá nhân hoá hoặc theo sở thích thông "
    "qua việc sử dụng tính năng 'theo dõi'.\n\n"
    "Bạn luôn có thay đổi lựa chọn này trong mục 'Cài Đặt' bất kỳ lúc nào.");

// Used for both the card and the Continue button.
constexpr qreal kCornerRadius = 16;
// Both buttons get this fixed height.
constexpr int kButtonHeight = 48;

// One flag shared by every instance and cleared only by resetShownOnce().
bool& shownOnce() {
    static bool shown = false;
    return shown;
}

} // namespace

std::unique_ptr<QKATTMessageViewController> QKATTMessageViewController::instance() {
    // The card's nib ships with the class; a nib registered under its name first (a test's) wins.
    if (!platform::ui::Nib::exists(kNibName))
        platform::ui::Nib::registerNib<QKATTMessageViewController>();
    // Loads the controller through the nib registered under kNibName.
    return qk_loadFromNib<QKATTMessageViewController>(kNibName);
}

void QKATTMessageViewController::resetShownOnce() {
    shownOnce() = false;
}

QKATTMessageViewController::QKATTMessageViewController() = default;

// The nib's layout: the card (message, Continue, Later) filling the view, whose height is the card's.
std::unique_ptr<QWidget> QKATTMessageViewController::loadView() {
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("attMessageView"));
    // Zero margins let the card fill the whole view, so the view's height is the card's own.
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);

    // Widgets made with a parent are owned and deleted by that parent.
    viewCardContainer = new QWidget(view.get());
    viewCardContainer->setObjectName(QStringLiteral("viewCardContainer"));
    platform::ui::setBackgroundColor(viewCardContainer,
                                     Color::system(SystemColor::SecondarySystemBackground));
    layout->addWidget(viewCardContainer);

    auto* card = new QVBoxLayout(viewCardContainer);
    card->setContentsMargins(20, 24, 20, 16);
    card->setSpacing(12);

    lblMessage = new Label(viewCardContainer);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(Font::system(15));
    lblMessage->setTextColor(Color::system(SystemColor::Label));
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage->setNumberOfLines(0);
    card->addWidget(lblMessage);
    card->addSpacing(8);

    btnContinue = new Button(viewCardContainer);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setFont(Font::system(17, Font::Weight::Semibold));
    btnContinue->setFixedHeight(kButtonHeight);
    btnContinue->setStyleSheet(QStringLiteral("border: none;"));
    platform::ui::setBackgroundColor(btnContinue, Color::system(SystemColor::SystemBlue));
    platform::ui::setTextColor(btnContinue, Color(Qt::white));
    card->addWidget(btnContinue);

    btnLater = new Button(viewCardContainer);
    btnLater->setObjectName(QStringLiteral("btnLater"));
    btnLater->setFont(Font::system(15));
    btnLater->setFixedHeight(kButtonHeight);
    btnLater->setStyleSheet(QStringLiteral("border: none;"));
    platform::ui::setTextColor(btnLater, Color::system(SystemColor::SecondaryLabel));
    card->addWidget(btnLater);

    // With this as the context object, the connections end when the controller is destroyed. Each
    // handler receives its own button as the sender.
    connect(btnContinue, &Button::touchUpInside, this, [this] { btnContinueTouchUpInside(btnContinue); });
    connect(btnLater, &Button::touchUpInside, this, [this] { btnLaterTouchUpInside(btnLater); });
    return view;
}

void QKATTMessageViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Dark);
    // The rounding is done here because the widgets exist only once the view has loaded.
    QKViewExtensions::makeRoundCorner(viewCardContainer, kCornerRadius);
    QKViewExtensions::makeRoundCorner(btnContinue, kCornerRadius);
    if (btnLater)
        btnLater->setText(kLaterTitle);
    if (btnContinue)
        btnContinue->setText(kContinueTitle);
    if (lblMessage)
        lblMessage->setText(kMessage);
}

void QKATTMessageViewController::prepare(bool isReminderAllowed, bool isAdsEnabled) {
    QKAdManager& ads = QKAdManager::shared();
    // An undecided authorization always wins. The reminder needs reminders allowed, ads enabled
    // and a denied authorization. Every other case, such as granted tracking, gives none.
    if (ads.isTrackingAuthorizationNotDetermined())
        state = State::firstTime;
    else if (isReminderAllowed && isAdsEnabled && ads.isTrackingAuthorizationDenied())
        state = State::reminder;
    else
        state = State::none;
    // The view stays hidden until show() decides.
    view()->hide();
}

void QKATTMessageViewController::show() {
    // The view is loaded first so that the widgets exist before they are hidden, shown or deleted.
    loadViewIfNeeded();
    // A later call in the same process never shows the card; it hides the view and completes at
    // once.
    if (shownOnce()) {
        view()->hide();
        complete();
        return;
    }
    // The flag is set before the switch, so even the none state counts as the one showing.
    shownOnce() = true;
    switch (state) {
    case State::firstTime:
        // The first time the person can only go on to the platform's prompt.
        delete btnLater.data();
        view()->show();
        break;
    case State::reminder:
        view()->show();
        break;
    case State::none:
        view()->hide();
        complete();
        break;
    }
}

void QKATTMessageViewController::btnContinueTouchUpInside(QObject*) {
    view()->hide();
    switch (state) {
    case State::firstTime:
        // The completion runs after the platform prompt has ended. The QPointer skips it if the
        // controller was destroyed meanwhile.
        QKAdManager::shared().requestTrackingAuthorization(
            [self = QPointer<QKATTMessageViewController>(this)] {
                if (self)
                    self->complete();
            });
        break;
    case State::reminder:
        // The completion may end the card; the settings page opens after it either way.
        complete();
        // Opens the platform's settings page for the app, as an open made by the program.
        platform::ui::UrlOpener::open(QUrl(platform::ui::Application::OpenSettingsURLString),
                                      platform::ui::UrlOpener::Origin::Program);
        break;
    case State::none:
        complete();
        break;
    }
}

void QKATTMessageViewController::btnLaterTouchUpInside(QObject*) {
    view()->hide();
    // Later never asks the platform; the authorization stays as it was.
    complete();
}

void QKATTMessageViewController::complete() {
    // Without a callback, completing does nothing.
    if (completionCallback)
        completionCallback();
}
