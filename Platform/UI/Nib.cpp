/*
 * Keeps one process-wide map from nib name to factory. Registering a name again replaces its
 * factory, and instantiate calls the stored factory on each request.
 */
#include "Platform/UI/Nib.h"

#include "Platform/Foundation/Log.h"

#include <map>

namespace platform::ui {

namespace {
std::map<QString, Nib::Factory>& registry() {
    // A function-local static is built on first use, so registering from other static initialisers
    // does not depend on their order.
    static std::map<QString, Nib::Factory> factories;
    return factories;
}
} // namespace

void Nib::registerNib(const QString& name, Factory factory) {
    registry()[name] = std::move(factory);
}

bool Nib::exists(const QString& name) {
    return registry().count(name) > 0;
}

std::unique_ptr<QObject> Nib::instantiate(const QString& name) {
    auto it = registry().find(name);
    // A name registered with an empty factory is refused here as missing, though exists() reports
    // it.
    if (it == registry().end() || !it->second) {
        platform::log(QStringLiteral("No nib named \"%1\"").arg(name));
        return nullptr;
    }
    return it->second();
}

} // namespace platform::ui
