#!/usr/bin/env bash
# The whole show under valgrind, on the virtual clock at two frames a second and
# ended by Esc in its last seconds (tests/show/WholeShow_gltest.cpp):
#
#   scripts/valgrind-show.sh [--memcheck-only] [BUILD_DIR]   (default build/, made if missing)
#
# 1. memcheck: every error, and every block the program loses (definitely,
#    indirectly or possibly), fails the run. What Mesa's driver, LLVM, the X and
#    EGL libraries and the dynamic loader keep or lose is theirs: it is suppressed
#    by object name in tests/valgrind/driver.supp. A blank suppression for each
#    report left is written to the log, to judge whether it is ours.
# 2. massif: the peak of the heap and what holds it at the peak, printed; and,
#    without valgrind, the peak resident set of the same run (the driver's own
#    mappings included), as /usr/bin/time measures it.
#
# About a minute and a half for memcheck, one more for massif (the suite runs
# memcheck alone as the CTest check valgrind_show). Logs are kept in
# BUILD_DIR/test-output/valgrind/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
memcheck_only=false
if [ "${1:-}" = --memcheck-only ]; then
    memcheck_only=true
    shift
fi
build=$(realpath -m "${1:-$root/build}")
[ -x "$build/brevanti_gl_tests" ] || bash "$root/scripts/build.sh" "$build"
logs="$build/test-output/valgrind"
mkdir -p "$logs"
test_filter=--gtest_filter=WholeShow.PlaysToEscInItsLastSeconds
run() { (cd "$build" && env SDL_AUDIODRIVER=dummy valgrind "$@" ./brevanti_gl_tests "$test_filter"); }

echo "valgrind-show: memcheck"
status=0
# Objects unloaded before the leak report keep their names (--keep-debuginfo), so
# that the driver's frames can be told by object.
run --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
    --keep-debuginfo=yes --num-callers=40 --gen-suppressions=all \
    --suppressions="$root/tests/valgrind/driver.supp" \
    --log-file="$logs/memcheck.log" >"$logs/memcheck.out" 2>&1 || status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|suppressed:" \
    "$logs/memcheck.log" | sed 's/^==[0-9]*== */  /'
grep -q "\[  PASSED  \] 1 test" "$logs/memcheck.out" || { echo "valgrind-show: the show did not play through"; status=1; }

if [ "$memcheck_only" = true ]; then
    [ "$status" -eq 0 ] && echo "valgrind-show: no errors and no leaks of our own" ||
        echo "valgrind-show: FAILED, see $logs/memcheck.log"
    exit "$status"
fi

echo "valgrind-show: massif"
run --tool=massif --massif-out-file="$logs/massif.heap" >"$logs/massif.out" 2>&1
ms_print "$logs/massif.heap" >"$logs/massif.txt"
# The peak snapshot's total, and its largest holders.
awk '/\(peak\)/ { match($0, /[0-9]+ \(peak\)/); peak = substr($0, RSTART, RLENGTH - 7) }
     peak != "" && $1 == peak && $3 ~ /^[0-9,]+$/ { gsub(",", "", $3); printf "  peak heap: %.1f MiB\n", $3 / 1048576; inside = 1; next }
     inside && /^->/ && shown < 4 { sub(/^->/, "    "); print; ++shown }
     inside && /^ *[0-9]+ +[0-9,]+ +[0-9,]+/ { inside = 0 }' "$logs/massif.txt" | cut -c1-110
resident=$( (cd "$build" && env SDL_AUDIODRIVER=dummy /usr/bin/time -f %M ./brevanti_gl_tests \
    "$test_filter") 2>&1 >/dev/null | tail -n1)
echo "  peak resident set without valgrind: $((resident / 1024)) MiB"
echo "  (ms_print output in $logs/massif.txt)"

[ "$status" -eq 0 ] && echo "valgrind-show: no errors and no leaks of our own" ||
    echo "valgrind-show: FAILED, see $logs/memcheck.log"
exit "$status"
