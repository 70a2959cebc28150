#!/usr/bin/env bash
# The layering rule, checked: the feature folders and the shared vocabulary
# stand below app/, so none of them includes app/; and common/ stands below the
# feature folders, so it includes none of them. Prints each offending include
# as FILE:LINE: TEXT and exits 1 when there is one.
#
#   bash scripts/check-layers.sh [SOURCE_ROOT]   (default: this repository)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

features=(face stage recording ads houseads consent)

# offending FOLDER... -- PATTERN: the includes of FOLDER... that match PATTERN.
offending() {
    local dirs=() pattern
    while [ "$1" != "--" ]; do
        [ -d "$1" ] && dirs+=("$1")
        shift
    done
    pattern="$2"
    [ ${#dirs[@]} -eq 0 ] && return 0
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)/" "${dirs[@]}" || true
}

found=0
report() {
    local why="$1" lines="$2"
    [ -z "$lines" ] && return 0
    found=1
    while IFS= read -r line; do echo "$line   <- $why" >&2; done <<<"$lines"
}

report "includes app/" "$(offending "${features[@]}" common -- app)"
report "common/ includes a feature folder" \
    "$(offending common -- "$(IFS='|'; echo "${features[*]}")")"

if [ "$found" -ne 0 ]; then
    echo "check-layers: app/ builds on the folders below it, never the other way round" >&2
    exit 1
fi
echo "check-layers: no folder includes one above it"
