#pragma once

#include "Data/QRVModel.h"
#include "Platform/Cloud/User.h"
#include "Platform/Cloud/Value.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// The signed-in account as the other records see it. A user made from the live account holds it weakly:
// after a sign-out the copied name and photo stay but toDictionary() answers nothing. A user read back from a
// document has no account at all.
//
// The signed-in and administrator rules ask the account service for its current user at each call; nothing
// is cached.
class QRVUser : public QRVModel {
public:
    // An empty user, for the readers of comments, reviews and listings (then parseData).
    QRVUser() = default;
    ~QRVUser() override;
    // The user of an account; none when no account is given.
    static std::shared_ptr<QRVUser> fromFirUser(const std::shared_ptr<platform::cloud::User>& firUser);

    std::weak_ptr<platform::cloud::User> firUser;
    std::optional<QString> displayName;
    std::optional<QUrl> avatarURL;

    // "displayName" and "avatarURL" of the embedded user map; nothing without a map.
    void parseData(const platform::cloud::Fields* data);
    // The "user" map embedded in a document, when there is one, becomes a new user read from it (no account).
    static void readEmbedded(const platform::cloud::Fields& data, std::shared_ptr<QRVUser>& field);
    // The user map written into comments, reviews and listings, from the live account at the moment of the
    // call: "userID", then "displayName" and "avatarURL" when the account has them. None once the account is
    // gone.
    std::optional<platform::cloud::Fields> toDictionary() const;

    // The account service's current user; none when nobody is signed in or the services are not configured.
    static std::shared_ptr<platform::cloud::User> currentFirUser();
    static std::shared_ptr<QRVUser> currentUser();

    // Signed in: a current account whose display name the service puts on what it posts, as names are judged
    // now (postedName, then ServiceLimits::displayNameFault). An account that holds a name taken under an
    // earlier rule chooses another first: the service would store its comments with no name.
    static bool isSignedIn();
    static bool isSignedIn(const std::shared_ptr<platform::cloud::User>& account);
    // An account's display name as the service puts it on what the account posts: cut to a name's length
    // where a character ends (ServiceLimits::cutDisplayName).
    static QString postedName(const QString& displayName);
    // Administrator: the live account's identifier is one of kQRVAdminUserIDs(), exactly.
    static bool isAdminUser();
    static bool isAdministrator(const std::shared_ptr<QRVUser>& user);
};
