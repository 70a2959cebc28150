// Decode + scale of a phone photo, and the other image paths the app runs per
// capture: a full decode, the mip upload, a screenshot's PNG encode.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/image/ImageCodec.h"

namespace {

const char* const kPhoto = BC_TESTDATA_DIR "/exifr/large/IMG_20180725_163423.jpg";  // 4048x3036

// Reads the whole file in binary. A file that cannot be opened gives an empty vector, not an
// exception.
std::vector<std::uint8_t> readBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_DecodeAndScalePhoto(benchmark::State& state) {
    // Read before the loop, so disk time stays out of the measurement.
    const std::vector<std::uint8_t> bytes = readBytes(kPhoto);
    const int maxSize = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto texture = bc::decodeImageScaled(bytes, maxSize, {.mipmaps = true, .readable = false});
        if (!texture) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(texture);
    }
}
// Two separate results: the argument reaches the function as range(0), the size limit for the
// scaled image.
BENCHMARK(BM_DecodeAndScalePhoto)->Arg(1080)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_DecodeFullPhoto(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = readBytes(kPhoto);
    for (auto _ : state) {
        // No mipmaps here, so the time is that of the decode at full size without building smaller
        // levels.
        auto texture = bc::decodeImage(bytes, {.mipmaps = false, .readable = true});
        if (!texture) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_DecodeFullPhoto)->Unit(benchmark::kMillisecond);

void BM_ApplyWithMipmaps(benchmark::State& state) {
    // Built once outside the loop, so allocating the texture is not timed; repeated passes work on
    // the same 1080x810 pixels.
    bc::Texture texture(1080, 810);
    for (auto _ : state) {
        texture.apply(true);
        benchmark::DoNotOptimize(texture.version());
    }
}
BENCHMARK(BM_ApplyWithMipmaps)->Unit(benchmark::kMillisecond);

void BM_EncodeScreenshotPng(benchmark::State& state) {
    // Must be readable, since getPixels below copies from it. A 4048x3036 photo limited to 1920 on
    // its long side comes to 1920x1440, which covers the 1080 rows taken.
    auto photo =
        bc::decodeImageScaled(readBytes(kPhoto), 1920, {.mipmaps = false, .readable = true});
    bc::Texture screen(1920, 1080, bc::TextureFormat::RGB24, false);
    screen.setPixels(0, 0, photo->width(), 1080, photo->getPixels(0, 0, photo->width(), 1080));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> png = bc::encodePng(screen);
        // Every pass encodes the same pixels, so the last size stands for them all and is reported
        // beside the time.
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
