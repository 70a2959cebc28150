// The dance scene's frame as the recording draws it, at the recording size.
//
//   BM_DanceFrameEveryPartTurned  540 x 960: dance 2's stage (background,
//       three dancers of 16 parts each with their faces, the frame over all),
//       every part of every dancer turned, the face a 256 x 256 snapshot
//   BM_DanceFrameDancing          the same stage at successive moments of
//       the dance: the poses change every frame, as while recording

#include <benchmark/benchmark.h>

#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/CairoRenderer.h"
#include "stage/Bailarin.h"
#include "stage/CaraDeMuestra.h"
#include "stage/ConstruirEscenario.h"
#include "stage/ConstruirPortadorCara.h"

namespace bc {
namespace {

struct Escena {
    Engine engine;
    CairoRenderer renderer{engine, 540, 960};
    MemoryPreferenceStore prefs;

    Escena() {
        engine.services().set<Screen>(&renderer);
        engine.services().set<PreferenceStore>(&prefs);
        prefs.setInt(claves::kBaile, 2);
        prefs.setInt(claves::kMarco, 2);
        Engine::BuildScope scope(engine);
        construirPortadorCara(engine);
        construirEscenario(engine, 2);
    }
};

// A pose with every joint away from straight.
Pose torcida(float k) {
    Pose p;
    p.torso = 7 * k;
    p.cabeza = -9 * k;
    p.brazoI = {120 * k, 40, 15};
    p.brazoD = {70, 60 * k, -20};
    p.piernaI = {25, -30, 12 * k};
    p.piernaD = {15 * k, -20, 8};
    return p;
}

void BM_DanceFrameEveryPartTurned(benchmark::State& state) {
    Escena s;
    s.engine.runFrame();
    float k = 0.8f;
    for (Bailarin* b : s.engine.findObjectsOfType<Bailarin>()) {
        b->coreografia = nullptr;  // held still in the turned pose
        b->posar(torcida(k));
        k += 0.15f;
    }
    s.engine.runFrame();
    for (auto _ : state) s.renderer.render();
}
BENCHMARK(BM_DanceFrameEveryPartTurned)->Unit(benchmark::kMillisecond);

void BM_DanceFrameDancing(benchmark::State& state) {
    Escena s;
    for (int i = 0; i < 150; ++i) s.engine.runFrame();  // five seconds in
    for (auto _ : state) s.engine.runFrame();           // a frame: the poses, then the render
}
BENCHMARK(BM_DanceFrameDancing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
