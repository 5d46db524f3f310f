#pragma once

#include <functional>

namespace platform::mainqueue {

// Runs the work later on the main thread's event loop, also when called on the main thread.
void async(std::function<void()> work);
// Runs the work at once when called on the main thread, else later on it.
void asyncSafe(std::function<void()> work);
// Runs the work on the background pool: the program's own while one lives, else Qt's global pool.
void globalAsync(std::function<void()> work);
bool isMainThread();

// The program's background pool, made after its application and ended before it: its end drops the work not
// yet started and waits for the work that runs, so none outlives the application it answers to (Qt's global
// pool is joined only once the application is partly gone). One at a time, made and ended on the main thread.
class BackgroundPool {
public:
    BackgroundPool();
    ~BackgroundPool();
    BackgroundPool(const BackgroundPool&) = delete;
    BackgroundPool& operator=(const BackgroundPool&) = delete;
};

} // namespace platform::mainqueue
