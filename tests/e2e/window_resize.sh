# The show's window given another size (as a window manager or a user's tool
# does) draws over its whole client area at that size, and again after it is
# given its own size back: during the first white flash, held for eighteen real
# seconds by the test clock, every pixel of the client area is white. The desktop
# is black, so a column the show leaves undrawn cannot pass for white.
source "$(dirname "$0")/common.bash"

start_xvfb 1280x1024 black
start_show BREVANTI_TEST_CLOCK=65.31:40:0.005
wait_window

# darkest WIDTHxHEIGHT: the darkest pixel of the window's corner, 0 to 1.
darkest() {
    import -window root "$SHOTS/resize.png"
    convert "$SHOTS/resize.png" -crop "$1+0+0" +repage -colorspace Gray -format '%[fx:minima]' info:
}

# white_at WIDTH HEIGHT: waits until the window has that size and is white all over
# in two pictures in a row (the title part's own flash before it lasts a few ms).
white_at() {
    local i low=0 white=0
    for i in $(seq 100); do
        geometry
        low=0
        [ "${WIN_W}x$WIN_H" = "$1x$2" ] && low=$(darkest "$1x$2")
        if awk -v l="$low" 'BEGIN { exit !(l > 0.99) }'; then
            white=$((white + 1))
            if [ "$white" -eq 2 ]; then
                cp "$SHOTS/resize.png" "$SHOTS/resize_$1x$2.png"
                echo "$1 x $2: darkest pixel $low"
                return 0
            fi
        else
            white=0
        fi
        sleep 0.1
    done
    fail "at ${WIN_W}x$WIN_H (wanted $1x$2) the darkest pixel of the client area is $low, not white"
}

white_at 640 480
xdotool windowsize "$WINDOW" 1000 600
white_at 1000 600
xdotool windowsize "$WINDOW" 640 480
white_at 640 480
# Nothing is drawn outside the window once it is small again.
desktop=$(convert "$SHOTS/resize_640x480.png" -crop 640x544+640+0 +repage -colorspace Gray -format '%[fx:mean]' info:)
awk -v d="$desktop" 'BEGIN { exit !(d < 0.01) }' || fail "the desktop beside the window is $desktop"

press Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc"
echo "PASS"
