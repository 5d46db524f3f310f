#pragma once

#include "Managers/QRVAccountAuthErrorCode.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

#include <memory>
#include <optional>

class QRVAuthMainMasterViewController;
class QRVUser;

namespace platform::social {
class AppleSignInButton;
}

namespace platform::ui {
class Button;
}

// The sign-in page: Facebook or Apple. A sign-in that leaves the person signed in closes the scene; an
// account without a usable name goes on to the display-name page (which starts from a name the sheet handed
// over that the service refused); a failure (the person's cancel included)
// leaves the page as it was.
class QRVAuthSignInViewController : public QKViewController {
    Q_OBJECT
public:
    static inline const QString kSignInSucceeded = QStringLiteral("Đăng nhập thành công");

    QRVAuthSignInViewController();
    ~QRVAuthSignInViewController() override;

    QPointer<QRVAuthMainMasterViewController> authMasterViewController;
    // Outlets.
    QWidget* viewButtonFacebookContainer = nullptr;
    QWidget* viewButtonAppleIDContainer = nullptr;
    platform::ui::Button* btnSignInWithFacebook = nullptr;
    platform::social::AppleSignInButton* btnSignInWithApple = nullptr;

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;

    // Actions.
    void btnSignInWithFacebookTouchUpInside();
    void btnSignInWithAppleTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    // Both sign-ins end here, with the page held weakly.
    static void handleSignInResult(QPointer<QRVAuthSignInViewController> page, bool success,
                                   std::optional<QRVAccountAuthErrorCode> errorCode,
                                   const std::shared_ptr<QRVUser>& user);
};
