#pragma once

#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "PlatformUI/UiTestSupport.h"
#include "support/AppServiceRules.h"

#include <memory>

// A home and a shown key window of their own, and the process's cloud services configured in that home, as
// the launch configures them; the managers reach the services through that default instance.
class CloudManagersTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::cloud::CloudServices::resetShared();
        services = &platform::cloud::CloudServices::configure(withAppRules());
    }
    void TearDown() override {
        UiTest::TearDown();
        platform::cloud::CloudServices::resetShared();
    }

    // Signs in to the account service with a Facebook identity the identity provider vouches for.
    std::shared_ptr<platform::cloud::User> signIn(const QString& facebookID, const QString& name) {
        const QString token = services->identityProvider().issueFacebookToken({facebookID, name, QString()});
        bool arrived = false;
        services->accounts().signIn(platform::cloud::Credential::facebook(token),
                                    [&](auto, auto) { arrived = true; });
        EXPECT_TRUE(waitFor([&] { return arrived; }));
        return services->accounts().currentUser();
    }

    // Signs in to an account that holds the name from before (the maker's console, an earlier version), as
    // no client can set a name the service refuses.
    std::shared_ptr<platform::cloud::User> signInHolding(const QString& facebookID, const QString& name) {
        EXPECT_TRUE(services->accounts().createAccount(("Held" + facebookID).leftJustified(28, '0', true),
                                                       platform::cloud::Credential::facebookProviderID,
                                                       facebookID, name));
        return signIn(facebookID, name);
    }

    void setDisplayName(const std::optional<QString>& name) {
        bool arrived = false;
        services->accounts().updateDisplayName(name, [&](auto) { arrived = true; });
        EXPECT_TRUE(waitFor([&] { return arrived; }));
    }

    // Every document of a collection, as the maker's console sees it.
    std::vector<platform::cloud::DocumentSnapshot> documents(const QString& collection) {
        std::vector<platform::cloud::DocumentSnapshot> found;
        EXPECT_FALSE(services->console().query(platform::cloud::Query(collection), found));
        return found;
    }

    platform::cloud::CloudServices* services = nullptr;
};
