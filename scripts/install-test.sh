#!/usr/bin/env bash
# The installed program, checked from outside: installs the build into a
# temporary prefix and runs it from an unrelated folder (a flow, every
# command's help, a rendered dance where the program has `render`, the sandbox
# ad server); moves the prefix and runs it through a link; then makes the .deb
# with cpack and checks its files and Depends, and runs the program unpacked
# from it.
#
#   bash scripts/install-test.sh [BUILD_DIR]   (default: build; configured if need be)
set -euo pipefail
cd "$(dirname "$0")/.."
source_root=$(pwd)
build=$(realpath -m "${1:-build}")

fail() {
    echo "install-test: FAIL: $*" >&2
    exit 1
}
step() { echo "install-test: $*"; }

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)" --target bailacaras

tmp=$(mktemp -d "${TMPDIR:-/tmp}/bailacaras-install-XXXXXX")
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT

flow=01-startup-to-splash.yaml
# An unrelated folder holding nothing but the flow: no assets, no source tree.
elsewhere="$tmp/elsewhere"
mkdir -p "$elsewhere/flows"
cp "flows/$flow" "$elsewhere/flows/"

# run_flow BINARY OUT: the start-up flow, from the unrelated folder.
run_flow() {
    (cd "$elsewhere" && "$1" flow "flows/$flow" --out "$2" >"$2.stdout" 2>&1) ||
        fail "the flow failed with $1; its output:$(echo; tail -n 20 "$2.stdout")"
}

# expect_data_from OUT FOLDER: the run's sandbox server served FOLDER's data.
expect_data_from() {
    grep -qF "adserver: serving $2/servers/adserver/data at" "$1/log.txt" ||
        fail "the run in $1 did not serve $2's data; its log says:$(echo; grep adserver "$1/log.txt")"
}

# 1. Installed into a prefix, run from elsewhere.
prefix="$tmp/prefix"
step "installing into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
bin="$prefix/bin/bailacaras"
data="$prefix/share/bailacaras"
[ -x "$bin" ] || fail "no $bin"
for f in assets/ui assets/music servers/adserver/data/get_app_cliente.json \
         servers/adserver/data/get_campanas_cliente.json servers/adserver/data/publi; do
    [ -e "$data/$f" ] || fail "the install lacks $data/$f"
done

step "a flow from $elsewhere"
run_flow "$bin" "$tmp/installed"
expect_data_from "$tmp/installed" "$data"
# The same flow from the build tree draws the same splash menu: the installed
# assets are whole.
run_flow "$build/hosts/cli/bailacaras" "$tmp/built"
cmp -s "$tmp/installed/splash.png" "$tmp/built/splash.png" ||
    fail "the installed program's splash differs from the build tree's"

step "every command's help"
commands=$(cd "$elsewhere" && "$bin" --help | sed -nE 's/^  bailacaras ([a-z][a-z-]*).*/\1/p' | grep -v '^help$' | sort -u)
for c in $commands; do
    (cd "$elsewhere" && "$bin" "$c" --help >/dev/null 2>&1) || fail "bailacaras $c --help failed"
done
(cd "$elsewhere" && "$bin" --version | grep -q '^bailacaras ') || fail "no version"
(cd "$elsewhere" && "$bin" settings >/dev/null) || fail "bailacaras settings failed"

# The main job, where the program has it: a dance rendered to an MP4.
if grep -qx render <<<"$commands"; then
    step "a dance rendered"
    (cd "$elsewhere" && "$bin" render --dance 1 -o dance.mp4 >"$tmp/render.out" 2>&1) ||
        fail "bailacaras render failed:$(echo; tail -n 20 "$tmp/render.out")"
    [ "$(head -c 8 "$elsewhere/dance.mp4" | tail -c 4)" = ftyp ] ||
        fail "bailacaras render wrote no MP4"
fi

