#pragma once
// Records rendered frames and sound into one MP4 file.
//
//   auto recorder = factory.create(540, 960, 30, 48000, 2, onReplay, 5909760, 3);
//   recorder->commitFrame(...); recorder->commitSamples(...);   // stamped by one clock
//   recorder->dispose();        // the file is finished off the main thread, then
//                               // onReplay(fullPath) runs once on the main thread
//
// A recorder that fails (folder, disk, encoder, bad size) logs an error, leaves
// no file behind and never calls back. Destroying a recorder before its
// callback has run discards the recording: no callback, no file.
//
// Threads. Frames come from one thread at a time and sound from one thread at a
// time; the two may be different threads, as each keeps producer state of its
// own. In the app both are the main thread: the camera input commits at the
// end of a frame, and the mixer, which the audio input taps, runs inside the
// frame too (a sound card's callback only drains what the mixer made). create(),
// dispose() and destroying a recorder belong to the main thread, where the
// callback runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bc {

// Receives the finished file's full path, on the main thread.
using RecordingFinished = std::function<void(const std::string& path)>;

class VideoRecorder {
  public:
    virtual ~VideoRecorder() = default;

    // An RGBA8 picture, rows top-down, `stride` bytes apart (at least width × 4),
    // scaled to the recording's size when it differs. Copied before returning.
    // False when the frame was not taken (bad input, dropped, disposed, failed).
    virtual bool commitFrame(const std::uint8_t* rgba, int width, int height, int stride,
                             std::int64_t timestampNs) = 0;
    // The same picture as the renderer leaves it: opaque native-endian
    // 0xAARRGGBB words, rows `strideWords` apart. A recorder that converts
    // anyway takes these as they are, sparing a pass over every frame; by
    // default they are reordered into RGBA for commitFrame().
    virtual bool commitFrameArgb(const std::uint32_t* argb, int width, int height,
                                 int strideWords, std::int64_t timestampNs);
    // `frames` × `channels` interleaved float samples in [-1, 1], converted to the
    // recording's rate and channels when they differ. Copied before returning.
    virtual bool commitSamples(const float* interleaved, int frames, int channels, int sampleRate,
                               std::int64_t timestampNs) = 0;
    // Stops accepting input and finishes the file; the callback follows. Idempotent.
    virtual void dispose() = 0;
};

// The platform service. Arguments in the order the recording controller passes them.
class VideoRecorderFactory {
  public:
    virtual ~VideoRecorderFactory() = default;
    virtual std::unique_ptr<VideoRecorder> create(int width, int height, float frameRate,
                                                  int sampleRate, int channelCount,
                                                  RecordingFinished onFinished, int bitrate,
                                                  float keyframeInterval) = 0;
};

}  // namespace bc
