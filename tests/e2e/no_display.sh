# With no display at all the show says so in one line and exits 1, rather than
# playing into an invisible window.
source "$(dirname "$0")/common.bash"

errors=$(mktemp)
code=0
(cd "$BUILD_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ./brevanti) 2>"$errors" || code=$?
cat "$errors"
lines=$(wc -l <"$errors")
grep -q "no display" "$errors" || { rm -f "$errors"; fail "no word about the display"; }
rm -f "$errors"
[ "$code" -eq 1 ] || fail "exit code $code with no display"
[ "$lines" -eq 1 ] || fail "$lines lines on standard error, expected one"
echo "PASS"
