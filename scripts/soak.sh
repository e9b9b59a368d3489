#!/usr/bin/env bash
# The long soak of the show over damaged data (the suite runs a short one):
#
#   scripts/soak.sh [MUTANTS [FIRST_SEED]]
#
# 1. In build-san/ (AddressSanitizer and UndefinedBehaviorSanitizer, made if
#    missing): MUTANTS mutants (default 300) of each of the seven data files, each
#    played for a second of every part on the virtual clock, in shards of 25
#    mutants run side by side (tests/show/DamagedData_gltest.cpp). A failing shard
#    names the file, the seed and the mutation; the same seed makes the same file.
# 2. In build/: the show made and played 100 times in one process, its resident
#    memory printed after each and checked flat (tests/show/ShowLoop_gltest.cpp).
#
# Logs are kept in build-san/test-output/soak/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mutants=${1:-300}
first=${2:-1}
shard=25
jobs=$(nproc)
files="Font_fnt cube_map_tga logo_tga bump_tga dna_svx cubo_svx qz_anoth_it"
start=$(date +%s)

[ -x "$root/build-san/brevanti_gl_tests" ] ||
    bash "$root/scripts/build.sh" "$root/build-san" -DBREVANTI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
[ -x "$root/build/brevanti_gl_tests" ] || bash "$root/scripts/build.sh" "$root/build"
logs="$root/build-san/test-output/soak"
rm -rf "$logs"
mkdir -p "$logs"

# One shard: FILE FIRST COUNT.
run_shard() {
    local log="$logs/$1-$2.log"
    if (cd "$root/build-san" && env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 BREVANTI_SOAK_SEED="$2" \
        BREVANTI_SOAK_MUTANTS="$3" ./brevanti_gl_tests \
        --gtest_filter="Files/DamagedData.MutantsOfTheFileArePlayedPastOrLeftOut/$1") \
        >"$log" 2>&1; then
        echo "ok    $1 seeds $2 to $(($2 + $3 - 1))"
    else
        echo "FAIL  $1 seeds $2 to $(($2 + $3 - 1)): $log"
        grep -E "mutant [0-9]+:|ERROR: AddressSanitizer|runtime error" "$log" | head -n 3 | sed 's/^/      /'
    fi
}
export -f run_shard
export root logs

echo "soak: $mutants mutants of each data file from seed $first, $jobs shards at a time"
for file in $files; do
    for ((seed = first; seed < first + mutants; seed += shard)); do
        count=$((first + mutants - seed < shard ? first + mutants - seed : shard))
        echo "$file $seed $count"
    done
done | xargs -P "$jobs" -L 1 bash -c 'run_shard "$@"' _ | tee "$logs/summary.txt"

echo "soak: the show played 100 times in one process"
(cd "$root/build" && env SDL_AUDIODRIVER=dummy BREVANTI_SHOW_LOOPS=100 ./brevanti_gl_tests \
    --gtest_filter=ShowLoop.ResidentMemoryStaysFlatOverManyShows) >"$logs/show_loop.log" 2>&1 &&
    loop=ok || loop=FAIL
grep "resident MiB after each show" "$logs/show_loop.log" | tee -a "$logs/summary.txt" || true
echo "$loop   show loop" | tee -a "$logs/summary.txt"

failed=$(grep -c '^FAIL' "$logs/summary.txt" || true)
echo "soak: $failed failures in $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ]
