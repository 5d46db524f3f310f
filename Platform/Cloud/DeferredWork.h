#pragma once

#include <functional>
#include <memory>

namespace platform::cloud {

// Posts a service's work to the main loop, so that its answer always comes after the call returned, as a
// hosted service's does. Work still queued when the owner is destroyed is dropped.
class DeferredWork {
public:
    DeferredWork() : m_alive(std::make_shared<char>()) {}
    DeferredWork(const DeferredWork&) = delete;
    DeferredWork& operator=(const DeferredWork&) = delete;

    void post(std::function<void()> work) const;

private:
    std::shared_ptr<char> m_alive;
};

} // namespace platform::cloud
