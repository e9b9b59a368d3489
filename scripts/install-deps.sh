#!/usr/bin/env bash
# Installs the Debian packages Brevanti needs, by group:
#   install-deps.sh show    building and running the show and vantor
#   install-deps.sh video   vantor capture --video (ffmpeg)
#   install-deps.sh web     the browser build and its tests (scripts/build-web.sh)
#   install-deps.sh         everything: the above and the test and check toolchain
# Idempotent: packages already present are left alone, and apt-get update runs at
# most once, only when something is missing.
set -euo pipefail

show_packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libx11-dev libgl1-mesa-dev libglu1-mesa-dev libgles-dev
  libopenmpt-dev libfreetype-dev fonts-dejavu-core
  libjpeg62-turbo-dev libpng-dev
)
video_packages=(ffmpeg)
# The browser build (emscripten) and its tests in three engines: headless Chromium
# over its DevTools protocol, Firefox ESR over WebDriver BiDi and WebKitGTK's
# MiniBrowser under WebKitWebDriver, the last two in an X server of their own
# (Xvfb), with GStreamer to decode and play the song and a private PulseAudio
# with a null sink for the runs with a sound server; driven from Python, the
# frames compared with Pillow and NumPy.
web_packages=(
  emscripten chromium ffmpeg python3 python3-websocket python3-pil python3-numpy
  firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb xauth pulseaudio
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
test_packages=(
  clang-format libegl1-mesa-dev
  openmpt123 libxmp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps x11-utils imagemagick
  clang libclang-rt-14-dev valgrind
  python3 man-db
  lintian desktop-file-utils appstream
)

packages=()
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(all)
for group in "${groups[@]}"; do
  case "$group" in
    show) packages+=("${show_packages[@]}") ;;
    video) packages+=("${video_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    all) packages+=("${show_packages[@]}" "${video_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
    *) echo "usage: install-deps.sh [show|video|web|all]..." >&2; exit 2 ;;
  esac
done

# One query for all of them: a package is present when dpkg calls it installed.
declare -A present=()
while read -r name; do
  present[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${present[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  if [ ${#packages[@]} -eq 1 ]; then
    echo "install-deps: the 1 package is present"
  else
    echo "install-deps: all ${#packages[@]} packages are present"
  fi
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
