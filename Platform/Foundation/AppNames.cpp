/*
 * Keeps one process-wide AppNames in a function-local static. set replaces it whole, and current
 * hands out a reference to it, so that reference shows any later set.
 */
#include "Platform/Foundation/AppNames.h"

namespace platform {

namespace {
AppNames& given() {
    static AppNames names;
    return names;
}
} // namespace

const AppNames& AppNames::current() {
    return given();
}

void AppNames::set(AppNames names) {
    given() = std::move(names);
}

QString AppNames::environment(const QString& variable) {
    // An empty variable name answers empty without reading the environment.
    return variable.isEmpty() ? QString() : qEnvironmentVariable(variable.toLocal8Bit().constData());
}

} // namespace platform
