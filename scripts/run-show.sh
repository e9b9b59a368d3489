#!/usr/bin/env bash
# Installs what is missing, builds, and starts the show from build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
cd "$root/build"
exec ./brevanti
