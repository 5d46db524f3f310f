#pragma once

#include <QList>

namespace platform::ui {

// Haptic impacts. A desktop has nothing to feel, so impacts are recorded (for tests), not played.
class Haptics {
public:
    enum class Impact { Light, Medium, Heavy };

    static void impact(Impact impact);
    static QList<Impact> recordedImpacts();
    static void clearRecorded();
};

} // namespace platform::ui
