// Encoding a 33 s dance (990 pictures of 540x960 RGBA and 33 s of 48 kHz stereo)
// through the recorder on the simulated clock (back-pressure, nothing dropped).
//
//   bc_media_bench                                   Google Benchmark: every preset
//   bc_media_bench --write-raw DIR                   the same pictures and sound as
//                                                    DIR/frames.rgba and DIR/sound.f32
//   bc_media_bench --record PRESET THREADS DIR       one recording into DIR (for
//                                                    /usr/bin/time -v)
// run.sh puts these side by side with the ffmpeg command line.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "SyntheticDance.h"
#include "platform/media/FfmpegVideoRecorder.h"

namespace {

using namespace bc;

// The picture count and rate fix the workload for the benchmark and for both command line modes,
// so their results describe the same material.
constexpr int kWidth = 540, kHeight = 960, kFrames = 990, kRate = 48000;
// 990 / 30.0 gives 33.0 s, which at 48 kHz makes 1,584,000 sample frames of music.
constexpr double kSeconds = kFrames / 30.0;
constexpr int kBlock = 1024;
const char* const kPresets[] = {"ultrafast", "superfast", "veryfast"};

// One whole recording; returns the finished file's path (empty on failure).
std::string recordDance(const std::string& preset, int threads, const std::filesystem::path& folder,
                        bench::SyntheticDance& scene, const std::vector<float>& music) {
    // The queue, settings and path are declared before the recorder because it is given a
    // reference to the queue and a callback that writes path. Locals are destroyed in reverse
    // order, so both outlive it.
    MainThreadQueue queue;
    RecorderSettings settings;
    settings.outputFolder = folder;
    settings.pacing = RecorderPacing::Simulated;
    settings.preset = preset;
    settings.encoderThreads = threads;
    std::string path;
    FfmpegVideoRecorder recorder(
        Mp4Format{kWidth, kHeight, 30, kRate, 2, 5909760, 3},
        [&](const std::string& p) { path = p; }, queue, settings);
    // The music is interleaved stereo, so half its floats is the count of sample frames;
    // nextSample counts in the same unit and is doubled when it indexes the vector.
    const auto totalSamples = static_cast<std::int64_t>(music.size() / 2);
    std::int64_t nextSample = 0;
    for (int k = 0; k < kFrames; ++k) {
        // Nanoseconds are worked out from the picture index rather than by adding a rounded step,
        // so the rounding does not pile up: k = 1 gives 33333333 and k = 30 exactly 1000000000.
        // The LL keeps the product in 64 bits.
        std::int64_t ts = k * 1000000000LL / 30;
        // Sound goes in ahead of the picture it belongs to: blocks are sent while their start time
        // is not past ts. For k = 1 the block at sample 1024 (21.3 ms) goes and the one at 2048
        // (42.7 ms) waits for k = 2.
        while (nextSample < totalSamples && nextSample * 1000000000LL / kRate <= ts) {
            int n = static_cast<int>(std::min<std::int64_t>(kBlock, totalSamples - nextSample));
            recorder.commitSamples(music.data() + nextSample * 2, n, 2, kRate,
                                   nextSample * 1000000000LL / kRate);
            nextSample += n;
        }
        // This refers to the scene's one reused buffer, which the next frame() call overwrites.
        const auto& rgba = scene.frame(k);
        recorder.commitFrame(rgba.data(), kWidth, kHeight, kWidth * 4, ts);
    }
    recorder.dispose();
    recorder.waitUntilDone(std::chrono::minutes(5));
    // Functions waiting in the queue run here, on this thread. Nothing else in this function
    // drains it, so path must not be read earlier.
    queue.drain([](const std::function<void()>& fn) { fn(); });
    return path;
}

void BM_RecordDance(benchmark::State& state) {
    const std::string preset = kPresets[state.range(0)];
    const int threads = static_cast<int>(state.range(1));
    bench::SyntheticDance scene(kWidth, kHeight);
    const std::vector<float> music = bench::SyntheticDance::music(kRate, kSeconds);
    auto folder = std::filesystem::temp_directory_path() / "bc-media-bench";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        std::string path = recordDance(preset, threads, folder, scene, music);
        // SkipWithError does not leave the loop by itself, hence the break.
        if (path.empty()) {
            state.SkipWithError("the recording failed");
            break;
        }
        bytes = std::filesystem::file_size(path);
        std::filesystem::remove(path);
    }
    state.SetLabel(preset + ", " + std::to_string(threads) + " threads");
    // The counter multiplies 990 by the iterations and divides by the elapsed time, so a recording
    // that takes 10 s shows 99.
    state.counters["fps"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
// Three preset indexes times two thread counts give six runs. Real time is used because the CPU
// time of the calling thread would miss work done on encoder threads.
BENCHMARK(BM_RecordDance)
    ->ArgsProduct({{0, 1, 2}, {2, 4}})
    ->ArgNames({"preset", "threads"})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// What making the pictures alone costs (part of every BM_RecordDance).
void BM_SyntheticFrames(benchmark::State& state) {
    bench::SyntheticDance scene(kWidth, kHeight);
    int k = 0;
    // The modulo repeats pictures 0 to 989 however many iterations are chosen.
    for (auto _ : state) benchmark::DoNotOptimize(scene.frame(k++ % kFrames).data());
}
BENCHMARK(BM_SyntheticFrames)->Unit(benchmark::kMillisecond);

int writeRaw(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    bench::SyntheticDance scene(kWidth, kHeight);
    std::ofstream frames(dir / "frames.rgba", std::ios::binary);
    for (int k = 0; k < kFrames; ++k) {
        const auto& rgba = scene.frame(k);
        frames.write(reinterpret_cast<const char*>(rgba.data()),
                     static_cast<std::streamsize>(rgba.size()));
    }
    std::vector<float> music = bench::SyntheticDance::music(kRate, kSeconds);
    std::ofstream sound(dir / "sound.f32", std::ios::binary);
    sound.write(reinterpret_cast<const char*>(music.data()),
                static_cast<std::streamsize>(music.size() * sizeof(float)));
    // A failed open or write leaves its stream in a failed state, so one test at the end is
    // enough.
    return frames && sound ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-raw") == 0) return writeRaw(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--record") == 0) {
        bench::SyntheticDance scene(kWidth, kHeight);
        std::vector<float> music = bench::SyntheticDance::music(kRate, kSeconds);
        // The clock starts after the scene and music are built, but drawing the pictures is still
        // inside the measured time.
        auto start = std::chrono::steady_clock::now();
        std::string path = recordDance(argv[2], std::atoi(argv[3]), argv[4], scene, music);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (path.empty()) return 1;
        std::printf("%s %.3f s\n", path.c_str(), seconds);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
