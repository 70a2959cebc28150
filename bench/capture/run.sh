#!/usr/bin/env bash
# The app's whole render-and-record run of a 33 s dance against the ffmpeg
# command line encoding the same length of pictures and sound from raw files
# (bench/media makes them), same preset, bitrate, keyframe interval, threads.
#
#   bench/capture/run.sh BUILD_DIR [PRESET ...]
#
# Then the whole `bailacaras render` of dance 1 against the same encoder (below).
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [PRESET ...]}
shift
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(ultrafast superfast)
work=$(mktemp -d /tmp/bc-capture-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/bench/media/bc_media_bench" --write-raw "$work/raw" >/dev/null 2>&1
all=$(nproc)
printf "%-10s %-6s | %8s %8s | %8s %8s | %6s\n" preset cores "ours s" "ours MB" "cli s" "cli MB" ratio
for cores in "0,1" "0-$((all - 1))"; do
  threads=$([ "$cores" = "0,1" ] && echo 2 || echo "$all")
  for preset in "${presets[@]}"; do
    /usr/bin/time -f "%e %M" -o "$work/t1" taskset -c "$cores" \
      "$build/bench/capture/bench_render_record" "$preset" "$threads" "$work/ours" >/dev/null 2>&1
    /usr/bin/time -f "%e %M" -o "$work/t2" taskset -c "$cores" ffmpeg -hide_banner -nostdin -v error -y \
      -f rawvideo -pix_fmt rgba -s 540x960 -r 30 -i "$work/raw/frames.rgba" \
      -f f32le -ar 48000 -ac 2 -i "$work/raw/sound.f32" \
      -c:v libx264 -preset "$preset" -b:v 5909760 -g 90 -threads "$threads" -pix_fmt yuv420p \
      -c:a aac -b:a 128k -movflags +faststart "$work/cli.mp4"
    read -r ot om < "$work/t1"; read -r ct cm < "$work/t2"
    printf "%-10s %-6s | %8.2f %8d | %8.2f %8d | %6.2f\n" "$preset" "$cores" "$ot" "$((om / 1024))" \
      "$ct" "$((cm / 1024))" "$(awk -v a="$ot" -v b="$ct" 'BEGIN {print a / b}')"
  done
done

# The whole `bailacaras render` process (start-up, the photo screen with its
# automatic framing on dlib and the capture, the dance choice,
# dance 1: 33 s of 540x960 from a 1080x1920 phone, the result) against the same
# command-line encoder on the same length (ultrafast, as the app's recorder), on
# two cores, alternating, in the same run: the median of RENDER_RUNS (3) runs of
# each and the peak memory of the worst. RENDER_BEFORE=path/to/an/older/bailacaras
# runs that one too, in turn with the others, and checks that both write the
# same video.
#
# Where a render goes (perf and heaptrack, Release, two cores): about 0.5 s
# before the dance (loading the program, start-up, the face finder unpacking
# its detector and searching the photo, the stages and frames drawn for the
# dance choice; the finder and the art run on a helper thread meanwhile), then
# 1.6 s of dance with both cores busy: the renderer ~40% of it, x264 ~40%, the
# AAC encoder ~15%, the colour conversion ~4%. Of the ~265 MB at the peak, ~55
# are mapped libraries and ~190 the heap, ~170 of it textures cached for the
# whole run: the menus' pictures decoded at 1080x1920 (~90 MB), the eight
# stages and the eight frames (~40 MB each), every one held both as the app's
# pixels and as its upload with mip levels.
cli_bin="$build/hosts/cli/bailacaras"
if [ -x "$cli_bin" ]; then
  runs=${RENDER_RUNS:-3}
  before=${RENDER_BEFORE:-}
  r_t=(); r_m=0; c_t=(); c_m=0; b_t=(); b_m=0
  for ((i = 0; i < runs; i++)); do
    if [ -n "$before" ]; then
      /usr/bin/time -f "%e %M" -o "$work/t5" taskset -c 0,1 \
        "$before" render --dance 1 -o "$work/before.mp4" >/dev/null 2>"$work/render.err" ||
        { cat "$work/render.err" >&2; exit 1; }
      read -r t m < "$work/t5"; b_t+=("$t"); (( m > b_m )) && b_m=$m
    fi
    /usr/bin/time -f "%e %M" -o "$work/t3" taskset -c 0,1 \
      "$cli_bin" render --dance 1 -o "$work/render.mp4" >/dev/null 2>"$work/render.err" ||
      { cat "$work/render.err" >&2; exit 1; }
    /usr/bin/time -f "%e %M" -o "$work/t4" taskset -c 0,1 ffmpeg -hide_banner -nostdin -v error -y \
      -f rawvideo -pix_fmt rgba -s 540x960 -r 30 -i "$work/raw/frames.rgba" \
      -f f32le -ar 48000 -ac 2 -i "$work/raw/sound.f32" \
      -c:v libx264 -preset ultrafast -b:v 5909760 -g 90 -threads 2 -pix_fmt yuv420p \
      -c:a aac -b:a 128k -movflags +faststart "$work/cli.mp4"
    read -r t m < "$work/t3"; r_t+=("$t"); (( m > r_m )) && r_m=$m
    read -r t m < "$work/t4"; c_t+=("$t"); (( m > c_m )) && c_m=$m
  done
  median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
  rt=$(printf "%s\n" "${r_t[@]}" | median); ct=$(printf "%s\n" "${c_t[@]}" | median)
  echo
  printf "%-22s | %8s %8s %8s   (two cores, median of %d)\n" "" "wall s" "peak MB" "x real" "$runs"
  printf "%-22s | %8.2f %8d %8.1f\n" "bailacaras render" "$rt" "$((r_m / 1024))" \
    "$(awk -v a="$rt" 'BEGIN {print 33 / a}')"
  printf "%-22s | %8.2f %8d %8.1f\n" "ffmpeg CLI ultrafast" "$ct" "$((c_m / 1024))" \
    "$(awk -v a="$ct" 'BEGIN {print 33 / a}')"
  if [ -n "$before" ]; then
    bt=$(printf "%s\n" "${b_t[@]}" | median)
    printf "%-22s | %8.2f %8d %8.1f\n" "render before" "$bt" "$((b_m / 1024))" \
      "$(awk -v a="$bt" 'BEGIN {print 33 / a}')"
    printf "before / encoder time: %.2f\n" "$(awk -v a="$bt" -v b="$ct" 'BEGIN {print a / b}')"
    cmp -s "$work/before.mp4" "$work/render.mp4" && echo "the same video, byte for byte" ||
      echo "the videos differ"
  fi
  printf "render / encoder time: %.2f\n" "$(awk -v a="$rt" -v b="$ct" 'BEGIN {print a / b}')"
fi
