#pragma once

namespace platform::cloud {

// What the person allowed the app in the platform's notification settings.
struct NotificationSettings {
    enum class AuthorizationStatus { NotDetermined, Denied, Authorized };
    // The platform's numbering of the alert kinds, for authorisation and presentation alike.
    enum Option { Badge = 1, Sound = 2, Alert = 4 };
    using Options = int;

    AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
    // The kinds the person allowed; none unless authorised.
    Options types = 0;
};

} // namespace platform::cloud
