#pragma once
// The real loader: any audio file FFmpeg reads (OGG Vorbis, WAV, MP3, ...) decoded
// and resampled into the engine's format. Mono is copied to both channels at full
// level; more channels are mixed down to stereo. Thread-safe.
//
// Long sounds (music) are streamed: the file is checked when loaded and decoded
// while it plays, a block ahead of the mixer, by each voice that plays it; what
// it gives is sample for sample what decodeFile() gives. Short sounds are
// decoded whole when loaded.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClipLoader.h"

namespace bc {

// Sounds this long or longer (by what the file states) are streamed.
inline constexpr int kStreamFromSeconds = 10;

class FfmpegAudioClipLoader final : public AudioClipLoader {
  public:
    // Relative paths are read under `assetsFolder` (the packaged assets); absolute
    // paths as they are.
    explicit FfmpegAudioClipLoader(std::string assetsFolder = {});

    // A clip still in use by someone is shared, not opened again.
    std::shared_ptr<const AudioClip> load(const std::string& path) override;

    // Decodes one file whole into memory, no folder and no sharing. The clip's length is the file's
    // length at 48000 Hz: round(inputFrames * 48000 / inputRate) frames.
    static std::shared_ptr<const AudioClip> decodeFile(const std::string& path);

  private:
    std::string assetsFolder_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::weak_ptr<const AudioClip>> loaded_;
};

}  // namespace bc
