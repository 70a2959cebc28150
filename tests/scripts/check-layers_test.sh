#!/usr/bin/env bash
# check-layers.sh on small trees of its own: a clean tree passes, and each kind
# of climbing include fails, named by file and line.
set -euo pipefail
check="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# tree NAME: a fresh tree where app/ uses everything below it, as it may.
tree() {
    local t="$tmp/$1"
    mkdir -p "$t/app" "$t/ads" "$t/common" "$t/face"
    printf '#include "ads/PubliController.h"\n#include "common/AppLook.h"\n' >"$t/app/A.cpp"
    printf '#include "common/SceneNames.h"\n#include "platform/engine/Engine.h"\n' >"$t/ads/B.cpp"
    printf '// The app/ folder builds the scenes; "app/AppScenes.h" registers them.\n' >"$t/common/C.h"
    echo "$t"
}

# expect_failure TREE TEXT: the check fails and names TEXT.
expect_failure() {
    local out
    if out="$(bash "$check" "$1" 2>&1)"; then fail "passed with $2 planted"; fi
    grep -qF -- "$2" <<<"$out" || fail "did not name $2 in: $out"
}

clean="$(tree clean)"
bash "$check" "$clean" >/dev/null || fail "a clean tree failed"

t="$(tree feature)"
printf '#include <vector>\n\n  #include "app/AppLook.h"\n' >>"$t/face/D.cpp"
expect_failure "$t" "face/D.cpp:3:"

t="$(tree vocabulary)"
printf '#include <app/SceneNames.h>\n' >>"$t/common/C.h"
expect_failure "$t" "common/C.h:2:"

t="$(tree downward)"
printf '#include "ads/CoinsController.h"\n' >"$t/common/E.cpp"
expect_failure "$t" "common/E.cpp:1:"
echo "check-layers: all cases behave"
