#pragma once

#include <QString>

namespace platform::social {

// A person the sign-in sheet can sign in as: a test account of one identity provider.
struct TestAccount {
    QString providerID; // cloud::Credential's provider identifiers
    QString userID;     // the provider's identifier of the person
    QString name;
    QString email; // may be empty
};

} // namespace platform::social
