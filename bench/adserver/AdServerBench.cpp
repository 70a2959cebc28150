// What the sandbox ad server keeps while it serves: many requests on loopback,
// the heap in use and the resident size measured before and after.
//
//   build/bench/adserver/bench_adserver
//
// heap_per_request is what each request leaves behind on the heap (the server
// and this client share the process; the client frees its own).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "servers/adserver/AdServer.h"

namespace {

double heapInUseBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void requests(benchmark::State& state, const std::string& target) {
    bc::AdServer server;
    if (!server.start()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    for (int i = 0; i < 200; ++i) client.Get(target.c_str());  // warm the pools
    malloc_trim(0);
    const double heapBefore = heapInUseBytes();
    const double rssBefore = residentBytes();
    long failures = 0;
    for (auto _ : state) {
        const auto res = client.Get(target.c_str());
        if (!res || res->status != 200) ++failures;
    }
    malloc_trim(0);
    const double n = static_cast<double>(state.iterations());
    state.counters["heap_per_request"] = (heapInUseBytes() - heapBefore) / n;
    state.counters["rss_before_MB"] = rssBefore / 1e6;
    state.counters["rss_after_MB"] = residentBytes() / 1e6;
    state.counters["failures"] = static_cast<double>(failures);
}

void BM_ConfigurationRequests(benchmark::State& state) {
    requests(state, "/get_app_cliente?id=0&version=1.0&user=admin");
}
void BM_Registrations(benchmark::State& state) {
    requests(state, "/analytic-recieve?pais=ES&idioma=es&id_telefono=0123456789abcdef&app=1");
}

BENCHMARK(BM_ConfigurationRequests)->Iterations(150000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Registrations)->Iterations(150000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
