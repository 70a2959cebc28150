#pragma once
// Sound on its way from the mixer (main thread) to the sound card (the audio
// device's own thread): interleaved frames behind one lock. It holds at most
// `capacityFrames`; a write beyond that drops the oldest frames, so the delay
// between mixing and hearing stays bounded whatever the frame rate does. A
// read that finds too few frames gives silence for the rest.

#include <cstdint>
#include <mutex>
#include <vector>

namespace bc {

class AudioRingBuffer {
  public:
    explicit AudioRingBuffer(int capacityFrames, int channels = 2);

    // Appends `frames` frames; beyond the capacity the oldest are dropped.
    void write(const float* interleaved, int frames);
    // Fills `frames` frames of `out` oldest first, silence where none is left.
    // Returns how many frames were real sound.
    int read(float* out, int frames);
    // Drops the oldest frames until at most `frames` are left.
    void keepNewest(int frames);
    void clear();

    int size() const;  // frames waiting
    int capacity() const { return capacity_; }
    int channels() const { return channels_; }
    std::int64_t droppedFrames() const;   // lost to the bound, in all
    std::int64_t underrunFrames() const;  // silence handed out, in all

  private:
    const int capacity_;
    const int channels_;
    mutable std::mutex mutex_;
    std::vector<float> data_;
    int head_ = 0;  // frame index of the oldest frame
    int count_ = 0;
    std::int64_t dropped_ = 0;
    std::int64_t underrun_ = 0;
};

}  // namespace bc
