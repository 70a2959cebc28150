/*
 * Keeps the waiting sound as a window in a fixed array: head_ is the oldest frame, count_ the
 * length, and the write position is derived from both. Positions count frames and are multiplied
 * by channels_ when data_ is indexed. The methods lock mutex_ before touching this state and do
 * not call one another, since the mutex is not recursive.
 */
#include "hosts/desktop/AudioRingBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace bc {

// At least one frame and one channel, so the modulo by capacity_ cannot divide by zero.
AudioRingBuffer::AudioRingBuffer(int capacityFrames, int channels)
    : capacity_(std::max(1, capacityFrames)), channels_(std::max(1, channels)) {
    data_.resize(static_cast<std::size_t>(capacity_) * static_cast<std::size_t>(channels_));
}

void AudioRingBuffer::write(const float* interleaved, int frames) {
    if (frames <= 0 || interleaved == nullptr) return;
    std::lock_guard lock(mutex_);
    // More than fits: only the newest `capacity_` frames can survive.
    if (frames > capacity_) {
        dropped_ += frames - capacity_;
        interleaved += static_cast<std::size_t>(frames - capacity_) * channels_;
        frames = capacity_;
    }
    // With capacity 8, 6 frames waiting and 4 arriving, overflow is 2: head_ skips two old frames,
    // count_ falls to 4 and then rises to 8.
    const int overflow = count_ + frames - capacity_;
    if (overflow > 0) {
        head_ = (head_ + overflow) % capacity_;
        count_ -= overflow;
        dropped_ += overflow;
    }
    int tail = (head_ + count_) % capacity_;
    int left = frames;
    while (left > 0) {
        // A run stops at the end of the array, so wrapped data takes a second pass.
        const int run = std::min(left, capacity_ - tail);
        std::memcpy(&data_[static_cast<std::size_t>(tail) * channels_], interleaved,
                    sizeof(float) * static_cast<std::size_t>(run) * channels_);
        interleaved += static_cast<std::size_t>(run) * channels_;
        tail = (tail + run) % capacity_;
        left -= run;
    }
    count_ += frames;
    assert(count_ <= capacity_ && "ring buffer holds more than its capacity");
}

int AudioRingBuffer::read(float* out, int frames) {
    if (frames <= 0 || out == nullptr) return 0;
    std::lock_guard lock(mutex_);
    const int real = std::min(frames, count_);
    int left = real;
    while (left > 0) {
        const int run = std::min(left, capacity_ - head_);
        std::memcpy(out, &data_[static_cast<std::size_t>(head_) * channels_],
                    sizeof(float) * static_cast<std::size_t>(run) * channels_);
        out += static_cast<std::size_t>(run) * channels_;
        head_ = (head_ + run) % capacity_;
        left -= run;
    }
    count_ -= real;
    if (real < frames) {
        std::fill(out, out + static_cast<std::size_t>(frames - real) * channels_, 0.0f);
        underrun_ += frames - real;
    }
    return real;
}

void AudioRingBuffer::keepNewest(int frames) {
    std::lock_guard lock(mutex_);
    // A negative limit counts as 0 and empties the buffer.
    const int excess = count_ - std::max(0, frames);
    if (excess <= 0) return;
    head_ = (head_ + excess) % capacity_;
    count_ -= excess;
    dropped_ += excess;
}

// Frames discarded here are not added to dropped_, and both totals are kept.
void AudioRingBuffer::clear() {
    std::lock_guard lock(mutex_);
    head_ = 0;
    count_ = 0;
}

int AudioRingBuffer::size() const {
    std::lock_guard lock(mutex_);
    return count_;
}

std::int64_t AudioRingBuffer::droppedFrames() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::int64_t AudioRingBuffer::underrunFrames() const {
    std::lock_guard lock(mutex_);
    return underrun_;
}

}  // namespace bc
