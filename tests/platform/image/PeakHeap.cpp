/*
 * Counts the process's live heap bytes in two atomics and turns them into the peak that one call
 * reaches. Allocations add a block's size and may lift the peak, releases subtract it. The sizes
 * come from the sanitizer's hooks or from this binary's own malloc family, chosen at compile time.
 * peakHeapDuring() resets the shared peak, so measurements must not overlap or nest.
 */
#include "PeakHeap.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {

std::atomic<std::int64_t> inUse{0};
std::atomic<std::int64_t> peak{0};

void raisePeak(std::int64_t now) {
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop also ends once another thread has stored a
    // higher peak.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void added(std::size_t size) {
    // fetch_add() returns the total before the addition, so size is added again to get the total
    // that includes this block.
    raisePeak(inUse.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
              static_cast<std::int64_t>(size));
}

void removed(std::size_t size) {
    inUse.fetch_sub(static_cast<std::int64_t>(size), std::memory_order_relaxed);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface (GCC installs no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*,
                                                                  std::size_t),
                                                         void (*)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*);

namespace {
void onAllocation(const volatile void*, std::size_t size) {
    added(size);
}
void onFree(const volatile void* p) {
    removed(__sanitizer_get_allocated_size(p));
}
const bool hooked = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree) != 0;
}  // namespace
#else
// The C library's allocator under its own names; every block below is one of
// its blocks, so malloc_usable_size() and free() work on all of them.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    // The usable size, not the requested one, is counted, because free() can only ask for the
    // usable size and both sides must match.
    if (p) added(malloc_usable_size(p));
    return p;
}
void* calloc(std::size_t count, std::size_t size) {
    void* p = __libc_calloc(count, size);
    if (p) added(malloc_usable_size(p));
    return p;
}
void* realloc(void* old, std::size_t size) {
    // Read before the call, since old may no longer be a valid block afterwards.
    const std::size_t before = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, size);
    // A null result for a non-zero size means failure: old is still allocated and stays counted.
    // With size 0, null means that old was freed.
    if (p || size == 0) removed(before);
    if (p) added(malloc_usable_size(p));
    return p;
}
void* memalign(std::size_t alignment, std::size_t size) {
    void* p = __libc_memalign(alignment, size);
    if (p) added(malloc_usable_size(p));
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) {
    if (p) removed(malloc_usable_size(p));
    __libc_free(p);
}
}
namespace {
const bool hooked = true;
}  // namespace
#endif

namespace bc::test {

std::size_t peakHeapDuring(const std::function<void()>& call) {
    (void)hooked;
    const std::int64_t start = inUse.load();
    peak.store(start);
    call();
    const std::int64_t most = peak.load() - start;
    // With 1000 bytes in use at the start, a call that takes 300, frees them and takes 200 peaks
    // at 1300 and gives 300.
    return most > 0 ? static_cast<std::size_t>(most) : 0;
}

}  // namespace bc::test
