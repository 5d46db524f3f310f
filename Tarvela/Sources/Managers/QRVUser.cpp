/*
 * Bridges the cloud account service and the user maps embedded in records. It copies a live
 * account into a user that points at it weakly, and reads embedded maps into users without an
 * account. It answers the signed-in and administrator checks by asking the service afresh on every
 * call.
 */
#include "Managers/QRVUser.h"

#include "Data/QRVTextLimits.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVCloudDataReader.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/ServiceLimits.h"

namespace {
const QString kUserID = QStringLiteral("userID");
const QString kDisplayName = QStringLiteral("displayName");
const QString kAvatarURL = QStringLiteral("avatarURL");
} // namespace

QRVUser::~QRVUser() = default;

std::shared_ptr<QRVUser> QRVUser::fromFirUser(const std::shared_ptr<platform::cloud::User>& firUser) {
    if (!firUser)
        return nullptr;
    // Only a weak reference is kept. The name and photo are copied now and do not follow later
    // changes to the account.
    auto user = std::make_shared<QRVUser>();
    user->firUser = firUser;
    user->displayName = firUser->displayName();
    user->avatarURL = firUser->photoURL();
    return user;
}

void QRVUser::parseData(const platform::cloud::Fields* data) {
    if (!data)
        return;
    QRVCloudDataReader::readText(*data, kDisplayName, displayName);
    QRVCloudDataReader::readURL(*data, kAvatarURL, avatarURL);
}

void QRVUser::readEmbedded(const platform::cloud::Fields& data, std::shared_ptr<QRVUser>& field) {
    std::optional<platform::cloud::Fields> map;
    QRVCloudDataReader::readMap(data, QStringLiteral("user"), map);
    if (!map)
        return;
    // Each map read creates a fresh user, whose firUser stays empty, so toDictionary() on it
    // answers none.
    field = std::make_shared<QRVUser>();
    field->parseData(&*map);
}

std::optional<platform::cloud::Fields> QRVUser::toDictionary() const {
    // lock() fails once the account object has been released, for example after a sign-out.
    const auto account = firUser.lock();
    if (!account)
        return std::nullopt;
    // The account identifier is always written. The name and photo are added only when the account
    // has them at this moment, not from the copied fields.
    platform::cloud::Fields map{{kUserID, account->uid()}};
    if (account->displayName())
        map.emplace(kDisplayName, *account->displayName());
    // The photo address is stored as a fully encoded string.
    if (account->photoURL())
        map.emplace(kAvatarURL, account->photoURL()->toString(QUrl::FullyEncoded));
    return map;
}

std::shared_ptr<platform::cloud::User> QRVUser::currentFirUser() {
    auto* services = platform::cloud::CloudServices::shared();
    // Without configured services there is no account service to ask, so the answer is null.
    return services ? services->accounts().currentUser() : nullptr;
}

std::shared_ptr<QRVUser> QRVUser::currentUser() {
    return fromFirUser(currentFirUser());
}

bool QRVUser::isSignedIn() {
    return isSignedIn(currentFirUser());
}

bool QRVUser::isSignedIn(const std::shared_ptr<platform::cloud::User>& account) {
    // An account without a display name is never signed in. Otherwise the name is first cut as the
    // service would post it, and only then checked, so the rule judges the name that would
    // actually appear.
    return account && account->displayName() &&
           !platform::cloud::ServiceLimits::displayNameFault(postedName(*account->displayName()));
}

QString QRVUser::postedName(const QString& displayName) {
    // The limit is the name length in characters from QRVTextLimits::kName.
    return platform::cloud::ServiceLimits::cutDisplayName(displayName, QRVTextLimits::kName.characters);
}

bool QRVUser::isAdminUser() {
    return isAdministrator(currentUser());
}

bool QRVUser::isAdministrator(const std::shared_ptr<QRVUser>& user) {
    const auto account = user ? user->firUser.lock() : nullptr;
    // A user read from a document has no account and is never an administrator. The identifier
    // must match a listed one exactly, with case counted.
    return account && kQRVAdminUserIDs().contains(account->uid(), Qt::CaseSensitive);
}
