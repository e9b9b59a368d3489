# On a desktop larger than the show, the show is a captioned 640 x 480 window at
# the top-left; F12 puts the frame-rate readout in the title, which says the show's
# 60 frames a second, though Xvfb has no vertical sync; Esc ends it with 0.
# Each key is a tap, its release sent straight after the press.
source "$(dirname "$0")/common.bash"

start_xvfb 1024x768
start_show
wait_window
wait_title "^It's done\.\.\.$" 5

geometry
[ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "0,0,640,480" ] || fail "window at $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
# A captioned window without a sizing frame: its size is fixed.
xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q "minimum size: 640 by 480" || fail "window is resizable"
import -window root "$SHOTS/window_1024x768.png"
# The rest of the desktop is left as it was (white, around the black window).
desktop=$(convert "$SHOTS/window_1024x768.png" -crop 384x768+640+0 +repage -colorspace Gray -format '%[fx:mean]' info:)
awk -v d="$desktop" 'BEGIN { exit !(d > 0.99) }' || fail "the window covers more than 640 x 480 ($desktop)"

press F12
wait_title "^! It's done\.\.\.  \.:\[fps \.\.\.\]:\.$" 5
# After the fourth second of the show the readout carries a number. Xvfb offers no
# vertical sync, and the show still draws only the 60 frames of each second: the
# frames drawn by the end of second 4 (at most 300) over its 4 whole seconds.
wait_title "^! It's done\.\.\.  \.:\[fps  [0-9]+ \]:\.$" 12
readout=$(xdotool getwindowname "$WINDOW")
echo "readout: $readout"
readout=${readout#*fps  }
[ "${readout%% *}" -le 75 ] || fail "the show drew ${readout%% *} frames a second"

press F12
wait_title "^It's done\.\.\.$" 5

press Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc"
echo "PASS"
