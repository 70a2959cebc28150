/*
 * Collects functions under a mutex and runs them in batches outside it.
 */
#include "platform/core/MainThreadQueue.h"

namespace bc {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

std::size_t MainThreadQueue::drain(const std::function<void(const std::function<void()>&)>& run) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        // Swapping empties pending_ and frees the lock before anything runs, so a running function
        // can post without deadlock; its function waits in pending_.
        running_.swap(pending_);
    }
    for (auto& fn : running_) run(fn);
    std::size_t n = running_.size();
    running_.clear();
    return n;
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace bc
