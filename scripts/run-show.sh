#!/usr/bin/env bash
# Installs what building and running the show needs, builds the show, its data
# and vantor (no tests), and starts the show from build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" show
bash "$root/scripts/build.sh" "$root/build" -DBREVANTI_TESTS=OFF -DBREVANTI_BENCH=OFF
cd "$root/build"
exec ./brevanti
