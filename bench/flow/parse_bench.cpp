// How long reading a flow takes as its steps grow: the time per step should
// stay flat (linear parsing), from a thousand steps to a hundred thousand.
//
//   build/bench/flow/bench_flow_parse

#include <benchmark/benchmark.h>

#include <string>

#include "hosts/flow/FlowParser.h"

namespace {

// A flow of `steps` steps mixing the usual kinds: a tap with `within`, an
// expectation with a mapping, a wait and a log expectation.
std::string flowOf(int steps) {
    std::string text = "name: long\ndevice: {screen: 540x960}\nsteps:\n";
    for (int i = 0; i < steps; ++i) {
        switch (i % 4) {
            case 0:
                text += "  - tap: Start\n    within: 2\n";
                break;
            case 1:
                text += "  - expect_text: {object: Counter, is: \"taps: " + std::to_string(i) +
                        "\"}\n";
                break;
            case 2:
                text += "  - wait: {frames: 3}\n";
                break;
            default:
                text += "  - expect_log: \"boot: screen\"\n";
                break;
        }
    }
    return text;
}

void BM_ParseFlow(benchmark::State& state) {
    const std::string text = flowOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bc::FlowParseResult r = bc::parseFlowText(text, "long.yaml", ".");
        if (!r) state.SkipWithError(r.error.describe().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseFlow)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
