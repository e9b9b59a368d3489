#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each one for
# the given number of seconds (default 30) on its seed corpus. Exits non-zero
# when a target finds a crash; the reproducer is left in build-fuzz/findings/.
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${BREVANTI_FUZZ_DIR:-$root/build-fuzz}
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found, nothing to do"
    exit 0
fi
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANTI_FUZZ=ON >/dev/null
cmake --build "$out" >/dev/null
# The readers' test inputs, written by the tests of the ordinary build (when there
# is one) as the target brevanti_fuzz_seeds; BREVANTI_SEED_DIR names seeds made elsewhere.
build=${BREVANTI_BUILD_DIR:-$root/build}
if [ -z "${BREVANTI_SEED_DIR:-}" ] && [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target brevanti_fuzz_seeds >/dev/null
fi
seed_dir=${BREVANTI_SEED_DIR:-$build/fuzz-seeds}
mkdir -p "$out/findings"
status=0
for target in "$out"/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$out/corpus/$name"
    mkdir -p "$corpus"
    # Seeds: any kept beside the targets, and the tests' inputs.
    reader=${name%_fuzz}
    for seeds in "$root/fuzz/seeds/$reader" "$seed_dir/$reader"; do
        [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
    done
    echo "fuzz: $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -artifact_prefix="$out/findings/$name-" \
        -print_final_stats=1 "$corpus" >"$out/$name.log" 2>&1; then
        echo "fuzz: $name FAILED, see $out/$name.log"
        tail -30 "$out/$name.log"
        status=1
    else
        grep -E 'stat::number_of_executed_units|stat::new_units_added' "$out/$name.log" | sed "s/^/fuzz: $name /"
    fi
done
exit $status
