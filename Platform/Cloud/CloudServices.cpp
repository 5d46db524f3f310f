#include "Platform/Cloud/CloudServices.h"

#include "Platform/Cloud/SeedFile.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Social/SocialLogin.h"

#include <QDir>

namespace platform::cloud {

namespace {

std::unique_ptr<CloudServices>& defaultInstance() {
    static std::unique_ptr<CloudServices> instance;
    return instance;
}

} // namespace

QString CloudServices::resolveFolder(const ServiceConfiguration& configuration) {
    if (!configuration.folder.isEmpty())
        return configuration.folder;
    return QDir(platform::folders::library()).filePath(QStringLiteral("CloudService"));
}

CloudServices::CloudServices(ServiceConfiguration configuration)
    : m_configuration(std::move(configuration)), m_folder(resolveFolder(m_configuration)),
      m_database(QDir(m_folder).filePath(QStringLiteral("cloud.sqlite"))),
      m_documentFile(m_database, m_configuration.maxDocumentBytes), m_identity(m_database),
      m_accounts(m_database, m_identity, m_configuration,
                 QDir(m_folder).filePath(QStringLiteral("session.json"))),
      m_limits(m_configuration),
      m_rules(m_configuration.rules ? m_configuration.rules : std::make_shared<const AccessRules>()),
      m_documents(m_documentFile, m_limits, *m_rules, m_accounts),
      m_files(QDir(m_folder).filePath(QStringLiteral("Files")), m_limits, *m_rules, m_accounts),
      m_analytics(QDir(m_folder).filePath(QStringLiteral("analytics.jsonl"))),
      m_crashReports(QDir(m_folder).filePath(QStringLiteral("crashreports.jsonl"))),
      m_push(QDir(m_folder).filePath(QStringLiteral("push.json"))),
      m_messaging(QDir(m_folder).filePath(QStringLiteral("messaging.json"))),
      m_socialLogin(std::make_unique<social::SocialLogin>(
          m_identity, QDir(m_folder).filePath(QStringLiteral("test-accounts.json")))),
      m_sampleDue(!m_configuration.seedFile.isEmpty()) {}

void CloudServices::loadSample() {
    m_sampleDue = false;
    if (auto error = SeedFile::loadIntoEmptyStore(m_configuration.seedFile, m_documentFile, m_files.root()))
        platform::log(error->localizedDescription());
}

CloudServices::~CloudServices() = default;

CloudServices& CloudServices::configure(ServiceConfiguration configuration) {
    auto& instance = defaultInstance();
    if (!instance) {
        instance = std::make_unique<CloudServices>(std::move(configuration));
        // The crash-report client starts with the configuration, as the hosted one does.
        instance->m_crashReports.start();
    }
    return *instance;
}

CloudServices* CloudServices::shared() {
    return defaultInstance().get();
}

void CloudServices::resetShared() {
    defaultInstance().reset();
}

} // namespace platform::cloud
