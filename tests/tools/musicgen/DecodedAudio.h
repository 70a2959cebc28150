#pragma once
// Test helper: decodes an audio file with FFmpeg (the library the app's audio
// backend uses), so the tests hear the assets the way the app will.

#include <optional>
#include <string>

#include "tools/musicgen/Audio.h"

namespace bc::music::testing {

struct Decoded {
    Audio audio;  // mono files come back with both planes equal
    int channels = 0;
    std::string codec;
};

// Empty with `error` set when the file is missing or does not decode.
std::optional<Decoded> decodeAudioFile(const std::string& path, std::string* error = nullptr);

}  // namespace bc::music::testing
