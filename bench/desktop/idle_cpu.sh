#!/usr/bin/env bash
# What the window costs while nothing on it changes: the app opens on the splash
# menu under a virtual display (Xvfb), settles, and then its CPU time (user +
# system, from /proc) and its memory are read over a stretch of seconds.
#
#   bench/desktop/idle_cpu.sh [--vs OTHER_BUILD_DIR] BUILD_DIR [SECONDS] [-- ENV=VALUE[,...] ...]
#
# Each ENV=VALUE list after "--" is one more case (comma-separated, e.g.
# SDL_RENDER_DRIVER=opengl), measured beside the default case; with --vs every
# case runs on both builds (another commit's, say), in the same run.
set -euo pipefail
other=""
if [ "${1:-}" = "--vs" ]; then other=$2; shift 2; fi
build=${1:?usage: idle_cpu.sh [--vs OTHER_BUILD_DIR] BUILD_DIR [SECONDS] [-- ENV=VALUE[,...] ...]}
seconds=${2:-10}
shift $(($# >= 2 ? 2 : 1))
[ "${1:-}" = "--" ] && shift
cases=("" "$@")
settle=4  # the menu's buttons unlock after 2 s; the banner arrives in the first second

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" ${other:+--vs "$other"} "$build" "$seconds" \
    -- "${cases[@]:1}"
fi

builds=("$build")
[ -n "$other" ] && builds+=("$other")
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
printf "%-28s | %-44s | %9s | %7s | %8s\n" build case "cpu %core" "RSS MiB" "peak MiB"
for c in "${cases[@]}"; do
  for b in "${builds[@]}"; do
    work=$(mktemp -d /tmp/bc-idle-bench.XXXXXX)
    mkdir -p "$work/home"
    envs=()
    [ -n "$c" ] && IFS=',' read -r -a envs <<<"$c"
    env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "${envs[@]}" \
      "$b/hosts/cli/bailacaras" --size 540x960 --persistent-data-path="$work/data" \
      >"$work/log" 2>&1 &
    pid=$!
    sleep "$settle"
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the app ended early; its log:" >&2
      cat "$work/log" >&2
      exit 1
    fi
    t0=$(cpu_ticks "$pid")
    sleep "$seconds"
    t1=$(cpu_ticks "$pid")
    rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
    hwm=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    printf "%-28s | %-44s | %9.1f | %7d | %8d\n" "$b" "${c:-default}" \
      "$(awk -v d="$((t1 - t0))" -v s="$seconds" -v t="$ticks" 'BEGIN {print 100 * d / t / s}')" \
      "$rss" "$hwm"
    rm -rf "$work"
  done
done
