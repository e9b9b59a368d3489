# When the display offers exactly 640 x 480 at 32 bits per pixel, the show
# covers it with a fullscreen window.
source "$(dirname "$0")/common.bash"

start_xvfb 640x480
start_show
wait_window
wait_title "^It's done\.\.\.$" 5

geometry
[ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "0,0,640,480" ] || fail "window at $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
# Unlike the captioned window, the fullscreen one carries no fixed-size frame.
if xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q "minimum size"; then
    fail "a captioned window, not fullscreen"
fi
import -window root "$SHOTS/fullscreen_640x480.png"

press Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc"
echo "PASS"
