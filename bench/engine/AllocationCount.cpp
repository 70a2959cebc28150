// The replacement lives in its own file so that the compiler never sees a
// matched new/delete pair it could warn about.
#include "bench/engine/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace bench {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
