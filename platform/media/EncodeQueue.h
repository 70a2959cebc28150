#pragma once
// The bounded hand-over between a recorder's producers (the thread committing
// frames, the one committing sound: both the main thread in the app) and its
// encoding thread. Pictures travel in a fixed pool of reusable buffers; sound
// is bounded by the samples queued. A producer waits for room at most as long
// as it asks (forever: back-pressure).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace bc {

// A picture already in the recording's size and format (I420, see YuvConversion.h).
struct FrameBuffer {
    std::vector<std::uint8_t> i420;
    std::int64_t timestampNs = 0;
};

struct AudioBlock {
    std::vector<float> samples;  // interleaved
    int frames = 0;
    int channels = 0;
    int sampleRate = 0;
    std::int64_t timestampNs = 0;
};

// One queued item: a picture (frame != nullptr) or a block of sound.
struct EncodeItem {
    FrameBuffer* frame = nullptr;
    AudioBlock audio;
};

class EncodeQueue {
  public:
    using Wait = std::optional<std::chrono::nanoseconds>;  // nullopt: as long as it takes
    static constexpr Wait kForever = std::nullopt;

    EncodeQueue(int frameBuffers, std::int64_t maxQueuedAudioFrames);

    // Producer: a free picture buffer, or nullptr when none came free within
    // `maxWait` or the queue is closed. Hand it back with push() or giveBack().
    FrameBuffer* acquire(Wait maxWait);
    // False (and the buffer is taken back) when the queue closed meanwhile.
    bool push(FrameBuffer* frame);
    void giveBack(FrameBuffer* frame);
    // Producer: false when the queue is closed, or (real time) still full of
    // sound after `maxWait`. A block larger than the whole bound is let through
    // once the queue holds no sound, so no size ever waits forever.
    bool push(AudioBlock block, Wait maxWait);

    // Consumer: the oldest item, waiting for one; nullopt once the queue is
    // closed and empty, or cancelled. Release each picture after use.
    std::optional<EncodeItem> pop();
    void release(FrameBuffer* frame);

    // No more input: what is queued is still popped. Wakes every waiter.
    void close();
    // No more input and nothing more popped: producers and consumer return at once.
    void cancel();
    bool closed() const;

  private:
    void putBack(FrameBuffer* frame);

    mutable std::mutex mutex_;
    std::condition_variable roomFreed_;
    std::condition_variable itemAdded_;
    std::vector<std::unique_ptr<FrameBuffer>> pool_;
    std::vector<FrameBuffer*> free_;
    std::deque<EncodeItem> items_;
    std::int64_t maxAudioFrames_;
    std::int64_t queuedAudioFrames_ = 0;
    bool closed_ = false;
    bool cancelled_ = false;
};

}  // namespace bc
