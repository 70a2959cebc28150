#!/usr/bin/env bash
# The ad SDK thread test under ThreadSanitizer, in build-tsan/: only that test
# and what it links are built.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBC_TSAN=ON -DBC_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target ads_thread_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$build" -R '^NetworkThreads\.' --output-on-failure
