/*
 * Lays out the sign-in page inside the column the master scene provides, and runs the two
 * sign-ins. loadView places the intro, the Facebook button and a hidden, still empty container for
 * Apple. setUpUIOnViewDidLoad later builds the Apple button into that container and rounds the
 * corners. Each button masks the window and starts its sign-in through QRVAuthenticationManager.
 * Both callbacks end in handleSignInResult, which gets the page only as a QPointer, so a page
 * destroyed while a sign-in is in flight is skipped. A success either moves on to the display-name
 * page or closes the scene and posts kQRVNotificationNameAuthSuccess.
 */
#include "Scenes/Auth/QRVAuthSignInViewController.h"

#include "Common/QRVGUIManager.h"
#include "Managers/QRVAuthenticationManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Social/AppleSignInButton.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/Auth/QRVAuthMainMasterViewController.h"

#include <QVBoxLayout>

namespace {

constexpr int kButtonHeight = 50;
constexpr qreal kCornerRadius = 8;
const QColor kFacebookBlue(0x18, 0x77, 0xF2);

// Each sign-in button sits in a fixed-height container with no margins, so it fills that
// container. Rounded corners can then be applied to both the container and the button.
QWidget* buttonContainer(const QString& name, QWidget* parent) {
    auto* container = new QWidget(parent);
    container->setObjectName(name);
    container->setFixedHeight(kButtonHeight);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    return container;
}

} // namespace

QRVAuthSignInViewController::QRVAuthSignInViewController() = default;

QRVAuthSignInViewController::~QRVAuthSignInViewController() = default;

std::unique_ptr<QWidget> QRVAuthSignInViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    QVBoxLayout* column = QRVAuthMainMasterViewController::makePageColumn(
        view.get(),
        QStringLiteral("Đăng nhập để bình luận câu hỏi, hỏi đáp cùng những người đang ôn thi và đánh giá "
                       "trường, thầy dạy lái xe."));
    column->addSpacing(10);

    // The button expands vertically inside a margin-free container, so it takes the full
    // kButtonHeight of 50.
    viewButtonFacebookContainer = buttonContainer(QStringLiteral("viewButtonFacebookContainer"), view.get());
    btnSignInWithFacebook =
        new platform::ui::Button(QStringLiteral("Đăng nhập bằng Facebook"), viewButtonFacebookContainer);
    btnSignInWithFacebook->setObjectName(QStringLiteral("btnSignInWithFacebook"));
    btnSignInWithFacebook->setFont(QKFontExtensions::font_SystemMedium(17));
    btnSignInWithFacebook->setStyleSheet(QStringLiteral("border: none;"));
    btnSignInWithFacebook->setCursor(Qt::PointingHandCursor);
    platform::ui::setBackgroundColor(btnSignInWithFacebook, kFacebookBlue);
    platform::ui::setTextColor(btnSignInWithFacebook, QColor(Qt::white));
    btnSignInWithFacebook->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    viewButtonFacebookContainer->layout()->addWidget(btnSignInWithFacebook);
    column->addWidget(viewButtonFacebookContainer);

    // The Apple container stays hidden until setUpUIOnViewDidLoad puts its button in. The final
    // stretch keeps both buttons under the intro instead of spreading them down the page.
    viewButtonAppleIDContainer = buttonContainer(QStringLiteral("viewButtonAppleIDContainer"), view.get());
    viewButtonAppleIDContainer->hide();
    column->addWidget(viewButtonAppleIDContainer);
    column->addStretch(1);

    // Only the Facebook button is wired here, because the Apple button does not exist until
    // setUpUIOnViewDidLoad.
    connect(btnSignInWithFacebook, &platform::ui::Button::touchUpInside, this,
            &QRVAuthSignInViewController::btnSignInWithFacebookTouchUpInside);
    return view;
}

