#pragma once
// Lays blocks of sound end to end on a recording's timeline. A sample counter
// says where the next sample goes; each block also carries the time its first
// sample was heard. While the two agree within the tolerance the block simply
// follows the last one (timestamps jitter, samples do not). When the block
// starts later, the gap is filled with silence; when it starts earlier, the
// samples that overlap what is already written are dropped.

#include <cstdint>

namespace bc {

class AudioTimeline {
  public:
    explicit AudioTimeline(std::int64_t toleranceFrames) : tolerance_(toleranceFrames) {}

    struct Placement {
        std::int64_t silenceBefore = 0;  // frames of silence to write before the block
        std::int64_t skipFrames = 0;     // frames to drop from the block's front
    };

    // A block of `frames` frames whose first one belongs at `startFrame`
    // (frames since the timeline's zero; may be negative).
    Placement place(std::int64_t startFrame, std::int64_t frames);
    // Frames written so far (sound and silence): where the next block goes.
    std::int64_t position() const { return position_; }
    // Silence that brings the timeline up to `endFrame` (0 when already there).
    std::int64_t fillTo(std::int64_t endFrame);

  private:
    std::int64_t tolerance_;
    std::int64_t position_ = 0;
};

}  // namespace bc
