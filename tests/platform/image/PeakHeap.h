#pragma once
// The most heap memory a call holds at once: every allocation of the process
// counts (libpng's and libjpeg's included), measured as bytes above what was
// in use when the call began. Counted by a malloc of the test binary's own
// that forwards to the C library, or by the sanitizer's allocator hooks.

#include <cstddef>
#include <functional>

namespace bc::test {

std::size_t peakHeapDuring(const std::function<void()>& call);

}  // namespace bc::test
