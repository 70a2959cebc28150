#!/usr/bin/env bash
# The recorder against the ffmpeg command line on the same 33 s dance: 990
# pictures of 540x960 RGBA and 33 s of 48 kHz stereo, H.264 at 5909760 bit/s
# (ABR), a keyframe every 3 s, AAC, +faststart, the same preset and x264 threads.
# Ours encodes on the simulated clock (back-pressure) and makes its pictures as
# it goes; the command line reads them from files (made by the same generator).
#
#   bench/media/run.sh BUILD_DIR [RUNS] [PRESET ...]
#
# Prints, for two cores (taskset -c 0,1, 2 threads) and for all cores (as many
# threads as cores): the median wall time of RUNS runs and the peak memory
# (/usr/bin/time) of each, their ratio, and the SSIM of each file against the
# source pictures, compared in RGB so that neither colour converter is the
# reference (two-core runs).
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR [RUNS] [PRESET ...]}
runs=${2:-3}
shift $(( $# >= 2 ? 2 : 1 ))
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(ultrafast superfast veryfast)
bench="$build/bench/media/bc_media_bench"
[ -x "$bench" ] || { echo "no $bench: build with -DBC_BENCH=ON first" >&2; exit 1; }

work=$(mktemp -d /tmp/bc-media-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "making the source pictures and sound in $work ..." >&2
"$bench" --write-raw "$work/raw"
mkdir -p "$work/ours" "$work/cli"

all=$(nproc)
# One timed run: prints "seconds peak-KB".
timed() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  cat "$work/time"
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
ssim() {
  ffmpeg -hide_banner -nostats -i "$1" -f rawvideo -pix_fmt rgba -s 540x960 -r 30 -i "$work/raw/frames.rgba" \
    -lavfi "[0:v]format=gbrp[a];[1:v]format=gbrp[b];[a][b]ssim" -f null - 2>&1 |
    sed -n 's/.*All:\([0-9.]*\).*/\1/p'
}

printf "%-10s %-6s %3s | %8s %8s | %8s %8s | %6s | %7s %7s\n" \
  preset cores thr "ours s" "ours MB" "cli s" "cli MB" "ratio" "SSIM us" "SSIM cl"
for cores in "0,1" "0-$((all - 1))"; do
  if [ "$cores" = "0,1" ]; then threads=2; label=2; else threads=$all; label=$all; fi
  for preset in "${presets[@]}"; do
    ours_t=(); ours_m=0; cli_t=(); cli_m=0
    for ((i = 0; i < runs; i++)); do
      rm -f "$work"/ours/*.mp4
      read -r t m < <(timed taskset -c "$cores" "$bench" --record "$preset" "$threads" "$work/ours")
      ours_t+=("$t"); (( m > ours_m )) && ours_m=$m
      read -r t m < <(timed taskset -c "$cores" ffmpeg -hide_banner -nostdin -v error -y \
        -f rawvideo -pix_fmt rgba -s 540x960 -r 30 -i "$work/raw/frames.rgba" \
        -f f32le -ar 48000 -ac 2 -i "$work/raw/sound.f32" \
        -c:v libx264 -preset "$preset" -b:v 5909760 -g 90 -force_key_frames "expr:gte(t,n_forced*3)" \
        -threads "$threads" -pix_fmt yuv420p -c:a aac -b:a 128k -movflags +faststart "$work/cli/out.mp4")
      cli_t+=("$t"); (( m > cli_m )) && cli_m=$m
    done
    ot=$(printf "%s\n" "${ours_t[@]}" | median)
    ct=$(printf "%s\n" "${cli_t[@]}" | median)
    s_ours="-"; s_cli="-"
    if [ "$cores" = "0,1" ]; then
      s_ours=$(ssim "$(ls "$work"/ours/*.mp4)"); s_cli=$(ssim "$work/cli/out.mp4")
    fi
    printf "%-10s %-6s %3s | %8.2f %8.0f | %8.2f %8.0f | %6.2f | %7s %7s\n" \
      "$preset" "$cores" "$label" "$ot" "$((ours_m / 1024))" "$ct" "$((cli_m / 1024))" \
      "$(awk -v a="$ot" -v b="$ct" 'BEGIN {print a / b}')" "$s_ours" "$s_cli"
  done
done
