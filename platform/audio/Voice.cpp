/*
 * Turns one clip into sound added to a mix buffer. The control calls only change the flags, the
 * position and the open stream; mixInto() then pulls samples from that stream and handles loop and
 * end. The stream stays open through a pause, so resume() has only flags to switch.
 */
#include "platform/audio/Voice.h"

#include <algorithm>

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

namespace bc {

Voice::Voice(std::string name) : name_(std::move(name)) {}

// stop() comes first so that the old clip's stream closes while the clip is still held.
void Voice::setClip(std::shared_ptr<const AudioClip> clip) {
    stop();
    clip_ = std::move(clip);
    if (clip_) toldNoClip_ = false;
}

void Voice::setVolume(float volume) {
    // NaN fails the comparison and so takes the 0 branch.
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

void Voice::play() {
    position_ = 0;
    paused_ = false;
    if (!clip_) {
        playing_ = false;
        if (!toldNoClip_) {
            logWarning("Voice '" + name_ + "': no clip to play, it stays silent");
            toldNoClip_ = true;
        }
        return;
    }
    stream_ = clip_->openStream();
    playing_ = static_cast<bool>(stream_);
}

void Voice::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    stream_.reset();
}

void Voice::pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void Voice::resume() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

double Voice::time() const {
    return static_cast<double>(position_) / static_cast<double>(kAudioSampleRate);
}

void Voice::mixInto(float* out, int frames, float gain) {
    int done = 0;
    while (done < frames) {
        const float* from = nullptr;
        // read() may give fewer frames than asked: a looping clip of 100 frames fills 256 as 100,
        // 100 and 56, leaving position_ at 56.
        const int take = stream_ ? stream_->read(&from, frames - done) : 0;
        if (take <= 0) {
            // An empty clip ends at once, looping or not: there is nothing to repeat.
            if (loop_ && position_ > 0) {
                // With the position back at 0, a stream that again gives nothing ends the voice
                // instead of looping here forever.
                position_ = 0;
                if (!(stream_ && stream_->rewind())) stream_ = clip_->openStream();
                if (stream_) continue;
            }
            stop();
            return;
        }
        // At zero gain the adding is skipped, but the frames are still consumed, so a silent voice
        // keeps its time.
        if (gain > 0.0f) {
            float* to = out + static_cast<std::ptrdiff_t>(done) * kAudioChannels;
            for (int i = 0; i < take * kAudioChannels; ++i) to[i] += from[i] * gain;
        }
        position_ += take;
        done += take;
    }
    // The last frame was heard: a clip that does not loop is over now, not a block later.
    if (!loop_ && stream_->atEnd()) stop();
}

}  // namespace bc
