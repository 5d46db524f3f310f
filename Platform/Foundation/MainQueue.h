#pragma once

#include <functional>

namespace platform::mainqueue {

// Runs the work later on the main thread's event loop, also when called on the main thread.
void async(std::function<void()> work);
// Runs the work at once when called on the main thread, else later on it.
void asyncSafe(std::function<void()> work);
// Runs the work on the shared background pool.
void globalAsync(std::function<void()> work);
bool isMainThread();

} // namespace platform::mainqueue
