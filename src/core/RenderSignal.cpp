/*
 * Shares one change counter under a mutex. SignalRender bumps it and wakes every waiter.
 * WaitForRender sleeps until the counter differs from the value read before checking for work, so
 * a change made in between is never missed.
 */
#include "core/RenderSignal.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::condition_variable& Changed() {
    static std::condition_variable cv;
    return cv;
}
uint64_t g_generation = 0;

}  // namespace

void SignalRender() {
    {
        std::lock_guard<std::mutex> lock(Mutex());
        ++g_generation;
    }
    Changed().notify_all();
}

uint64_t RenderGeneration() {
    std::lock_guard<std::mutex> lock(Mutex());
    return g_generation;
}

void WaitForRender(uint64_t seen, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(Mutex());
    auto changed = [seen] { return g_generation != seen; };
    if (timeoutMs == 0xFFFFFFFFu) Changed().wait(lock, changed);
    else Changed().wait_for(lock, std::chrono::milliseconds(timeoutMs), changed);
}
