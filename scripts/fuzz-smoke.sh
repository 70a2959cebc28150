#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly (CI does this;
# run a target by hand with -max_total_time=300 for a real session).
set -euo pipefail
cd "$(dirname "$0")/.."
only="platform/core;platform/math;platform/engine;platform/json;platform/http;platform/locale;platform/system;platform/prefs;platform/settings;fuzz"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBC_WERROR=ON -DBC_FUZZ=ON -DBC_BENCH=OFF -DBC_ONLY="$only"
cmake --build build-fuzz -j "$(nproc)" --target bc_json_fuzz bc_ads_config_fuzz
ctest --test-dir build-fuzz --output-on-failure -R fuzz_smoke
