#!/usr/bin/env bash
# Times bench_load_photo (photo to a 1080 longer side, as the photo screen loads
# it) against `vipsthumbnail --size 1080` on the same photo, in one hyperfine
# run, and prints our time over vips's. Target: at most 0.6.
#   bench/image/compare_vips.sh [build-dir] [photo]
# RUNS (default 30) sets the runs per command.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
photo=${2:-$root/../shared/testdata/exifr/large/IMG_20180725_163423.jpg}
bin=$build/bench/image/bench_load_photo
[ -x "$bin" ] || { echo "no $bin: build the bench first (cmake --build $build --target bench_load_photo)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail (libvips-tools) is not installed" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# vips writes its native .v format: no encoder time, as ours keeps the texture in memory.
hyperfine --warmup 3 --runs "${RUNS:-30}" --export-csv "$out/times.csv" \
  -n bailacaras "'$bin' '$photo' 1080" \
  -n vipsthumbnail "vipsthumbnail '$photo' --size 1080 -o '$out/thumb.v'"

awk -F, 'NR > 1 { mean[$1] = $2 }
  END {
    ratio = mean["bailacaras"] / mean["vipsthumbnail"]
    printf "bailacaras %.1f ms, vipsthumbnail %.1f ms, ratio %.2f (target <= 0.60)\n",
      mean["bailacaras"] * 1000, mean["vipsthumbnail"] * 1000, ratio
  }' "$out/times.csv"
