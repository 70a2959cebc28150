// One frame of 1,000 active objects, each with three components whose update
// is empty: the engine's own cost per frame, and its allocations per frame.

#include <benchmark/benchmark.h>

#include "bench/engine/AllocationCount.h"
#include "platform/engine/Engine.h"

using bench::allocations;

namespace {

struct Empty1 : bc::Component {
    void update() override {}
};
struct Empty2 : bc::Component {
    void update() override {}
};
struct Empty3 : bc::Component {
    void update() override {}
};

void BM_FrameWith1000Objects(benchmark::State& state) {
    bc::Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto& o = engine.createObject("dancer");
        o.addComponent<Empty1>();
        o.addComponent<Empty2>();
        o.addComponent<Empty3>();
    }
    for (int i = 0; i < 10; ++i) engine.runFrame();  // past the starts: steady state
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.runFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
