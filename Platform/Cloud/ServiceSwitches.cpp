#include "Platform/Cloud/ServiceSwitches.h"

#include <utility>

namespace platform::cloud {

void ServiceSwitches::failNextCall(std::optional<CloudError> error) {
    m_failNext = error ? std::move(error) : CloudError::internal();
}

std::optional<CloudError> ServiceSwitches::takeFailNext() {
    return std::exchange(m_failNext, std::nullopt);
}

std::optional<CloudError> ServiceSwitches::takeFailure() {
    if (auto error = takeFailNext())
        return error;
    if (m_offline)
        return CloudError::unavailable();
    return std::nullopt;
}

} // namespace platform::cloud
