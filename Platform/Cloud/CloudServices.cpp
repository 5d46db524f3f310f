/*
 * Wires every service client onto one folder: Services builds them in member order, each taking
 * references to ones declared before it, and the CloudServices accessors hand those members out.
 * The default instance lives in a function-local static that the first configure call fills and
 * resetShared empties. The configuration's seed file is loaded lazily, on the first call to
 * documents(), files() or console(), and never on construction.
 */
#include "Platform/Cloud/CloudServices.h"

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
#include "Platform/Cloud/SeedFile.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Social/SocialLogin.h"

#include <QDir>

namespace platform::cloud {

namespace {

std::unique_ptr<CloudServices>& defaultInstance() {
    // A function-local static, built on first use; shared() answers null until configure fills it.
    static std::unique_ptr<CloudServices> instance;
    return instance;
}

} // namespace

QString CloudServices::resolveFolder(const ServiceConfiguration& configuration) {
    if (!configuration.folder.isEmpty())
        return configuration.folder;
    return QDir(platform::folders::library()).filePath(QStringLiteral("CloudService"));
}

struct CloudServices::Services {
    // Members are initialised in declaration order, not the order of this list, so the
    // declarations below must keep each service after the ones it takes references to: m_accounts
    // after m_identity, m_files after m_limits and m_rules, m_documents after m_files, and
    // m_configuration first because every other member reads it.
    explicit Services(ServiceConfiguration configuration)
        : m_configuration(std::move(configuration)), m_folder(resolveFolder(m_configuration)),
          m_database(QDir(m_folder).filePath(QStringLiteral("cloud.sqlite"))),
          m_documentFile(m_database, m_configuration.maxDocumentBytes, m_configuration.indexes),
          m_identity(m_database),
          m_accounts(m_database, m_identity, m_configuration,
                     QDir(m_folder).filePath(QStringLiteral("session.json"))),
          m_limits(m_configuration),
          m_rules(m_configuration.rules ? m_configuration.rules : std::make_shared<const AccessRules>()),
          m_files(QDir(m_folder).filePath(QStringLiteral("Files")), m_database, m_configuration, m_limits,
                  *m_rules, m_accounts),
          m_documents(m_documentFile, m_database, m_limits, *m_rules, m_accounts, m_files),
          m_analytics(QDir(m_folder).filePath(QStringLiteral("analytics.jsonl"))),
          m_crashReports(QDir(m_folder).filePath(QStringLiteral("crashreports.jsonl"))),
          m_push(QDir(m_folder).filePath(QStringLiteral("push.json"))),
          m_messaging(QDir(m_folder).filePath(QStringLiteral("messaging.json"))),
          m_socialLogin(std::make_unique<social::SocialLogin>(
              m_identity, QDir(m_folder).filePath(QStringLiteral("test-accounts.json")))),
          m_sampleDue(!m_configuration.seedFile.isEmpty()) {
        // Every document write records which stored files the document names, for the file store's sweep.
        m_documentFile.setStoredHook(
            [this](const QString& collection, const QString& id, const Fields* fields, qint64 change) {
                // The lambda captures this, so the hook is only valid while Services lives;
                // m_files is declared after m_documentFile but is fully built by the time the
                // constructor body installs the hook.
                return m_files.recordNamedFiles(collection, id, fields, change);
            });
    }

    // The configuration's sample data goes into a store holding no document on the first use of the
    // documents or the files, not when the services start: the launch's first frame does not wait for it.
    void loadSampleWhenDue() {
        if (!m_sampleDue)
            return;
        // Cleared before the load runs, so a load that fails is logged once and not tried again on
        // later calls.
        m_sampleDue = false;
        if (auto error = SeedFile::loadIntoEmptyStore(m_configuration.seedFile, m_documentFile, m_files))
            platform::log(error->localizedDescription());
    }

    ServiceConfiguration m_configuration;
    QString m_folder;
    ServiceDatabase m_database;
    DocumentFile m_documentFile;
    IdentityProvider m_identity;
    AccountService m_accounts;
    ServiceLimits m_limits;
    // When the configuration gives no rules, a default-constructed AccessRules is shared here; the
    // file and document stores hold references to it, and being declared before them it is
    // destroyed after them.
    std::shared_ptr<const AccessRules> m_rules;
    FileStore m_files;
    DocumentStore m_documents;
    Analytics m_analytics;
    CrashReporter m_crashReports;
    PushService m_push;
    MessagingClient m_messaging;
    std::unique_ptr<social::SocialLogin> m_socialLogin;
    bool m_sampleDue = false;
};

CloudServices::CloudServices(ServiceConfiguration configuration)
    : m(std::make_unique<Services>(std::move(configuration))) {}

CloudServices::~CloudServices() = default;

const QString& CloudServices::folder() const { return m->m_folder; }
const ServiceConfiguration& CloudServices::configuration() const { return m->m_configuration; }
// Availability is only whether the database file opened; no other client affects it.
bool CloudServices::isAvailable() const { return m->m_database.isOpen(); }
DocumentStore& CloudServices::documents() {
    m->loadSampleWhenDue();
    return m->m_documents;
}
AccountService& CloudServices::accounts() { return m->m_accounts; }
FileStore& CloudServices::files() {
    m->loadSampleWhenDue();
    return m->m_files;
}
Analytics& CloudServices::analytics() { return m->m_analytics; }
CrashReporter& CloudServices::crashReports() { return m->m_crashReports; }
PushService& CloudServices::push() { return m->m_push; }
MessagingClient& CloudServices::messaging() { return m->m_messaging; }
social::SocialLogin& CloudServices::socialLogin() { return *m->m_socialLogin; }
IdentityProvider& CloudServices::identityProvider() { return m->m_identity; }
const AccessRules& CloudServices::rules() const { return *m->m_rules; }
DocumentFile& CloudServices::console() {
    m->loadSampleWhenDue();
    return m->m_documentFile;
}

CloudServices& CloudServices::configure(ServiceConfiguration configuration) {
    auto& instance = defaultInstance();
    // Only the first call builds the instance and starts crash reporting; the configuration passed
    // to any later call is ignored.
    if (!instance) {
        instance = std::make_unique<CloudServices>(std::move(configuration));
        // The crash-report client starts with the configuration, as the hosted one does.
        instance->crashReports().start();
    }
    return *instance;
}

CloudServices* CloudServices::shared() {
    return defaultInstance().get();
}

void CloudServices::resetShared() {
    // Destroys the instance, so references or pointers kept from configure() or shared() dangle
    // afterwards.
    defaultInstance().reset();
}

} // namespace platform::cloud
