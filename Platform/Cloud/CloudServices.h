#pragma once

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CrashReporter.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Cloud/MessagingClient.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Cloud/ServiceConfiguration.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ServiceLimits.h"

#include <QString>

#include <memory>

namespace platform::social {
class SocialLogin;
}

namespace platform::cloud {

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

    const QString& folder() const { return m_folder; }
    const ServiceConfiguration& configuration() const { return m_configuration; }
    bool isAvailable() const { return m_database.isOpen(); }

    DocumentStore& documents() {
        loadSampleWhenDue();
        return m_documents;
    }
    AccountService& accounts() { return m_accounts; }
    FileStore& files() {
        loadSampleWhenDue();
        return m_files;
    }
    Analytics& analytics() { return m_analytics; }
    CrashReporter& crashReports() { return m_crashReports; }
    // The notification centre and the push-messaging client.
    PushService& push() { return m_push; }
    MessagingClient& messaging() { return m_messaging; }
    // The social-login providers behind the Facebook login and Sign in with Apple.
    social::SocialLogin& socialLogin() { return *m_socialLogin; }
    // Issues sign-in credentials, for the social sign-in sheet.
    IdentityProvider& identityProvider() { return m_identity; }
    // The deployment's rules (locked when the configuration gave none).
    const AccessRules& rules() const { return *m_rules; }
    // The database without rules, as the maker's own tools reach it (seeding, tests, benchmarks).
    DocumentFile& console() {
        loadSampleWhenDue();
        return m_documentFile;
    }

private:
    // The configuration's sample data goes into a store holding no document on the first use of the
    // documents or the files, not when the services start: the launch's first frame does not wait for it.
    void loadSampleWhenDue() {
        if (m_sampleDue)
            loadSample();
    }
    void loadSample();

    ServiceConfiguration m_configuration;
    QString m_folder;
    ServiceDatabase m_database;
    DocumentFile m_documentFile;
    IdentityProvider m_identity;
    AccountService m_accounts;
    ServiceLimits m_limits;
    std::shared_ptr<const AccessRules> m_rules;
    DocumentStore m_documents;
    FileStore m_files;
    Analytics m_analytics;
    CrashReporter m_crashReports;
    PushService m_push;
    MessagingClient m_messaging;
    std::unique_ptr<social::SocialLogin> m_socialLogin;
    bool m_sampleDue = false;
};

} // namespace platform::cloud
