#pragma once
// Functions posted from any thread, run on the main thread by the frame loop
// (right after input, before the fixed steps). SDK callbacks, recorder
// completions and other off-thread results reach app code only through here.

#include <functional>
#include <mutex>
#include <vector>

namespace bc {

class MainThreadQueue {
  public:
    // Thread-safe. The function runs on a later (or the current) frame's drain.
    void post(std::function<void()> fn);
    // Main thread only: runs what was posted before the call, in posting order.
    // Functions posted while draining run on the next drain. Returns how many ran.
    // `run` wraps each call (the engine uses it to contain exceptions).
    std::size_t drain(const std::function<void(const std::function<void()>&)>& run);
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace bc
