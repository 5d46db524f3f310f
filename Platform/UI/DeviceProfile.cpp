/*
 * Holds a fixed table of device profiles and picks one by the app's device variable; the first
 * entry is the standard, so the table's order matters.
 */
#include "Platform/UI/DeviceProfile.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Log.h"

namespace platform::ui {

DeviceProfile DeviceProfile::standard() {
    return all().first();
}

QList<DeviceProfile> DeviceProfile::all() {
    using I = Idiom;
    // Built anew on each call; named returns the first match, so a duplicate identifier further
    // down is never chosen.
    return {
        {"iphone-14", "iPhone", {390, 844}, 3, QMarginsF(0, 47, 0, 34), I::Phone},
        {"iphone-se", "iPhone", {375, 667}, 2, QMarginsF(0, 20, 0, 0), I::Phone},
        {"iphone-8-plus", "iPhone", {414, 736}, 3, QMarginsF(0, 20, 0, 0), I::Phone},
        {"iphone-x", "iPhone", {375, 812}, 3, QMarginsF(0, 44, 0, 34), I::Phone},
        {"iphone-11", "iPhone", {414, 896}, 2, QMarginsF(0, 48, 0, 34), I::Phone},
        {"iphone-11-pro-max", "iPhone", {414, 896}, 3, QMarginsF(0, 44, 0, 34), I::Phone},
        {"ipad", "iPad", {810, 1080}, 2, QMarginsF(0, 20, 0, 0), I::Pad},
    };
}

std::optional<DeviceProfile> DeviceProfile::named(const QString& identifier) {
    // Case-insensitive, so "IPHONE-SE" picks the second profile.
    for (const DeviceProfile& p : all())
        if (p.identifier.compare(identifier, Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}

DeviceProfile DeviceProfile::current() {
    const QString variable = AppNames::current().deviceVariable;
    const QString wanted = AppNames::environment(variable);
    // An unset or empty variable falls back silently; only a non-empty unknown value is logged
    // below.
    if (wanted.isEmpty())
        return standard();
    if (auto p = named(wanted))
        return *p;
    platform::log(
        QStringLiteral("%1: unknown device \"%2\", using %3").arg(variable, wanted, standard().identifier));
    return standard();
}

} // namespace platform::ui
