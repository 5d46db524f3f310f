/*
 * Posted tasks hold a weak reference to m_alive; once the owner is destroyed it has expired and
 * the work is skipped.
 */
#include "Platform/Cloud/DeferredWork.h"

#include "Platform/Foundation/MainQueue.h"

namespace platform::cloud {

void DeferredWork::post(std::function<void()> work) const {
    platform::mainqueue::async([alive = std::weak_ptr<char>(m_alive), work = std::move(work)] {
        if (alive.lock())
            work();
    });
}

} // namespace platform::cloud
