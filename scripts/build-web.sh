#!/usr/bin/env bash
# Builds the show for the browser into build-web/: index.html, brevanti.js and
# brevanti.wasm, the show's data and its song. Serve it with any static web
# server, e.g. python3 -m http.server -d build-web, and open the address it gives.
# build-web/brevanti.html holds all of it in one file, which plays from the disk.
#
#   scripts/build-web.sh [NATIVE_BUILD]
#
# The data, the text page and the song are made by the native programs, so a
# native build (build/ by default) is configured if need be and its tools built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=${1:-$root/build}
site=$root/build-web
tree=$site/.cmake

bash "$root/scripts/install-deps.sh" show video web

if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" -G Ninja -DBREVANTI_TESTS=OFF -DBREVANTI_BENCH=OFF
fi
cmake --build "$host" --target vantor textpage song brevanti_picture_data brevanti_scene_data

# Debian's emscripten runs its JavaScript tools under the machine's node, which
# finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBREVANTI_HOST_BUILD="$host" -DBREVANTI_WEB_SITE="$site" >/dev/null
cmake --build "$tree"
echo "build-web: the page is in $site ($(du -sh --exclude=.cmake --exclude=brevanti.html "$site" |
  cut -f1)); serve it with python3 -m http.server -d $site, or open $site/brevanti.html" \
  "($(du -h "$site/brevanti.html" | cut -f1)), the show in one file"
