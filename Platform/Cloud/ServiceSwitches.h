#pragma once

#include "Platform/Cloud/CloudError.h"

#include <optional>

namespace platform::cloud {

// The test switches every stand-in service has, so that the app's failure paths can run: the service can
// be offline, or the next call can fail.
class ServiceSwitches {
public:
    void setOffline(bool offline) { m_offline = offline; }
    bool isOffline() const { return m_offline; }
    // The next call answers this error (by default an internal error); later calls work again.
    void failNextCall(std::optional<CloudError> error = std::nullopt);

    // The pending fail-next error, used up by this call.
    std::optional<CloudError> takeFailNext();
    // The error the current call must answer: the fail-next error, else "unavailable" when offline.
    std::optional<CloudError> takeFailure();

private:
    bool m_offline = false;
    std::optional<CloudError> m_failNext;
};

} // namespace platform::cloud
