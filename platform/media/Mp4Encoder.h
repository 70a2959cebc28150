#pragma once
// The encoding end of a recording: H.264 (libx264, yuv420p, average bitrate,
// keyframes at fixed times) and AAC-LC sound in one MP4 whose index sits at the
// front. Used by one thread at a time; a failure sticks (every later call
// returns false) and error() says what went wrong first.
//
// Timing: the first picture or sound written sets the file's zero. Pictures
// keep their own timestamps (in 1/90000 s); sound follows a sample counter laid
// on the same timeline (AudioTimeline), so picture and sound stay in sync
// whatever the frame timing was.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/EncodeQueue.h"

namespace bc {

struct Mp4Format {
    int width = 0;   // even
    int height = 0;  // even
    double frameRate = 30;
    int sampleRate = 48000;
    int channels = 2;
    std::int64_t videoBitrate = 0;  // bits per second, an average
    double keyframeInterval = 3;    // seconds
};

struct Mp4EncoderOptions {
    std::string preset = "superfast";
    int threads = 2;
    int audioBitrate = 128000;
};

class Mp4Encoder {
  public:
    Mp4Encoder();
    ~Mp4Encoder();  // closes whatever is open; an unfinished file stays as it is
    Mp4Encoder(const Mp4Encoder&) = delete;
    Mp4Encoder& operator=(const Mp4Encoder&) = delete;

    // Opens both encoders and the file at `path` (replacing its contents).
    bool open(const std::string& path, const Mp4Format& format, const Mp4EncoderOptions& options);
    // A picture in the file's size as I420, read where it lies: it goes back
    // to `pool` once the encoder is done with it (within this call or a later
    // one, at the latest when the encoder closes), so the pool must outlive
    // the encoder. A picture no later than the one before is skipped (returns true).
    bool writeFrame(FrameBuffer* frame, EncodeQueue& pool);
    bool writeSamples(const AudioBlock& block);
    // Pads the sound to the end of the last picture, flushes both encoders and
    // writes the index. The file is complete when this returns true.
    bool finish();

    std::int64_t framesWritten() const;
    const std::string& error() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace bc
