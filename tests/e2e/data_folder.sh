# The show finds its data wherever it is started from: the working directory's
# data/ when there is one, else the data/ beside the program (a build tree), else
# an installed PREFIX/share/brevanti; with none of them it says so in one line
# that names the folders it looked in, and plays without its files.
source "$(dirname "$0")/common.bash"

work=$(mktemp -d)
errors="$work/errors"
cleanup_work() { cleanup; rm -rf "$work"; }
trap cleanup_work EXIT

# run_from DIR PROGRAM: starts PROGRAM with DIR as its working directory.
run_from() {
    (cd "$1" && exec env SDL_AUDIODRIVER=dummy "$2") 2>"$errors" &
    SHOW_PID=$!
    wait_window
}

# end_show: Esc, exit code 0.
end_show() {
    press Escape
    wait_exit 10
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc"
}

start_xvfb 1024x768

# From a folder without data/: the build tree's data/ beside the program.
mkdir -p "$work/elsewhere"
run_from "$work/elsewhere" "$BUILD_DIR/brevanti"
[ "$(readlink "/proc/$SHOW_PID/cwd")" = "$BUILD_DIR" ] || fail "the build's show reads from $(readlink "/proc/$SHOW_PID/cwd")"
end_show
! grep -q "no data/" "$errors" || fail "the build's show said it has no data"

# Installed under a prefix: PREFIX/share/brevanti/data.
cmake --install "$BUILD_DIR" --prefix "$work/prefix" >/dev/null
run_from "$work/elsewhere" "$work/prefix/bin/brevanti"
[ "$(readlink "/proc/$SHOW_PID/cwd")" = "$work/prefix/share/brevanti" ] || fail "the installed show reads from $(readlink "/proc/$SHOW_PID/cwd")"
end_show

# A working directory with its own data/ wins, even over an installed one.
mkdir -p "$work/own/data"
cp "$BUILD_DIR/data/Font.fnt" "$work/own/data/"
run_from "$work/own" "$work/prefix/bin/brevanti"
[ "$(readlink "/proc/$SHOW_PID/cwd")" = "$work/own" ] || fail "the show left a working directory that has data/"
end_show

# A lone program with no data anywhere: one line, and the show still plays.
mkdir -p "$work/lone/bin"
cp "$BUILD_DIR/brevanti" "$work/lone/bin/"
run_from "$work/elsewhere" "$work/lone/bin/brevanti"
end_show
real=$(cd "$work" && pwd -P)
told="brevanti: no data/ folder with the show's files in $real/elsewhere, $real/lone/bin or $real/lone/share/brevanti; the show runs without them"
[ "$(cat "$errors")" = "$told" ] || fail "no data: $(cat "$errors")"
echo "PASS"
