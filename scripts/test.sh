#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite:
#   1. build/      the release build: unit, GL and end-to-end tests, then the fuzz smoke runs
#   2. build-web/  the show built for the browser, its page tested in Chromium, Firefox ESR
#                  and WebKitGTK
#   3. build-san/  the same code under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
start=$(date +%s)

bash "$root/scripts/install-deps.sh"

bash "$root/scripts/build.sh" "$root/build" -DBREVANTI_TESTS=ON -DBREVANTI_BENCH=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE fuzz-smoke
ctest --test-dir "$root/build" --output-on-failure -L fuzz-smoke

bash "$root/scripts/build-web.sh" "$root/build"
BREVANTI_VANTOR="$root/build/vantor" /usr/bin/python3 -m unittest discover -s "$root/tests/web" -v

bash "$root/scripts/build.sh" "$root/build-san" -DBREVANTI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$root/build-san" --output-on-failure -j "$jobs" -LE 'e2e|fuzz-smoke'

echo "test.sh: all suites passed in $(( $(date +%s) - start )) s"
