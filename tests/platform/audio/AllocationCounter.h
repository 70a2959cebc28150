#pragma once
// Linking AllocationCounter.cpp replaces the global operator new of the test
// program with one that counts, to show that a piece of code allocates nothing.

namespace bc::test {

// Allocations through operator new since the program began.
long allocationCount();

}  // namespace bc::test
