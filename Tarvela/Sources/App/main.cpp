#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/Foundation/Log.h"
#include "QKKit/Foundation/QKFileManager.h"

#include <QApplication>

// The launch steps that exist so far, in the order of the launch sequence; the window comes later.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvela");
    QApplication::setOrganizationName("Tarvela");

    platform::log(QKFileManager::homeDirectory());

    const qint64 session = QRVConfigurationManager::sessionCounting() + 1;
    QRVConfigurationManager::setSessionCounting(session);
    platform::log(QString("Session %1").arg(session));

    auto& databases = QRVDatabaseManager::shared();
    databases.prepareDatabaseDirectories();
    databases.setUpDatabases();

    const std::pair<const char*, const std::unique_ptr<platform::store::Database>*> handles[] = {
        {"QRVQuestion600", &databases._realmQuestion600},
        {"QRVExam600", &databases._realmExam600},
        {"QRVUserHistory600", &databases._realmLicensePracticeHistory600},
        {"QRVSign", &databases.realmSign},
        {"QRVQuestionSignReference", &databases.realmQuestionSign},
        {"QRVTip", &databases.realmTip},
        {"QRVTipTheory", &databases.realmTipTheory},
        {"QRVLaw", &databases.realmLaw},
        {"QRVAdministrativeDivision", &databases.realmAdminDivision},
    };
    int open = 0;
    for (const auto& [name, handle] : handles) {
        if (*handle)
            ++open;
        else
            platform::log(QString("Database %1 is not open").arg(name));
    }
    platform::log(QString("Databases open: %1 of %2").arg(open).arg(std::size(handles)));
    return 0;
}
