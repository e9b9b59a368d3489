# The test clock takes only rates and breaks its counter can count: the largest
# rate plays the whole show at once and ends it, and values beyond the counter
# are refused in one line, and so is a setting with more after its three numbers
# or a number that is not plain decimal (spaces around it, a sign, hex, inf);
# the show keeps the real clock (Esc still ends it).
# A rate of 1e300 used to overflow the conversion to ticks, and the show never ended.
source "$(dirname "$0")/common.bash"

errors=$(mktemp)
trap 'rm -f "$errors"; cleanup' EXIT
start_xvfb 1024x768

(cd "$BUILD_DIR" && exec env SDL_AUDIODRIVER=dummy BREVANTI_TEST_CLOCK=0:1e6:1e6 ./brevanti) \
    2>"$errors" &
SHOW_PID=$!
wait_exit 20
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE at a million times real speed"
[ -s "$errors" ] && fail "a rate of a million was refused: $(cat "$errors")"

# SETTING|WORDS: what the show says of it, in one line.
for entry in "0:1e300:1|is beyond the clock.*ignored$" "0:inf:1|wants BREAK:FAST:SLOW, ignored$" \
    "0:1e7:1|is beyond the clock.*ignored$" "0:50:1e-300|is beyond the clock.*ignored$" \
    "1e300:50:1|is beyond the clock.*ignored$" "1e10:50:1|is beyond the clock.*ignored$" \
    "5:1:1:extra|wants BREAK:FAST:SLOW, ignored$" "5:1:1x|wants BREAK:FAST:SLOW, ignored$" \
    " 5:1:1|wants BREAK:FAST:SLOW, ignored$" "5:1:1 |wants BREAK:FAST:SLOW, ignored$" \
    "0x10:2:2|wants BREAK:FAST:SLOW, ignored$" "-0:1:1|wants BREAK:FAST:SLOW, ignored$" \
    "5::1|wants BREAK:FAST:SLOW, ignored$"; do
    setting=${entry%%|*}
    (cd "$BUILD_DIR" && exec env SDL_AUDIODRIVER=dummy "BREVANTI_TEST_CLOCK=$setting" ./brevanti) \
        2>"$errors" &
    SHOW_PID=$!
    wait_window
    press Escape
    wait_exit 10
    cat "$errors"
    [ "$EXIT_CODE" -eq 0 ] || fail "$setting: exit code $EXIT_CODE after Esc"
    [ "$(wc -l <"$errors")" -eq 1 ] && grep -q "${entry#*|}" "$errors" ||
        fail "$setting was not refused in one line"
done
echo "PASS"
