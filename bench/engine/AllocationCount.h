#pragma once
// Counts every operator new of the process (AllocationCount.cpp replaces it).
#include <atomic>

namespace bench {
extern std::atomic<long> allocations;
}
