// What reading a reply costs on the frame that reads it: documents of the
// worst shape (many tiny values) at the configuration's body limit (1 MiB) and
// at the client's (64 MiB), and the real 1.4 KB reply.
//
//   build/bench/json/bench_json
//
// document_MB is the heap the parsed document holds (the parser's transient
// copies, freed by then, come on top of it).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <string>

#include "platform/json/JsonNode.h"

namespace {

std::string smallNumbers(std::size_t bytes) {
    std::string s = "[";
    while (s.size() + 2 < bytes) s += "0,";
    return s + "0]";
}

std::string shortTexts(std::size_t bytes) {
    std::string s = "[";
    while (s.size() + 5 < bytes) s += "\"ab\",";
    return s + "\"ab\"]";
}

std::string realReply() {
    std::string placements;
    for (int i = 1; i <= 6; ++i) {
        placements += std::string(i > 1 ? "," : "") + R"({"id_ubicacion": "Bailacaras-Interstitial-)" +
                      std::to_string(i) +
                      R"(", "nombre_ubicacion": "interstitial", "resolucion_ubicacion": "720x1080px",
                         "orden_redes": ["Admob", "Ludora", "Facebook", "Nuestra"],
                         "descripcion": "Interstitial", "ignorarTiempos": false})";
    }
    return R"({"id": 7, "nombre": "Bailacaras", "tiempo_entre_inter": 60,
               "tiempo_entre_inters": [30, 45, 60], "categories": ["musica"], "ubicaciones": [)" +
           placements + "]}";
}

double heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);  // small chunks and mapped ones
}

void parse(benchmark::State& state, const std::string& text) {
    double peak = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        const bc::JsonParseResult r = bc::parseJson(text);
        benchmark::DoNotOptimize(r);
        peak = std::max(peak, heapInUse() - before);
        if (!r) state.SkipWithError(r.error.c_str());
    }
    state.counters["document_MB"] = peak / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_RealReply(benchmark::State& state) {
    parse(state, realReply());
}
void BM_SmallNumbers1MiB(benchmark::State& state) {
    parse(state, smallNumbers(std::size_t{1} << 20));
}
void BM_ShortTexts1MiB(benchmark::State& state) {
    parse(state, shortTexts(std::size_t{1} << 20));
}
void BM_SmallNumbers64MiB(benchmark::State& state) {
    parse(state, smallNumbers(std::size_t{64} << 20));
}

BENCHMARK(BM_RealReply)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallNumbers1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortTexts1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallNumbers64MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
