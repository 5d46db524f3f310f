/*
 * Reads a stored identifier from a JSON state file in the library folder, keeping it when it
 * parses as a UUID, else makes, stores and returns a new one.
 */
#include "Platform/UI/Device.h"

#include "Platform/Cloud/JsonStateFile.h"
#include "Platform/Foundation/Folders.h"

#include <QDir>
#include <QUuid>

namespace platform::ui {

QString Device::identifierForVendor() {
    const cloud::JsonStateFile file(
        QDir(platform::folders::library()).filePath(QStringLiteral("Device/vendor.json")));
    QJsonObject state = file.read();
    const QString stored = state.value(QStringLiteral("identifierForVendor")).toString();
    // Empty or malformed stored text parses as a null UUID, so it is replaced.
    if (!QUuid::fromString(stored).isNull())
        return stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    state.insert(QStringLiteral("identifierForVendor"), made);
    // An identifier that cannot be kept would change on every launch; better none.
    return file.write(state) ? made : QString();
}

} // namespace platform::ui
