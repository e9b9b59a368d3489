# When no window with an OpenGL context can be made (SDL's dummy video driver
# has no OpenGL), the show says why and exits 1 without going on.
source "$(dirname "$0")/common.bash"

errors=$(mktemp)
code=0
(cd "$BUILD_DIR" && exec timeout 20 env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./brevanti) 2>"$errors" || code=$?
cat "$errors"
message=$(grep -c "^svxVantor Error: when init'ing display area$" "$errors" || true)
# Then the reason, in what SDL said.
reason=$(grep -c "^brevanti: making the window: .*OpenGL" "$errors" || true)
rm -f "$errors"
[ "$code" -eq 1 ] || fail "exit code $code when the window cannot be made"
[ "$message" -eq 1 ] || fail "the error was not told once"
[ "$reason" -eq 1 ] || fail "the reason was not told"
echo "PASS"
