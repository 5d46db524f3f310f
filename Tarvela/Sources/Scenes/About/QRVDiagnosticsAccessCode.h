#pragma once

#include <QString>

#include <optional>

// The code that opens the About screen's diagnostics alert: "diagnosticsAccessCode" of the shipped
// configuration (Bundle/AppConfiguration.json). Without a usable value no code opens it.
class QRVDiagnosticsAccessCode {
public:
    // Read once per process.
    static const std::optional<QString>& value();
    // The code a configuration file gives; none when the file, the key or its value is unusable.
    static std::optional<QString> read(const QString& configurationPath);
};
