#pragma once

#include "Managers/QKNotificationManager.h"

// The application's push-notification manager: the one QKNotificationManager of the process, which the
// launch registers and whose tokens the About screen and the administrators' menu show.
class QRVNotificationManager : public QKNotificationManager {
public:
    // Made on first use and alive until exit.
    static QRVNotificationManager& shared();
    // Ends the manager so that the next shared() starts afresh from the settings store, as a restart does
    // (tests).
    static void resetShared();

private:
    QRVNotificationManager() = default;
};
