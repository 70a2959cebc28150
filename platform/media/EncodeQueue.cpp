/*
 * Passes pictures and sound through one queue in arrival order, under a single mutex. A picture
 * buffer circulates from acquire() through push() and pop() to release(), while sound blocks are
 * moved in and out. Producers wait on roomFreed_ and the consumer on itemAdded_; each change is
 * made under the lock and notified after it is dropped.
 */
#include "platform/media/EncodeQueue.h"

#include <cassert>

namespace bc {

namespace {

// Waits on `cv` until `ready` holds, at most `maxWait` (forever when nullopt).
template <class Pred>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
             EncodeQueue::Wait maxWait, Pred ready) {
    if (!maxWait) {
        cv.wait(lock, ready);
        return true;
    }
    // Returns the predicate's value at the timeout, so a zero wait is a simple poll.
    return cv.wait_for(lock, *maxWait, ready);
}

}  // namespace

EncodeQueue::EncodeQueue(int frameBuffers, std::int64_t maxQueuedAudioFrames)
    : maxAudioFrames_(maxQueuedAudioFrames) {
    assert(frameBuffers > 0 && "EncodeQueue needs at least one picture buffer");
    for (int i = 0; i < frameBuffers; ++i) {
        // pool_ owns the buffers for the queue's lifetime; free_ and the items hold only borrowed
        // pointers.
        pool_.push_back(std::make_unique<FrameBuffer>());
        free_.push_back(pool_.back().get());
    }
}

FrameBuffer* EncodeQueue::acquire(Wait maxWait) {
    std::unique_lock lock(mutex_);
    bool ready = waitFor(roomFreed_, lock, maxWait, [&] { return closed_ || !free_.empty(); });
    // Closing also satisfies the wait, so closed_ is tested even when ready is true.
    if (!ready || closed_) return nullptr;
    FrameBuffer* frame = free_.back();
    free_.pop_back();
    return frame;
}

bool EncodeQueue::push(FrameBuffer* frame) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            free_.push_back(frame);
            return false;
        }
        items_.push_back(EncodeItem{frame, {}});
    }
    itemAdded_.notify_one();
    return true;
}

void EncodeQueue::giveBack(FrameBuffer* frame) {
    putBack(frame);
}

bool EncodeQueue::push(AudioBlock block, Wait maxWait) {
    {
        std::unique_lock lock(mutex_);
        auto frames = static_cast<std::int64_t>(block.frames);
        // With a bound of 1000 and 800 queued, a block of 300 waits; one of 2000 waits until no
        // sound is queued.
        bool ready = waitFor(roomFreed_, lock, maxWait, [&] {
            return closed_ || queuedAudioFrames_ == 0 ||
                   queuedAudioFrames_ + frames <= maxAudioFrames_;
        });
        if (!ready || closed_) return false;
        queuedAudioFrames_ += frames;
        items_.push_back(EncodeItem{nullptr, std::move(block)});
    }
    itemAdded_.notify_one();
    return true;
}

std::optional<EncodeItem> EncodeQueue::pop() {
    std::optional<EncodeItem> item;
    {
        std::unique_lock lock(mutex_);
        itemAdded_.wait(lock, [&] { return cancelled_ || closed_ || !items_.empty(); });
        // After close() the remaining items still come out, but cancelled_ ends popping at once.
        if (cancelled_ || items_.empty()) return std::nullopt;
        item = std::move(items_.front());
        items_.pop_front();
        // Sound frees its room here, a picture buffer only at release().
        if (!item->frame) queuedAudioFrames_ -= item->audio.frames;
    }
    roomFreed_.notify_all();
    return item;
}

void EncodeQueue::release(FrameBuffer* frame) {
    putBack(frame);
}

void EncodeQueue::putBack(FrameBuffer* frame) {
    {
        std::lock_guard lock(mutex_);
        free_.push_back(frame);
    }
    // Picture and sound producers share this condition, so waking just one could pick a thread
    // that still can't proceed.
    roomFreed_.notify_all();
}

void EncodeQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    roomFreed_.notify_all();
    itemAdded_.notify_all();
}

void EncodeQueue::cancel() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        cancelled_ = true;
        for (auto& item : items_) {
            // Only queued buffers are reclaimed here; one held by a producer or the consumer comes
            // back through its own call.
            if (item.frame) free_.push_back(item.frame);
        }
        items_.clear();
        queuedAudioFrames_ = 0;
    }
    roomFreed_.notify_all();
    itemAdded_.notify_all();
}

bool EncodeQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace bc
