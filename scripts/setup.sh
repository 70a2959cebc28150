#!/usr/bin/env bash
# Installs every Debian package bailacaras needs to build, test and benchmark.
# This is the single list of system dependencies. Safe to run again.
set -euo pipefail

packages=(
  # toolchain and build
  build-essential cmake ninja-build pkg-config git clang-format
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev hyperfine libvips-tools curl
  clang libclang-rt-14-dev
  # preference store
  libsqlite3-dev sqlite3
  # HTTP, JSON, the sandbox ad server, locale names
  libcurl4-openssl-dev libssl-dev openssl libcpp-httplib-dev nlohmann-json3-dev libicu-dev
  # images
  libpng-dev libturbojpeg0-dev libjpeg62-turbo-dev libexif-dev
  # 2D drawing, text, fonts
  libcairo2-dev libpango1.0-dev fonts-comfortaa fonts-dejavu-core
  # physics
  libbox2d-dev
  # face finding (dlib's built-in HOG face detector)
  libdlib-dev
  # audio, video, recording
  ffmpeg libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavdevice-dev
  libyuv-dev
  # file: addresses for the folders the desktop opens
  libglib2.0-dev
  # music
  libfluidsynth-dev libvorbis-dev fluid-soundfont-gm timgm6mb-soundfont
  # scripted flows
  libyaml-cpp-dev tzdata
  # desktop window host
  libsdl2-dev xdg-utils
  # the window under a virtual display (its tests and benchmark; the web views' tests)
  xvfb xauth
  # in-app web views: WebKitGTK and the sandbox its page processes run in
  libwebkit2gtk-4.1-dev bubblewrap
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
