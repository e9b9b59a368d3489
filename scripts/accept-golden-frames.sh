#!/usr/bin/env bash
# Takes the frames the last run of the show's golden-frame test saw
# (build/test-output/golden/, reduced to 160 x 120) as the new references in
# tests/show/golden/. Look at them first: a reference guards what was looked at.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seen="$build/test-output/golden"
[ -d "$seen" ] || { echo "accept-golden-frames: run the ShowFrames test first ($seen is missing)" >&2; exit 1; }
mkdir -p "$root/tests/show/golden"
cp -v "$seen"/frame_*.png "$root/tests/show/golden/"
