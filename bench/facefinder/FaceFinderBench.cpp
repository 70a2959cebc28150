// The face finder on one core, as the automatic framing calls it on a loaded photo.
//
//   BM_FindFace/portrait512   the corpus portrait as it is (512 x 512)
//   BM_FindFace/portrait1080  the same scaled to 1080 x 1080 (a loaded photo's size)
//   BM_FindFace/noFace1080    a landscape photo with no face, loaded at 1080
//   BM_FirstUse               building the detector's model (the first find() pays it)

#include <benchmark/benchmark.h>

#include "FacePictures.h"
#include "platform/facefinder/DlibFaceFinder.h"

namespace bc {
namespace {

const std::filesystem::path kCorpus = BC_TESTDATA_DIR;

void run(benchmark::State& state, const std::optional<FacePicture>& picture) {
    if (!picture) {
        state.SkipWithError("the corpus photos are missing");
        return;
    }
    DlibFaceFinder finder;
    finder.find(*picture);  // the model is built outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(finder.find(*picture));
}

void BM_FindFace(benchmark::State& state, int which) {
    static const auto portrait = test::loadFacePicture(kCorpus / "faces/astronaut.png");
    static const auto big =
        portrait ? std::optional(test::scaled(*portrait, 1080.0 / 512)) : std::nullopt;
    static const auto landscape =
        test::loadFacePicture(kCorpus / "exif-orientation-examples/Landscape_1.jpg", 1080);
    run(state, which == 0 ? portrait : which == 1 ? big : landscape);
}
BENCHMARK_CAPTURE(BM_FindFace, portrait512, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindFace, portrait1080, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindFace, noFace1080, 2)->Unit(benchmark::kMillisecond);

void BM_FirstUse(benchmark::State& state) {
    const FacePicture tiny{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 128)};
    for (auto _ : state) {
        DlibFaceFinder finder;
        benchmark::DoNotOptimize(finder.find(tiny));
    }
}
BENCHMARK(BM_FirstUse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
