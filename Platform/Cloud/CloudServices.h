#pragma once

#include "Platform/Cloud/ServiceConfiguration.h"

#include <QString>

#include <memory>

namespace platform::social {
class SocialLogin;
}

namespace platform::cloud {

class AccessRules;
class AccountService;
class Analytics;
class CrashReporter;
class DocumentFile;
class DocumentStore;
class FileStore;
class IdentityProvider;
class MessagingClient;
class PushService;

// One client of the hosted services (one app process): the document database, account service, file
// store, analytics, crash reports, push and social sign-in over one service folder. Everything lives under
// the folder (Library/CloudService of the home by default): cloud.sqlite, Files/, session.json,
// analytics.jsonl, crashreports.jsonl, push.json, messaging.json and test-accounts.json. Several instances on
// one folder share the data as processes would. The security rules are the deployment's, handed in with the
// configuration; without them the service is locked.
class CloudServices {
public:
    explicit CloudServices(ServiceConfiguration configuration = {});
    ~CloudServices();
    CloudServices(const CloudServices&) = delete;
    CloudServices& operator=(const CloudServices&) = delete;

    // The process's default instance, made by the one configure call at launch, which also starts the
    // crash-report client; later calls answer the same instance. shared() is null before configure().
    static CloudServices& configure(ServiceConfiguration configuration = {});
    static CloudServices* shared();
    // Ends the default instance, so that the next configure() starts afresh (tests that change home).
    static void resetShared();
    // The folder a service with this configuration keeps its data in.
    static QString resolveFolder(const ServiceConfiguration& configuration);

    const QString& folder() const;
    const ServiceConfiguration& configuration() const;
    bool isAvailable() const;

    DocumentStore& documents();
    AccountService& accounts();
    FileStore& files();
    Analytics& analytics();
    CrashReporter& crashReports();
    // The notification centre and the push-messaging client.
    PushService& push();
    MessagingClient& messaging();
    // The social-login providers behind the Facebook login and Sign in with Apple.
    social::SocialLogin& socialLogin();
    // Issues sign-in credentials, for the social sign-in sheet.
    IdentityProvider& identityProvider();
    // The deployment's rules (locked when the configuration gave none).
    const AccessRules& rules() const;
    // The database without rules, as the maker's own tools reach it (seeding, tests, benchmarks).
    DocumentFile& console();

private:
    // The services themselves, kept out of this header so that its many users do not include them all.
    struct Services;
    std::unique_ptr<Services> m;
};

} // namespace platform::cloud
