#!/usr/bin/env bash
# Set up, build, and open the app in a desktop window. Arguments go to the app
# (`scripts/run.sh --size 720x1280`, settings flags such as --ad-server-base-url=...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target bailacaras
exec build/hosts/cli/bailacaras "$@"
