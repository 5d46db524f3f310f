/*
 * Signs a person in to the account service with Facebook or Apple and answers through one
 * completion shape: success with a user, or failure with a QRVAccountAuthErrorCode. Facebook's
 * token is first checked by a profile request. Apple's request carries the SHA-256 of a fresh
 * nonce, and the raw nonce goes to the service with the identity token. Only one Apple completion
 * is held at a time, and taking it out of its slot is how each Apple answer is delivered at most
 * once. Callbacks hold a weak link to m_alive, so any that arrive after the manager is gone do
 * nothing.
 */
#include "Managers/QRVAuthenticationManager.h"

#include "Managers/QRVUser.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/Credential.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Social/AppleIDRequest.h"
#include "Platform/Social/AuthorizationController.h"
#include "Platform/Social/GraphRequest.h"
#include "QKKit/Foundation/QKDispatchQueue.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <array>

namespace cloud = platform::cloud;
namespace social = platform::social;

namespace {

const QString kNonceCharset =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._");
constexpr int kNonceLength = 32;
constexpr int kBytesPerDraw = 16;

// Gives null when no cloud services exist; each caller turns that into a failure of its own kind.
cloud::AccountService* accountService() {
    auto* services = cloud::CloudServices::shared();
    return services ? &services->accounts() : nullptr;
}

// The default random source takes one byte from the system generator and always reports status 0.
int systemRandomByte(quint8& byte) {
    byte = quint8(QRandomGenerator::system()->generate() & 0xFF);
    return 0;
}

void answer(const QRVAuthenticationManager::SignInCompletion& completion, bool success,
            std::optional<QRVAccountAuthErrorCode> code, std::shared_ptr<QRVUser> user) {
    if (completion)
        completion(success, code, std::move(user));
}

// A failure never carries a user.
void fail(const QRVAuthenticationManager::SignInCompletion& completion, QRVAccountAuthErrorCode code) {
    answer(completion, false, code, nullptr);
}

// The identity token as UTF-8 text; none when it is empty or not UTF-8.
std::optional<QString> utf8Text(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QRVAuthenticationManager::QRVAuthenticationManager() = default;
QRVAuthenticationManager::~QRVAuthenticationManager() = default;

QRVAuthenticationManager& QRVAuthenticationManager::shared() {
    static QRVAuthenticationManager manager;
    return manager;
}

void QRVAuthenticationManager::handleFacebookLogin(std::optional<social::FacebookLoginResult> result,
                                                   std::optional<social::SocialError> error,
                                                   SignInCompletion completion) {
    // The order matters: a missing result or any error is general, then a cancel, then a result
    // without a token.
    if (!result || error)
        return fail(completion, QRVAccountAuthErrorCode::errorGeneral);
    if (result->isCancelled)
        return fail(completion, QRVAccountAuthErrorCode::facebookUserCancel);
    if (!result->token)
        return fail(completion, QRVAccountAuthErrorCode::errorGeneral);
    const QString tokenString = result->token->tokenString;

    // The profile request proves the token before the account service sees it; its name is the one the
    // service is handed, kept here in case the service refuses it.
    std::weak_ptr<char> alive = m_alive;
    social::GraphRequest(QStringLiteral("me"), {{QStringLiteral("fields"), QStringLiteral("id,name,email")}},
                         tokenString)
        .start([this, alive, tokenString, completion](std::optional<QVariantMap> profile,
                                                      std::optional<social::SocialError> profileError) {
            // An answer that arrives after the manager is destroyed is dropped, and its completion
            // is never called.
            if (alive.expired())
                return;
            if (profileError || !profile)
                return fail(completion, QRVAccountAuthErrorCode::errorGeneral);
            cloud::AccountService* accounts = accountService();
            if (!accounts)
                return fail(completion, QRVAccountAuthErrorCode::firSignInFacebookFailed);
            // The profile's name becomes the sheet name judged in accountAnswer; a missing name
            // gives empty text.
            const QString name = profile->value(QStringLiteral("name")).toString();
            accounts->signIn(cloud::Credential::facebook(tokenString),
                             accountAnswer(QStringLiteral("Facebook"), name,
                                           QRVAccountAuthErrorCode::firSignInFacebookFailed, completion));
        });
}

void QRVAuthenticationManager::signInWithApple(QWidget* presentationProvider, SignInCompletion completion) {
    // Only one Apple request is followed; the one it replaces still gets its answer.
    if (SignInCompletion replaced = std::exchange(_currentAppleIDCallbackBlock, nullptr))
        QKDispatchQueue::qk_mainAsync(
            [replaced] { fail(replaced, QRVAccountAuthErrorCode::firSignInAppleIDFailed); });
    // The completion waits in the slot until the delegate answers. The nonce is stored too,
    // because the credential later needs its raw text while the request carries only its hash.
    _currentAppleIDCallbackBlock = std::move(completion);
    const QString nonce = randomNonceString(kNonceLength);
    _currentNonce = nonce;

    // The request asks for name and e-mail and carries the nonce's SHA-256 in hex.
    social::AuthorizationController controller(
        {social::AppleIDRequest::FullName | social::AppleIDRequest::Email, sha256(nonce)});
    controller.setDelegate(this);
    if (presentationProvider)
        controller.setPresentationAnchor(presentationProvider);
    controller.performRequests();
}

void QRVAuthenticationManager::authorizationDidComplete(const social::AppleIDCredential& credential) {
    // An answer nobody waits for any more (its request was replaced) signs nobody in.
    SignInCompletion completion = std::exchange(_currentAppleIDCallbackBlock, nullptr);
    // A second or late answer finds the slot empty and stops here.
    if (!completion)
        return;
    const std::optional<QString> token = utf8Text(credential.identityToken);
    if (!token)
        return fail(completion, QRVAccountAuthErrorCode::firSignInAppleIDFailed);
    signIn(*token, std::move(completion), credential.fullName);
}

void QRVAuthenticationManager::authorizationDidFail(const social::SocialError&) {
    failAppleRequest();
}

void QRVAuthenticationManager::failAppleRequest() {
    // Empties the slot. answer skips an empty completion, so a failure with no waiting request
    // does nothing.
    fail(std::exchange(_currentAppleIDCallbackBlock, nullptr),
         QRVAccountAuthErrorCode::firSignInAppleIDFailed);
}

void QRVAuthenticationManager::signIn(const QString& appleIDToken, SignInCompletion completion,
                                      const std::optional<QString>& fullName) {
    // Without a nonce the credential cannot be built, and the slot is cleared so that no later
    // answer reaches a stale completion.
    if (!_currentNonce) {
        _currentAppleIDCallbackBlock = nullptr;
        return fail(completion, QRVAccountAuthErrorCode::firSignInAppleIDFailed);
    }
    cloud::AccountService* accounts = accountService();
    if (!accounts)
        return QKDispatchQueue::qk_mainAsync(
            [completion] { fail(completion, QRVAccountAuthErrorCode::firSignInAppleIDFailed); });
    // The name as the service judges it: trimmed.
    accounts->signIn(cloud::Credential::apple(appleIDToken, *_currentNonce, fullName),
                     accountAnswer(QStringLiteral("Apple"), fullName.value_or(QString()).trimmed(),
                                   QRVAccountAuthErrorCode::firSignInAppleIDFailed, std::move(completion)));
}

cloud::AccountService::SignInCompletion
QRVAuthenticationManager::accountAnswer(const QString& provider, const QString& sheetName,
                                        QRVAccountAuthErrorCode failure, SignInCompletion completion) {
    // An error, or no user from QRVUser::fromFirUser, fails with the given code. On success the
    // refused name is cleared. Then, for an account that QRVUser::isSignedIn rejects, it is set
    // from the account's own display name or, failing that, from the sheet name when the service
    // limits fault it. Success is answered either way.
    return [this, alive = std::weak_ptr<char>(m_alive), provider, sheetName, failure,
            completion = std::move(completion)](auto error, auto account) {
        if (alive.expired())
            return;
        auto user = QRVUser::fromFirUser(account);
        if (error || !user)
            return fail(completion, failure);
        // What is kept of a name the service refused is offered again (_refusedSheetName), judged as the
        // service judges it: cut to the length first.
        _refusedSheetName.reset();
        if (!QRVUser::isSignedIn(account)) {
            const QString judged = QRVUser::postedName(sheetName);
            if (auto held = refusedHeldName(account))
                _refusedSheetName = std::move(held);
            else if (!judged.isEmpty() && cloud::ServiceLimits::displayNameFault(judged))
                _refusedSheetName = QRVRefusedSheetName{provider, judged};
        }
        answer(completion, true, std::nullopt, std::move(user));
    };
}

// Only an account with a non-empty display name that is not signed in gives a name, and it comes
// with an empty provider.
std::optional<QRVRefusedSheetName>
QRVAuthenticationManager::refusedHeldName(const std::shared_ptr<cloud::User>& account) {
    if (!account || !account->displayName() || account->displayName()->isEmpty() ||
        QRVUser::isSignedIn(account))
        return std::nullopt;
    return QRVRefusedSheetName{QString(), QRVUser::postedName(*account->displayName())};
}

bool QRVAuthenticationManager::signOut() {
    cloud::AccountService* accounts = accountService();
    // Gives false without an account service; otherwise true when the service's signOut returns a
    // false value.
    return accounts && !accounts->signOut();
}

void QRVAuthenticationManager::updateDisplayName(const std::optional<QString>& displayName,
                                                 std::function<void(bool)> completion) {
    auto report = [completion](bool success) {
        if (completion)
            completion(success);
    };
    cloud::AccountService* accounts = accountService();
    // Without a service or a signed-in user, the failure is posted through the main queue instead
    // of being reported inside this call.
    if (!accounts || !accounts->currentUser())
        return QKDispatchQueue::qk_mainAsync([report] { report(false); });
    accounts->updateDisplayName(displayName, [report](auto error) { report(!error); });
}

QString QRVAuthenticationManager::randomNonceString(int length, const RandomSource& source) {
    // An empty source falls back to the system byte source; any non-zero status from a draw stops
    // the process.
    const RandomSource& draw = source ? source : RandomSource(systemRandomByte);
    QString result;
    result.reserve(qMax(length, 0));
    int remaining = length;
    while (remaining > 0) {
        std::array<quint8, kBytesPerDraw> bytes{};
        for (quint8& byte : bytes) {
            if (const int status = draw(byte); status != 0)
                qFatal("%s",
                       qPrintable(QStringLiteral(
                                      "Unable to generate nonce. SecRandomCopyBytes failed with OSStatus %1")
                                      .arg(status)));
        }
        for (const quint8 byte : bytes) {
            if (remaining == 0)
                break;
            // Bytes at or above the charset's length are discarded, not wrapped, so with a uniform
            // source each character is equally likely. A draw of 16 bytes can yield fewer than 16
            // characters, so length 32 takes at least two draws, and a zero or negative length
            // gives empty text.
            if (byte < kNonceCharset.size()) {
                result.append(kNonceCharset.at(byte));
                --remaining;
            }
        }
    }
    return result;
}

QString QRVAuthenticationManager::sha256(const QString& input) {
    // Lower-case hex of the SHA-256 of the UTF-8 bytes, always 64 characters long.
    return QString::fromLatin1(QCryptographicHash::hash(input.toUtf8(), QCryptographicHash::Sha256).toHex());
}
