# The timeline of vantor play in a real window, dragged with the pointer as a
# maker drags it: the pointer shows the bar along the bottom of the frame, a press
# on it goes to the moment under it, every position of a drag shows its frame
# (back and forth), the frame where the drag is released is the frame capture
# draws there, the show plays on from it, and the bar goes again once the pointer
# rests. Shots of the bar, of a drag and of the frame after it are kept in
# test-output/e2e to be looked at.
source "$(dirname "$0")/common.bash"

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

start_xvfb 1024x768
(cd "$BUILD_DIR" && exec env SDL_AUDIODRIVER=dummy ./vantor play --seek 10 --paused \
    --shots "$work" >"$work/out.txt" 2>"$work/err.txt") &
SHOW_PID=$!
wait_window
wait_title "^vantor play  10\.00 s  part 1 \(title\)  paused$" 60

title() {
    xdotool getwindowname "$WINDOW"
}
# column SECONDS: the column of the 640-wide bar that a show time falls on.
column() {
    awk -v t="$1" 'BEGIN { printf "%d", t / 161 * 639 + 0.5 }'
}
# bar_rows SHOT: the mean brightness of the window's bottom 8 rows, then of the
# 8 rows above them.
bar_rows() {
    echo "$(convert "$1" -crop 640x8+0+472 +repage -colorspace Gray -format '%[fx:mean]' info:)" \
        "$(convert "$1" -crop 640x8+0+464 +repage -colorspace Gray -format '%[fx:mean]' info:)"
}

# The window at rest has no bar; a move of the pointer brings it. (The title
# says the moment once the seek is done, a moment before its frame is drawn.)
sleep 1
import -window root "$SHOTS/timeline_rest.png"
xdotool mousemove --window "$WINDOW" 320 240
sleep 0.5
import -window root "$SHOTS/timeline_shown.png"
[ "$(convert "$SHOTS/timeline_rest.png" -crop 640x8+0+472 +repage \
    "$SHOTS/timeline_shown.png" -crop 640x8+0+472 +repage -metric AE -compare \
    -format '%[distortion]' info: 2>/dev/null || true)" != 0 ] ||
    fail "no bar appeared along the bottom"
# Where the title part's bar is lit, its shade is blue: more blue than red.
read -r red blue < <(convert "$SHOTS/timeline_shown.png" -crop 20x8+4+472 +repage \
    -format '%[fx:mean.r] %[fx:mean.b]\n' info:)
awk -v r="$red" -v b="$blue" 'BEGIN { exit !(b > r + 0.2) }' ||
    fail "the played title part is not blue on the bar (red $red, blue $blue)"

# A drag from 100 s back to 20 s, slowly: the title follows the pointer.
xdotool mousemove --window "$WINDOW" "$(column 100)" 475 mousedown 1
wait_title "^vantor play  (99|100)\.[0-9]{2} s  part [34] \((logo|cube)\)  paused$" 30
seen=$work/seen.txt
: >"$seen"
for t in $(seq 100 -4 20); do
    xdotool mousemove --window "$WINDOW" "$(column "$t")" 475
    sleep 0.05
    title >>"$seen"
done
import -window root "$SHOTS/timeline_dragging.png"
xdotool mouseup 1
wait_title "^vantor play  (19|20)\.[0-9]{2} s  part 1 \(title\)  paused$" 10
shown=$(sort -u "$seen" | wc -l)
echo "drag: $shown different moments in $(wc -l <"$seen") looks at the title"
[ "$shown" -ge 12 ] || fail "the drag showed only $shown moments: $(sort -u "$seen" | head)"

# The frame the drag left on screen is the one capture draws at its moment.
save_with_s "$work/out.txt"
same_as_capture 1 "$work/capture"
cp "$SAVED" "$SHOTS/timeline_released.png"
echo "released at frame $FRAME ($SECONDS_SAVED s), as capture draws it"

# A press on the bar forward, then the show plays on from there.
xdotool mousemove --window "$WINDOW" "$(column 140)" 475 click 1
wait_title "^vantor play  1(39|40)\.[0-9]{2} s  part 4 \(cube\)  paused$" 30
press space
wait_title "^vantor play  14[1-9]\.[0-9]{2} s  part 4 \(cube\)$" 20
press space
wait_title "  paused$" 5

# Once the pointer rests, the bar goes and the paused frame is drawn again without it.
sleep 3
import -window root "$SHOTS/timeline_gone.png"
read -r low high < <(bar_rows "$SHOTS/timeline_gone.png")
read -r shownLow shownHigh < <(bar_rows "$SHOTS/timeline_shown.png")
echo "bottom rows: shown $shownLow (above $shownHigh), gone $low (above $high)"
awk -v a="$low" -v b="$high" 'BEGIN { d = a - b; exit !(d < 0.15 && d > -0.15) }' ||
    fail "the bar is still there after the pointer rested ($low against $high above it)"

press Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE: $(cat "$work/err.txt")"
echo "the timeline drags"
