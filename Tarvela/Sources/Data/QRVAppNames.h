#pragma once

#include "Platform/Foundation/AppNames.h"

#include <QString>

// The names the app gives the platform layer at start. The store salt stays what earlier versions used, or
// the learner's history and the shipped content no longer open. Header only, so that the content builder,
// the tests and the benchmarks give the same names without linking the app.
class QRVAppNames {
public:
    static platform::AppNames names() {
        platform::AppNames names;
        names.windowTitle = QStringLiteral("Tarvela");
        names.homeVariable = QStringLiteral("TARVELA_HOME");
        names.bundleVariable = QStringLiteral("TARVELA_BUNDLE");
        names.deviceVariable = QStringLiteral("TARVELA_DEVICE");
        names.homeFolderName = QStringLiteral(".tarvela");
        names.preferencesFileName = QStringLiteral("com.tarvela.app.json");
        names.storeKeySalt = QByteArrayLiteral("tarvela.store.v1");
        return names;
    }

    static void install() { platform::AppNames::set(names()); }
};
