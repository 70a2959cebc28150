#pragma once
// Writes stereo audio as an Ogg Vorbis file with libvorbisenc. The same audio and
// settings give the same bytes: the stream serial is chosen by the caller.

#include <string>
#include <utility>
#include <vector>

#include "tools/musicgen/Audio.h"

namespace bc::music {

struct VorbisSettings {
    float quality = 0.3f;  // VBR quality 0..1; 0.3 is the encoder's "-q 3"
    int serial = 1;
    std::vector<std::pair<std::string, std::string>> comments;  // TITLE, ...
};

// Writes beside `path` first and renames, so a failure never leaves half a file
// at `path`. Returns false and sets `error` on failure.
bool writeOggVorbis(const std::string& path, const Audio& audio, const VorbisSettings& settings,
                    std::string* error = nullptr);

}  // namespace bc::music
