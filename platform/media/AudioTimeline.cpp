/*
 * Compares each block's start with a running frame count, then advances the count by what will be
 * written.
 */
#include "platform/media/AudioTimeline.h"

#include <algorithm>

namespace bc {

AudioTimeline::Placement AudioTimeline::place(std::int64_t startFrame, std::int64_t frames) {
    Placement p;
    if (startFrame > position_ + tolerance_) {
        p.silenceBefore = startFrame - position_;
    } else if (startFrame < position_ - tolerance_) {
        // Capped at the block's length: at position 1000, 100 frames starting at 500 are all
        // skipped.
        p.skipFrames = std::min(frames, position_ - startFrame);
    }
    position_ += p.silenceBefore + frames - p.skipFrames;
    return p;
}

std::int64_t AudioTimeline::fillTo(std::int64_t endFrame) {
    std::int64_t silence = std::max<std::int64_t>(0, endFrame - position_);
    position_ += silence;
    return silence;
}

}  // namespace bc
