#pragma once

#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"

#include <QByteArray>

#include <optional>

// The sample content built beside the test programs, opened in the test's own home folder.
class SampleContent {
public:
    SampleContent() : m_previousBundle(qgetenv("TARVELA_BUNDLE")) {
        qunsetenv("TARVELA_BUNDLE");
        QRVDatabaseManager& manager = QRVDatabaseManager::shared();
        manager.resetForTesting();
        manager.prepareDatabaseDirectories();
        manager.setUpDatabases();
    }
    ~SampleContent() {
        QRVDatabaseManager::shared().resetForTesting();
        if (!m_previousBundle.isEmpty())
            qputenv("TARVELA_BUNDLE", m_previousBundle);
    }
    SampleContent(const SampleContent&) = delete;
    SampleContent& operator=(const SampleContent&) = delete;

    // Stores the licence being learned as the licence picker does (absent removes it).
    static void storeLicense(std::optional<QRVLicenseType> license) {
        QRVDatabaseManager::shared().setConfiguration(
            QRVConfiguration(license ? QVariant(license->rawValue()) : QVariant(),
                             QRVConfiguration::ConfigurationType::licenseIsLearning, true));
    }

private:
    QByteArray m_previousBundle;
};
