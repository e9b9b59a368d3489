# Shared steps of the end-to-end checks (sourced; not a test of its own).
# Each check starts its own Xvfb on a display number the server picks itself,
# runs the real brevanti from the build directory, and stops both on exit.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: bash SCRIPT BUILD_DIR}" && pwd)
SHOTS="$BUILD_DIR/test-output/e2e"
mkdir -p "$SHOTS"
XVFB_PID=
SHOW_PID=
XAUTHORITY=/dev/null
export XAUTHORITY

cleanup() {
    if [ -n "$SHOW_PID" ] && kill -0 "$SHOW_PID" 2>/dev/null; then
        kill "$SHOW_PID" 2>/dev/null || true
        wait "$SHOW_PID" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -f "${DISPLAY_FILE:-}"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_xvfb WIDTHxHEIGHT [black]: a white desktop, so that the show's window stands
# out in shots; or a black one, where white must be the show's own.
start_xvfb() {
    DISPLAY_FILE=$(mktemp)
    local root=-wr
    [ "${2:-}" = black ] && root=-br
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp $root 3>"$DISPLAY_FILE" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        if [ -s "$DISPLAY_FILE" ]; then
            DISPLAY=":$(head -n1 "$DISPLAY_FILE")"
            export DISPLAY
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        fi
        sleep 0.1
    done
    fail "Xvfb did not start"
}

# start_show [VAR=VALUE ...]: the show from the build directory, as a user starts it.
start_show() {
    (cd "$BUILD_DIR" && exec env SDL_AUDIODRIVER=dummy "$@" ./brevanti) &
    SHOW_PID=$!
}

# wait_window: sets WINDOW to the show's window once it is mapped.
wait_window() {
    local i
    for i in $(seq 150); do
        WINDOW=$(xdotool search --onlyvisible --pid "$SHOW_PID" 2>/dev/null | head -n1 || true)
        [ -n "$WINDOW" ] && return 0
        kill -0 "$SHOW_PID" 2>/dev/null || fail "the show ended before its window appeared"
        sleep 0.1
    done
    fail "no window appeared"
}

# press KEY: a tap, the release sent straight after the press, as scripts, remote
# desktops and key remappers send keys: the show handles both before it looks at
# the keys, and the press must still count.
press() {
    xdotool key --delay 0 "$1"
}

# wait_title REGEX SECONDS
wait_title() {
    local i title=
    for i in $(seq $(($2 * 10))); do
        title=$(xdotool getwindowname "$WINDOW" 2>/dev/null || true)
        if [[ "$title" =~ $1 ]]; then
            return 0
        fi
        sleep 0.1
    done
    fail "title is '$title', expected /$1/"
}

# wait_exit SECONDS: sets EXIT_CODE.
wait_exit() {
    local i
    for i in $(seq $(($1 * 10))); do
        if ! kill -0 "$SHOW_PID" 2>/dev/null; then
            EXIT_CODE=0
            wait "$SHOW_PID" || EXIT_CODE=$?
            SHOW_PID=
            return 0
        fi
        sleep 0.1
    done
    fail "the show did not end within $1 s"
}

# wait_file_size FILE BYTES SECONDS: until FILE holds at least BYTES.
wait_file_size() {
    local i size=0
    for i in $(seq $(($3 * 10))); do
        size=$(stat -c %s "$1" 2>/dev/null || echo 0)
        [ "$size" -ge "$2" ] && return 0
        kill -0 "$SHOW_PID" 2>/dev/null || fail "the show ended with $1 at $size bytes"
        sleep 0.1
    done
    fail "$1 holds $size bytes after $3 s, expected $2"
}

# geometry: sets WIN_X WIN_Y WIN_W WIN_H of WINDOW.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WINDOW" | sed -n 's/^X=/WIN_X=/p; s/^Y=/WIN_Y=/p; s/^WIDTH=/WIN_W=/p; s/^HEIGHT=/WIN_H=/p')"
}

# mean_brightness FILE: 0 (black) to 1 (white) over the show's 640 x 480 corner.
mean_brightness() {
    convert "$1" -crop 640x480+0+0 +repage -colorspace Gray -format '%[fx:mean]' info:
}

# save_with_s OUT: S pressed in vantor play, whose standard output is the file OUT;
# sets SAVED to the frame it says it wrote.
save_with_s() {
    press s
    local i
    for i in $(seq 100); do
        grep -q "^vantor play: saved " "$1" && break
        sleep 0.1
    done
    SAVED=$(sed -n 's/^vantor play: saved //p' "$1")
    [ -n "$SAVED" ] || fail "S saved nothing: $(cat "$1")"
}

# same_as_capture SCALE FOLDER: the frame SAVED holds against the one vantor capture
# draws at its moment, byte for byte (capture writes into FOLDER); sets FRAME and
# SECONDS_SAVED to the frame's number and time.
same_as_capture() {
    SECONDS_SAVED=$(basename "$SAVED" .png)
    SECONDS_SAVED=${SECONDS_SAVED#frame_at_}
    FRAME=$(awk -v t="$SECONDS_SAVED" 'BEGIN { printf "%d", t * 60 + 0.5 }')
    # The name's time is cut to thousandths: capture takes the first frame at or
    # after it, which is the frame saved.
    (cd "$BUILD_DIR" && ./vantor capture --at "$SECONDS_SAVED" --scale "$1" --frames "$2") \
        >/dev/null || fail "capture --at $SECONDS_SAVED failed"
    local captured
    captured=$(printf '%s/frame_%06d.png' "$2" "$FRAME")
    cmp -s "$SAVED" "$captured" ||
        fail "the frame saved at $SECONDS_SAVED s (scale $1) is not capture's frame $FRAME: $(compare -metric AE "$SAVED" "$captured" null: 2>&1) pixels differ"
}
