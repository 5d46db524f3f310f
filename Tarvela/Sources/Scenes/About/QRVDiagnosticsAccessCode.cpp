/*
 * Reads the diagnostics code from the bundled configuration JSON once per process. value() keeps
 * the result in a function-local static, whether a code was found or not, so a missing code is not
 * looked up again. read() does the parsing and takes any path.
 */
#include "Scenes/About/QRVDiagnosticsAccessCode.h"

#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kConfigurationKey = QStringLiteral("diagnosticsAccessCode");
}

const std::optional<QString>& QRVDiagnosticsAccessCode::value() {
    static const std::optional<QString> code =
        read(platform::folders::bundleResource(QStringLiteral("AppConfiguration"), QStringLiteral("json")));
    return code;
}

std::optional<QString> QRVDiagnosticsAccessCode::read(const QString& configurationPath) {
    QFile file(configurationPath);
    // An empty path or a file that cannot be opened gives none, and nothing is logged.
    if (configurationPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Malformed JSON gives an empty object, so the lookup returns an undefined value and the check
    // below treats it like a missing key.
    const QJsonValue code = QJsonDocument::fromJson(file.readAll()).object().value(kConfigurationKey);
    if (!code.isString() || code.toString().isEmpty()) {
        // The value itself is never logged: it is a code.
        platform::log(QStringLiteral("QRVDiagnosticsAccessCode: no usable diagnosticsAccessCode in the "
                                     "configuration; the diagnostics stay closed"));
        return std::nullopt;
    }
    return code.toString();
}
