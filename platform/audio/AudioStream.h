#pragma once
// A clip's sound read forward from its first frame, block by block: how a voice
// plays a clip. A clip in memory hands out views of its samples; a streamed clip
// (music) decodes its file as it plays, so its sound never sits whole in memory.
// One stream per playing voice; main thread only.

namespace bc {

class AudioStream {
  public:
    virtual ~AudioStream() = default;

    // Points `*frames` at the next frames (interleaved stereo at 48000 Hz), at most
    // `maxFrames` of them, valid until the next read() or atEnd(); returns how many. 0 once the
    // sound is over.
    virtual int read(const float** frames, int maxFrames) = 0;
    // True when no frame is left: the next read() returns 0.
    virtual bool atEnd() = 0;
    // Back to the first frame, where that is cheap (a clip in memory); false
    // when it is not, and the caller opens a new stream instead.
    virtual bool rewind() { return false; }
};

}  // namespace bc
