#include "QKKit/Foundation/QKDispatchQueue.h"

#include "Platform/Foundation/MainQueue.h"

void QKDispatchQueue::qk_mainAsync(std::function<void()> blockCode) {
    platform::mainqueue::async(std::move(blockCode));
}

void QKDispatchQueue::qk_mainAsyncSafe(std::function<void()> blockCode) {
    platform::mainqueue::asyncSafe(std::move(blockCode));
}

void QKDispatchQueue::qk_globalAsyncSafe(QoSClass priority, std::function<void()> blockCode) {
    // Every class shares one pool here: the desktop has no per-class queues to choose from.
    platform::mainqueue::globalAsync(std::move(blockCode));
}
