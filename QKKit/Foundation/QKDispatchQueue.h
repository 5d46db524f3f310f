#pragma once

#include <functional>

// The kit's way of changing threads. An empty block does nothing.
class QKDispatchQueue {
public:
    // The quality-of-service classes of the global queues.
    enum class QoSClass { userInteractive, userInitiated, defaultClass, utility, background, unspecified };

    // Later on the main queue, also when already on the main thread.
    static void qk_mainAsync(std::function<void()> blockCode);
    // At once when called on the main thread, else later on the main queue.
    static void qk_mainAsyncSafe(std::function<void()> blockCode);
    // On the shared background pool.
    static void qk_globalAsyncSafe(QoSClass priority, std::function<void()> blockCode);
};
