#pragma once
// Turns a packaged sound file (OGG, WAV, MP3) into a clip.

#include <memory>
#include <string>

namespace bc {

class AudioClip;

class AudioClipLoader {
  public:
    virtual ~AudioClipLoader() = default;
    // The clip at `path`, or nullptr (with a log line) when it is missing or cannot be
    // decoded. Loading the same path again may return the same shared clip.
    virtual std::shared_ptr<const AudioClip> load(const std::string& path) = 0;
};

}  // namespace bc