void QRVAuthSignInViewController::setUpUIOnViewDidLoad() {
    using platform::social::AppleSignInButton;
    // This uses the outlets loadView created, so it must run after loadView.
    viewButtonAppleIDContainer->show();
    btnSignInWithApple = new AppleSignInButton(
        AppleSignInButton::Type::SignIn, AppleSignInButton::Style::WhiteOutline, viewButtonAppleIDContainer);
    btnSignInWithApple->setCornerRadius(kCornerRadius);
    connect(btnSignInWithApple, &QPushButton::clicked, this,
            &QRVAuthSignInViewController::btnSignInWithAppleTouchUpInside);
    // Bound to its container on all four sides.
    btnSignInWithApple->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    viewButtonAppleIDContainer->layout()->addWidget(btnSignInWithApple);

    // The containers and the Facebook button share a radius of 8. The Apple button gets the same
    // radius through its own setCornerRadius.
    QKViewExtensions::makeRoundCorner(viewButtonFacebookContainer, kCornerRadius);
    // The rounded layer paints the button's blue.
    QKViewExtensions::makeRoundCorner(btnSignInWithFacebook, kCornerRadius);
    QKViewExtensions::makeRoundCorner(viewButtonAppleIDContainer, kCornerRadius);
}

void QRVAuthSignInViewController::setUpHeaderFooterBarsStatus() {
    QRVAuthMainMasterViewController::setUpBars(this);
}

void QRVAuthSignInViewController::btnSignInWithFacebookTouchUpInside() {
    // The mask goes up before the sign-in starts. handleSignInResult hides it on every outcome,
    // including when the page is already gone.
    QRVGUIManager::showIndicatorMaskWithMessage(std::nullopt);
    QRVAuthenticationManager& manager = QRVAuthenticationManager::shared();
    // The callback can run after the page has been destroyed. The QPointer is null by then, and
    // handleSignInResult checks for that.
    QPointer<QRVAuthSignInViewController> page(this);
    // The raw Facebook result and error go to handleFacebookLogin. It answers with the same triple
    // of success, error code and user that the Apple sign-in gives, so both paths share one
    // handler.
    manager._fbLoginManager.logIn(manager._facebookAuthPermission, view(), [page](auto result, auto error) {
        QRVAuthenticationManager::shared().handleFacebookLogin(
            std::move(result), std::move(error),
            [page](bool success, std::optional<QRVAccountAuthErrorCode> code, std::shared_ptr<QRVUser> user) {
                handleSignInResult(page, success, code, user);
            });
    });
}

void QRVAuthSignInViewController::btnSignInWithAppleTouchUpInside() {
    QRVGUIManager::showIndicatorMaskWithMessage(std::nullopt);
    QPointer<QRVAuthSignInViewController> page(this);
    QRVAuthenticationManager::shared().signInWithApple(
        view(), [page](bool success, std::optional<QRVAccountAuthErrorCode> code,
                       std::shared_ptr<QRVUser> user) { handleSignInResult(page, success, code, user); });
}

// Neither the error code nor the user is read here. The outcome depends only on success, on the
// page and its master still existing, and on QRVUser::isSignedIn. The indicator is hidden before
// any of these checks, so it never stays up.
void QRVAuthSignInViewController::handleSignInResult(QPointer<QRVAuthSignInViewController> page, bool success,
                                                     std::optional<QRVAccountAuthErrorCode>,
                                                     const std::shared_ptr<QRVUser>&) {
    QRVGUIManager::hideIndicator();
    // A failure, the person's cancel included, leaves the page as it was, with no message.
    if (!page || !success || !page->authMasterViewController)
        return;
    QRVAuthMainMasterViewController* master = page->authMasterViewController;
    // A successful sign-in that still leaves QRVUser not signed in goes to the display-name page.
    // That page receives the manager's _refusedSheetName, which may be empty, and is shown
    // animated.
    if (!QRVUser::isSignedIn()) {
        master->showFullnameInputPage(true, QRVAuthenticationManager::shared()._refusedSheetName);
        return;
    }
    // The scene closes before the success notification is posted. The success indicator is then
    // shown and hidden straight away.
    master->closeScene();
    platform::NotificationCenter::defaultCenter().post(kQRVNotificationNameAuthSuccess);
    QRVGUIManager::showIndicatorSuccess(kSignInSucceeded);
    QRVGUIManager::hideIndicator();
}
