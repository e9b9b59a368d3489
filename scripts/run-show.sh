#!/usr/bin/env bash
# Installs what building and running the show needs, builds the show, its data
# and vantor (no tests), and starts the show from build/. On a machine with no
# display (a server, CI) it renders the show to brevanti.mp4 in the repository
# instead, with ffmpeg installed for that, so there is still a show to watch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" show
bash "$root/scripts/build.sh" "$root/build" -DBREVANTI_TESTS=OFF -DBREVANTI_BENCH=OFF
# The show's own test for a display, so the choice is the one the show would make.
if "$root/build/vantor" display >/dev/null 2>&1; then
  cd "$root/build"
  exec ./brevanti
fi
echo "run-show: no display here, so the show goes to $root/brevanti.mp4 instead (watch it with any video player)"
bash "$root/scripts/install-deps.sh" video
exec "$root/build/vantor" capture --video "$root/brevanti.mp4"
