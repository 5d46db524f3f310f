#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The names under which the platform layer meets the world outside the program. The application gives them
// once at start, before any folder, setting, window or store is used, so that the platform names no app.
struct AppNames {
    QString windowTitle;
    // Environment variables that point the home folder, the read-only bundle and the device profile elsewhere
    // (tests, tools); an unset or empty variable leaves the default.
    QString homeVariable;
    QString bundleVariable;
    QString deviceVariable;
    // The home under the user's own folder, when the platform has no application-data folder.
    QString homeFolderName;
    // The settings store's file under Library/Preferences.
    QString preferencesFileName;
    // Mixed into every store's key derivation: a file made under another salt does not open.
    QByteArray storeKeySalt;

    static const AppNames& current();
    static void set(AppNames names);
    // The value of one of the variables above; empty when it is unset or the app named none.
    static QString environment(const QString& variable);
};

} // namespace platform
