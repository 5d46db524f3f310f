/*
 * Reads the administrator identifiers from the bundled configuration once per process, falling
 * back to the built-in list when the file, key or entries are unusable.
 */
#include "Managers/QRVAdminUserIDs.h"

#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "ServiceRules/QRVServiceRules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kConfigurationKey = QStringLiteral("adminUserIDs");
}

const QStringList& QRVAdminUserIDs::list() {
    static const QStringList ids = read(platform::folders::bundleResource("AppConfiguration", "json"));
    return ids;
}

QStringList QRVAdminUserIDs::builtIn() {
    return QRVServiceRules::defaultAdministratorIDs();
}

QStringList QRVAdminUserIDs::read(const QString& configurationPath) {
    QFile file(configurationPath);
    if (configurationPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return builtIn();
    // A file that is not a JSON object, or that lacks the key, gives an undefined value and falls
    // back without a log.
    const QJsonValue value = QJsonDocument::fromJson(file.readAll()).object().value(kConfigurationKey);
    if (value.isUndefined())
        return builtIn();
    QStringList ids;
    // One non-text or empty entry discards the whole list, so ["a", 3] gives the built-in one. A
    // value that is not an array reads as empty and falls back the same way, logged.
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isString() || entry.toString().isEmpty()) {
            ids.clear();
            break;
        }
        ids.append(entry.toString());
    }
    if (ids.isEmpty()) {
        // An empty or broken list would silently leave the app without administrators.
        platform::log("QRVAdminUserIDs: adminUserIDs of the configuration is not a list of texts; using the "
                      "built-in administrators");
        return builtIn();
    }
    return ids;
}
