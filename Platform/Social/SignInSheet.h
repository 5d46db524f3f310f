#pragma once

#include "Platform/Cloud/ServiceOverlay.h"
#include "Platform/Social/TestAccount.h"

#include <functional>
#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace platform::social {

class SocialLogin;

// The provider's sign-in screen inside the app's window: the person picks one of the provider's test
// accounts, creates one (name and e-mail), or cancels. The sheet only chooses the person; the login
// front that opened it issues the credentials. Buttons and fields carry object names for tests:
// "signInAccountButton" (one per account, its "userID" property set), "signInNameField",
// "signInEmailField", "signInCreateButton", "signInCancelButton".
class SignInSheet : public cloud::ServiceOverlay {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<TestAccount> account)>;

    SignInSheet(QWidget* host, SocialLogin& service, QString providerID, Completion completion);
    // A sheet that goes away unanswered (its window closed) counts as cancelled.
    ~SignInSheet() override;

    const QString& providerID() const { return m_providerID; }
    // Forgets the completion: for a service that ends while its sheet is on screen.
    void abandon() { m_completion = nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish(std::optional<TestAccount> account);
    void create();
    void placeCard();

    SocialLogin& m_service;
    QString m_providerID;
    Completion m_completion;
    QFrame* m_card = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_email = nullptr;
    QPushButton* m_create = nullptr;
};

} // namespace platform::social
