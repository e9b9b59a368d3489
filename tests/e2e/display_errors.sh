# Errors of the window system end the show with its own message and exit code 1,
# not with Xlib's report: a request the display refuses while the window is made
# (forcing indirect GLX on Xvfb, which offers none, makes the driver's context
# request fail as a broken driver's does) says that the display area could not be
# made, then what the display said; the display going away while the show plays
# says so.
source "$(dirname "$0")/common.bash"

errors=$(mktemp)
trap 'rm -f "$errors"; cleanup' EXIT

start_xvfb 1024x768
code=0
(cd "$BUILD_DIR" && exec timeout 20 env SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_INDIRECT=1 ./brevanti) \
    2>"$errors" || code=$?
cat "$errors"
[ "$code" -eq 1 ] || fail "exit code $code after the display refused a request"
grep -q "X Error of failed request" "$errors" && fail "Xlib's own report, not the show's"
[ "$(sed -n 1p "$errors")" = "svxVantor Error: when init'ing display area" ] ||
    fail "the failed window was not told first"
told=$(grep -c "^svxVantor Error: when talking to the display: BadValue" "$errors" || true)
[ "$told" -eq 1 ] || fail "the refused request was told $told times"
[ "$(wc -l <"$errors")" -eq 2 ] || fail "more than the window and the request were told"

(cd "$BUILD_DIR" && exec env SDL_AUDIODRIVER=dummy ./brevanti) 2>"$errors" &
SHOW_PID=$!
wait_window
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
wait_exit 10
cat "$errors"
[ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE after the display went away"
grep -q "^svxVantor Error: lost the connection to the display$" "$errors" ||
    fail "the lost display was not told"
grep -q "XIO\|X connection to" "$errors" && fail "Xlib's own report, not the show's"
echo "PASS"
