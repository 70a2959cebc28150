#!/usr/bin/env bash
# Set up, build and run every test (the benchmarks are built, not run). `scripts/test.sh --sanitize` does the same
# under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
# Warnings are errors here (BC_WERROR). The image corpus is looked for in
# ../shared/testdata, or in $BC_TESTDATA_DIR when set; without it the tests
# that read it are skipped, each naming the folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DBC_SANITIZE=ON -DBC_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
flags+=(-DBC_WERROR=ON)
# CI keeps line tables only: stack traces keep their files and lines, and the
# builds take a fraction less time on a small machine.
if [ "${CI:-}" = "true" ]; then
  if [ "$build" = build-asan ]; then
    flags+=("-DCMAKE_CXX_FLAGS_DEBUG=-g1")
  else
    flags+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  fi
fi
if [ -n "${BC_TESTDATA_DIR:-}" ]; then flags+=(-DBC_TESTDATA_DIR="$BC_TESTDATA_DIR"); fi

jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$jobs"
# The benchmarks (label bench) are measured by hand; CI runs each once in its
# Release build.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE bench
