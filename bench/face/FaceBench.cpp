// The face folder's speed: ResampleAndCrop of a 1920x1080 screenshot to
// 500x500 beside libswscale's bilinear scaler on the same centre crop, in the
// same run; and the automatic framing's own work for a 1080-pixel photo
// (decode, reduce, hand to the finder, place), with the finder a fake that
// answers at once, so the finder's time is not in it; and the whole framing
// with dlib's finder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "face/EncuadreAutomatico.h"
#include "face/ImagesController.h"
#include "platform/image/ImageCodec.h"
#include "platform/facefinder/DlibFaceFinder.h"
#include "platform/image/ImageLoader.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

std::shared_ptr<bc::Texture> screenshot() {
    auto t = std::make_shared<bc::Texture>(1920, 1080, bc::TextureFormat::RGBA32, false);
    auto px = t->pixelData();
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            px[static_cast<std::size_t>(y) * 1920 + x] = {static_cast<std::uint8_t>(x * 7),
                                                          static_cast<std::uint8_t>(y * 3),
                                                          static_cast<std::uint8_t>(x ^ y), 255};
    return t;
}

void ResampleAndCrop1920x1080To500(benchmark::State& state) {
    auto src = screenshot();
    for (auto _ : state) {
        auto out = bc::ImagesController::ResampleAndCrop(*src, 500, 500);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(ResampleAndCrop1920x1080To500)->Unit(benchmark::kMillisecond);

void SwscaleBilinearSameCrop(benchmark::State& state) {
    auto src = screenshot();
    const auto px = src->pixelData();
    // The same centre square, 1080x1080 from x = 420.
    const std::uint8_t* start = reinterpret_cast<const std::uint8_t*>(px.data() + 420);
    const std::uint8_t* srcPlanes[4] = {start, nullptr, nullptr, nullptr};
    const int srcStride[4] = {1920 * 4, 0, 0, 0};
    std::vector<std::uint8_t> out(500 * 500 * 4);
    std::uint8_t* dstPlanes[4] = {out.data(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {500 * 4, 0, 0, 0};
    SwsContext* sws = sws_getContext(1080, 1080, AV_PIX_FMT_RGBA, 500, 500, AV_PIX_FMT_RGBA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sws_scale(sws, srcPlanes, srcStride, 0, 1080, dstPlanes, dstStride);
        benchmark::DoNotOptimize(out.data());
    }
    sws_freeContext(sws);
}
BENCHMARK(SwscaleBilinearSameCrop)->Unit(benchmark::kMillisecond);

// The framing's own part for a 1080-pixel photo: what runs on its thread
// besides the finder, and the placing on the main thread.
void FramingOwnWork1080(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "bc-bench-face.png").string();
    {
        bc::Texture t(1080, 810, bc::TextureFormat::RGB24);
        auto p = t.pixelData();
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = {static_cast<std::uint8_t>(i), 90, 140, 255};
        auto png = bc::encodePng(t);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
    }
    bc::FoundFace face{400, 200, 200, 200, 12, 1};
    for (auto _ : state) {
        bc::TextureOptions options;
        options.mipmaps = false;
        auto copy = bc::loadImageFile(path, bc::EncuadreAutomatico::kLadoDeteccion, options);
        auto e = bc::EncuadreAutomatico::calcular(face, copy->width(), copy->height(), {1200, 900},
                                                  {0, 0, 0}, 640);
        benchmark::DoNotOptimize(e);
    }
    std::filesystem::remove(path);
}
BENCHMARK(FramingOwnWork1080)->Unit(benchmark::kMillisecond);

// The test portrait enlarged to a 1080 x 1080 PNG file, as a photo picked.
std::string portraitFile1080() {
    auto portrait = bc::loadImageFile(std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png", 0);
    if (!portrait) return {};
    auto big = bc::ImagesController::ResampleAndCrop(*portrait, 1080, 1080);
    const std::string path = (std::filesystem::temp_directory_path() / "bc-bench-face-1080.png").string();
    bc::Texture rgb(1080, 1080, bc::TextureFormat::RGB24, false);
    rgb.setPixels(big->getPixels());
    auto png = bc::encodePng(rgb);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    return path;
}

// The whole automatic framing of a 1080-pixel photo with dlib's finder, on one
// core: what the search's thread runs (read, reduce, search, choose) and the
// placing. The photo screen readies the finder (builds its model) when it
// opens; FramingWithDlib1080FirstPhoto is a photo picked before that ended.
void framing(benchmark::State& state, bool modelEachTime) {
    const std::string path = portraitFile1080();
    if (path.empty()) {
        state.SkipWithError("the test portrait is missing");
        return;
    }
    auto finder = std::make_unique<bc::DlibFaceFinder>();
    if (!modelEachTime) finder->prepare();  // as the photo screen does when it opens
    for (auto _ : state) {
        if (modelEachTime) finder = std::make_unique<bc::DlibFaceFinder>();
        const auto found = bc::EncuadreAutomatico::buscar(path, *finder);
        if (!found.cara) {
            state.SkipWithError("no face found in the portrait");
            break;
        }
        auto e = bc::EncuadreAutomatico::calcular(*found.cara, found.ancho, found.alto, {1200, 1200},
                                                  {0, 0, 0}, 640);
        benchmark::DoNotOptimize(e);
    }
    std::filesystem::remove(path);
}
void FramingWithDlib1080(benchmark::State& state) {
    framing(state, false);
}
BENCHMARK(FramingWithDlib1080)->Unit(benchmark::kMillisecond);
void FramingWithDlib1080FirstPhoto(benchmark::State& state) {
    framing(state, true);
}
BENCHMARK(FramingWithDlib1080FirstPhoto)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
