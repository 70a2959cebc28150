#!/usr/bin/env bash
# Start-up to the splash menu: the whole `bailacaras flow` run of the start-up
# flow (launch, first scene, splash menu, its checks), timed as a process, with
# its peak memory. Given a second build (one of another commit, say), both are
# measured in turn in the same run.
#
#   bench/startup/run.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
builds=("${1:?usage: run.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]}")
[ -n "${2:-}" ] && builds+=("$2")
runs=${3:-9}
flow="$root/flows/01-startup-to-splash.yaml"
work=$(mktemp -d /tmp/bc-startup-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
one() {  # build, run number
  /usr/bin/time -f "%e %M" -o "$work/t" "$1/hosts/cli/bailacaras" flow "$flow" --out "$work/out" \
    >"$work/log" 2>&1 || { echo "the flow failed with $1; its output:" >&2; cat "$work/log" >&2; exit 1; }
  cat "$work/t" >>"$work/times.$2"
}
for b in "${!builds[@]}"; do one "${builds[$b]}" "$b"; : >"$work/times.$b"; done  # warm-up
for _ in $(seq "$runs"); do
  for b in "${!builds[@]}"; do one "${builds[$b]}" "$b"; done
done
printf "%-40s | %14s | %14s | %s\n" build "median wall s" "median peak MiB" "runs"
for b in "${!builds[@]}"; do
  printf "%-40s | %14s | %14s | %s\n" "${builds[$b]}" \
    "$(cut -d' ' -f1 "$work/times.$b" | median)" \
    "$(cut -d' ' -f2 "$work/times.$b" | median | awk '{printf "%.1f", $1 / 1024}')" "$runs"
done
