#!/usr/bin/env bash
# Set up, build, and render a dance of the sample portrait to an MP4, headless
# (no display needed). Arguments go to `bailacaras render` (--help lists them);
# with none it renders dance 1 to render/baile-1.mp4 and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target bailacaras
mkdir -p render
if [ $# -eq 0 ]; then set -- -o render/baile-1.mp4; fi
exec build/hosts/cli/bailacaras render "$@"
