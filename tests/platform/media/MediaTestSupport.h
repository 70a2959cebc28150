#pragma once
// Helpers for the media tests: a scratch folder, running a program, draining the
// main-thread queue, a synthetic scene and tone, and reading an MP4 back.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "tests/common/TempDir.h"

namespace bc::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
using TempFolder = TempDir;

// Runs `argv` (no shell); its standard output, and its exit status in `status`.
std::string runProgram(const std::vector<std::string>& argv, int* status = nullptr);

// Drains `queue` on this thread until `done` holds or `timeout` passes.
bool drainUntil(MainThreadQueue& queue, const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(20));
void drainAll(MainThreadQueue& queue);

// The test scene: a dark background with a bright 40-pixel square whose left
// edge is at squareX(frame); white all over when `marker`.
constexpr int kSquareSide = 40;
inline int squareX(int frame) {
    return 20 + 3 * frame;
}
constexpr int kSquareY = 300;
void drawScene(std::vector<std::uint8_t>& rgba, int width, int height, int frame, bool marker);

// A 1 kHz tone of amplitude 0.5 from `onsetSeconds` on, silence before.
float toneSample(std::int64_t sampleIndex, int sampleRate, double onsetSeconds);

// What ffprobe says about a file, in the fields the tests use.
struct Probe {
    std::string videoCodec, audioCodec, audioProfile, pixelFormat, frameRate;
    int width = 0, height = 0, sampleRate = 0, channels = 0;
    long videoFrames = 0;
    double duration = 0;
    std::vector<double> keyframeTimes;
};
Probe probe(const std::filesystem::path& file);

// The file decoded back with libavformat.
struct DecodedPicture {
    double time = 0;
    double meanLuma = 0;
    double squareCenterX = -1;  // along row kSquareY + half a side; -1 when absent
};
struct Decoded {
    std::vector<DecodedPicture> pictures;
    double soundOnset = -1;   // first time the sound reaches 0.1; -1 when never
    double soundSeconds = 0;  // length of the decoded sound
};
Decoded decodeBack(const std::filesystem::path& file);

}  // namespace bc::test
