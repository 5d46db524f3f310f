#pragma once

#include <QString>

namespace platform::ads {

// One mediation adapter's state after the ads service has started.
struct AdapterStatus {
    enum class State { NotReady, Ready };

    QString name;
    State state = State::NotReady;
    QString description;
};

} // namespace platform::ads
