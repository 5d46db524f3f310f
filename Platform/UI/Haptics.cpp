/*
 * Keeps every impact in one process-wide list, which recordedImpacts copies out and clearRecorded
 * empties.
 */
#include "Platform/UI/Haptics.h"

namespace platform::ui {

namespace {
QList<Haptics::Impact>& recorded() {
    static QList<Haptics::Impact> impacts;
    return impacts;
}
} // namespace

void Haptics::impact(Impact impact) {
    recorded().append(impact);
}

QList<Haptics::Impact> Haptics::recordedImpacts() {
    return recorded();
}

void Haptics::clearRecorded() {
    recorded().clear();
}

} // namespace platform::ui
