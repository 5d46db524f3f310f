/*
 * Keeps one process-wide map from a storyboard name and identifier pair to a factory. A Storyboard
 * value holds only its name and looks in that map on each call.
 */
#include "Platform/UI/Storyboard.h"

#include "Platform/Foundation/Log.h"

#include <map>

namespace platform::ui {

namespace {
std::map<std::pair<QString, QString>, Storyboard::Factory>& registry() {
    // A function-local static is built on first use, so registering from other static initialisers
    // finds it ready.
    static std::map<std::pair<QString, QString>, Storyboard::Factory> factories;
    return factories;
}
} // namespace

Storyboard Storyboard::named(const QString& name) {
    return Storyboard(name);
}

void Storyboard::registerScreen(const QString& storyboard, const QString& identifier, Factory factory) {
    // Registering the same pair again replaces the earlier factory.
    registry()[{storyboard, identifier}] = std::move(factory);
}

bool Storyboard::contains(const QString& identifier) const {
    return registry().count({m_name, identifier}) > 0;
}

std::unique_ptr<ViewController> Storyboard::instantiateViewController(const QString& identifier) const {
    auto it = registry().find({m_name, identifier});
    // An empty factory is treated as a missing screen.
    if (it == registry().end() || !it->second) {
        platform::log(QStringLiteral("Storyboard %1 has no screen \"%2\"").arg(m_name, identifier));
        return nullptr;
    }
    return it->second();
}

} // namespace platform::ui