step "the sandbox ad server alone"
: >"$tmp/adserver.out"  # there before the server's shell opens it
(cd "$elsewhere" && exec "$bin" adserver --port 0 >"$tmp/adserver.out" 2>&1) &
server_pid=$!
url=""
for _ in $(seq 100); do
    url=$(sed -nE 's/^adserver: serving .* at (http:[^ ]*)$/\1/p' "$tmp/adserver.out")
    [ -n "$url" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$url" ] || fail "the ad server did not start:$(echo; cat "$tmp/adserver.out")"
grep -qF "serving $data/servers/adserver/data at" "$tmp/adserver.out" ||
    fail "the ad server serves other data: $(cat "$tmp/adserver.out")"
curl -sf "${url%/}/get_campanas_cliente" -o "$tmp/campanas.json" ||
    fail "the ad server did not answer get_campanas_cliente"
# The campaigns are the installed file with the server's own address filled in.
sed "s|{{base_url}}|$url|g" "$data/servers/adserver/data/get_campanas_cliente.json" |
    cmp -s - "$tmp/campanas.json" || fail "get_campanas_cliente is not the installed file"
page=publi/htmls/defaultBannerAndroid.html
curl -sf "${url%/}/$page" -o "$tmp/page.html" || fail "the ad server did not serve /$page"
cmp -s "$tmp/page.html" "$data/servers/adserver/data/$page" || fail "/$page is not the installed page"
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""

# 2. The prefix moved, the program started through a link: it finds its data
# from where the binary really is, with no path of the first place kept.
step "the prefix moved, run through a link"
moved="$tmp/moved"
mv "$prefix" "$moved"
ln -s "$moved/bin/bailacaras" "$elsewhere/bc"
run_flow "$elsewhere/bc" "$tmp/moved-run"
expect_data_from "$tmp/moved-run" "$moved/share/bailacaras"
cmp -s "$tmp/moved-run/splash.png" "$tmp/built/splash.png" ||
    fail "the moved program's splash differs from the build tree's"
# Without its own pictures it has none: nothing comes from the source tree.
rm -rf "$moved/share/bailacaras/assets/ui"
if (cd "$elsewhere" && ./bc flow "flows/$flow" --out "$tmp/no-pictures" >/dev/null 2>&1); then
    fail "the flow passed without the installed pictures"
fi
grep -qF "not found in $moved/share/bailacaras/assets" "$tmp/no-pictures/log.txt" ||
    fail "the run without pictures did not look for them in $moved/share/bailacaras/assets"
rm -f "$elsewhere/bc"

# 3. The .deb.
step "cpack"
(cd "$build" && cpack -G DEB >"$tmp/cpack.out" 2>&1) || fail "cpack failed:$(echo; cat "$tmp/cpack.out")"
deb=$(sed -nE 's/^CPack: - package: (.*\.deb) generated\.$/\1/p' "$tmp/cpack.out")
[ -f "$deb" ] || fail "cpack made no .deb:$(echo; cat "$tmp/cpack.out")"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/bailacaras ./usr/bin/bailacaras-window ./usr/share/bailacaras/assets/ui/ \
         ./usr/share/bailacaras/servers/adserver/data/get_app_cliente.json; do
    grep -qxF "$f" <<<"$contents" || fail "the .deb lacks $f"
done
stray=$(grep -vE '^\./(usr/((bin|share)/)?)?$|^\./usr/bin/bailacaras(-window)?$|^\./usr/share/bailacaras/' <<<"$contents" || true)
[ -z "$stray" ] || fail "the .deb holds files elsewhere: $(head -n 5 <<<"$stray")"
depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-comfortaa fonts-dejavu-core libc6 libcairo2 libsdl2-2.0-0 libavcodec59 libsqlite3-0; do
    grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "the .deb's Depends lacks $p: $depends"
done
# Every dependency is met on this machine, which runs the program: by an
# installed package, or by one that provides it (dpkg-shlibdeps names a library
# as "liblapack3 | liblapack.so.3", the second a virtual package).
provided=$(dpkg-query -W -f='${Status}\t${Package}, ${Provides}\n' 2>/dev/null |
    grep '^install ok installed' | cut -f2 | sed -E 's/ \([^)]*\)//g; s/, /\n/g')
while IFS= read -r item; do
    met=false
    for p in $(sed -E 's/ \([^)]*\)//g; s/\|/ /g' <<<"$item"); do
        if grep -qxF "$p" <<<"$provided"; then met=true; break; fi
    done
    $met || fail "the .deb depends on $item, which nothing installed here provides"
done < <(sed -E 's/, /\n/g' <<<"$depends")
step "the program unpacked from the .deb"
dpkg-deb -x "$deb" "$tmp/deb"
run_flow "$tmp/deb/usr/bin/bailacaras" "$tmp/deb-run"
expect_data_from "$tmp/deb-run" "$tmp/deb/usr/share/bailacaras"
cmp -s "$tmp/deb-run/splash.png" "$tmp/built/splash.png" ||
    fail "the packaged program's splash differs from the build tree's"

step "passed ($(basename "$deb"): $(du -h "$deb" | cut -f1))"
