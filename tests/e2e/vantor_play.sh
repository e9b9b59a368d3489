# vantor play in a real window, driven by keys as a maker drives it: the title
# follows the show time, the part and the pause; steps, jumps, Home and F12; S
# saves the frame on screen; pausing silences the song; --fullscreen fills the
# desktop with the frame centred; --scale draws a larger window; closing it ends
# the player. The frames
# themselves are checked against capture in tests/vantor/show/ShowPlayer_gltest.cpp.
source "$(dirname "$0")/common.bash"

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

# start_play [VAR=VALUE ...] -- ARGS...: vantor play from the build directory.
start_play() {
    local vars=()
    while [ "$1" != "--" ]; do
        vars+=("$1")
        shift
    done
    shift
    (cd "$BUILD_DIR" && exec env SDL_AUDIODRIVER=dummy "${vars[@]}" ./vantor play "$@" \
        >"$work/out.txt" 2>"$work/err.txt") &
    SHOW_PID=$!
}

# shift_press KEY: KEY with Shift held.
shift_press() {
    xdotool keydown shift
    press "$1"
    xdotool keyup shift
}

title() {
    xdotool getwindowname "$WINDOW"
}

# png_size FILE: WIDTHxHEIGHT
png_size() {
    identify -format '%wx%h' "$1"
}

# wait_saved FILE: until the player says it has written FILE.
wait_saved() {
    local i
    for i in $(seq 50); do
        grep -qx "vantor play: saved $1" "$work/out.txt" && return 0
        sleep 0.1
    done
    fail "no word of a saved $1: $(cat "$work/out.txt")"
}

quit_play() {
    press Escape
    wait_exit 10
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc: $(cat "$work/err.txt")"
}

# --- Keys and the title, in a window on a larger desktop ---------------------------
start_xvfb 1024x768
start_play -- --fps 30 --seek 70 --paused --shots "$work"
wait_window
wait_title "^vantor play  70\.00 s  part 2 \(DNA\)  paused$" 60
geometry
[ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "0,0,640,480" ] || fail "window at $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
import -window root "$SHOTS/play_70.png"

press s
wait_saved "$work/frame_at_70.000.png"
[ "$(png_size "$work/frame_at_70.000.png")" = 640x480 ] || fail "S saved no 640 x 480 frame"

# Three steps of a thirtieth of a second.
for i in 1 2 3; do press Right; done
wait_title "^vantor play  70\.10 s  part 2 \(DNA\)  paused$" 10
shift_press Right
wait_title "^vantor play  75\.10 s  part 2 \(DNA\)  paused$" 30
shift_press Left
wait_title "^vantor play  70\.10 s  part 2 \(DNA\)  paused$" 60
press Home
wait_title "^vantor play  0\.00 s  part 1 \(title\)  paused$" 30
press F12
wait_title "^vantor play  0\.00 s  part 1 \(title\)  paused  [0-9.]+ fps$" 5

# Running, the time moves; paused, it stands.
press space
wait_title "^vantor play  [1-9]\.[0-9][0-9] s  part 1 \(title\)  [0-9]+ fps$" 20
press space
wait_title "  paused  [0-9]+ fps$" 5
held=$(title | awk '{ print $3 }')
sleep 1
[ "$(title | awk '{ print $3 }')" = "$held" ] || fail "the time moved while paused: $held, then $(title)"
echo "paused at $held s: $(title)"
quit_play

# --- Pausing silences the song -------------------------------------------------------
sound="$work/sound.raw"
start_play SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" -- --seek 10
wait_window
wait_title "^vantor play  1[0-9]\.[0-9][0-9] s  part 1 \(title\)$" 60
sleep 1
press space
wait_title "  paused$" 5
sleep 0.5
at_pause=$(stat -c %s "$sound")
sleep 1
paused_loud=$(tail -c +$((at_pause + 1)) "$sound" | tr -d '\000' | wc -c)
paused_bytes=$(($(stat -c %s "$sound") - at_pause))
press space
wait_title "s  part 1 \(title\)$" 5
sleep 0.5
at_resume=$(stat -c %s "$sound")
sleep 1
playing_loud=$(tail -c +$((at_resume + 1)) "$sound" | tr -d '\000' | wc -c)
echo "paused: $paused_bytes bytes, $paused_loud not zero; playing: $playing_loud not zero"
[ "$paused_bytes" -gt 0 ] || fail "the sound device stopped instead of playing silence"
[ "$paused_loud" -eq 0 ] || fail "the song went on while paused"
[ "$playing_loud" -gt 1000 ] || fail "no song after resuming"
quit_play

# --- A desktop filled, and a larger window ------------------------------------------
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
start_xvfb 1920x1080
mkdir -p "$work/full"
start_play -- --fullscreen --fps 30 --seek 70 --paused --shots "$work/full"
wait_window
wait_title "^vantor play  70\.00 s  part 2 \(DNA\)  paused$" 60
geometry
[ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "0,0,1920,1080" ] || fail "fullscreen at $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
sleep 0.3
import -window root "$SHOTS/play_fullscreen_70.png"
# The 4:3 frame is 1440 x 1080, 240 pixels from either side; the bars are black.
brightest() {
    convert "$SHOTS/play_fullscreen_70.png" -crop "$1" +repage -colorspace Gray -format '%[fx:maxima]' info:
}
bars=$(printf '%s\n' "$(brightest 240x1080+0+0)" "$(brightest 240x1080+1680+0)" | sort -g | tail -n1)
band=$(convert "$SHOTS/play_fullscreen_70.png" -crop 1440x770+240+160 +repage -format '%[fx:mean.r]' info:)
echo "fullscreen: bars at most $bars, red in the band $band"
awk -v b="$bars" 'BEGIN { exit !(b < 0.01) }' || fail "the bars beside the frame are not black ($bars)"
awk -v r="$band" 'BEGIN { exit !(r > 0.3) }' || fail "no DNA part in the frame ($band)"
press s
wait_saved "$work/full/frame_at_70.000.png"
[ "$(png_size "$work/full/frame_at_70.000.png")" = 1440x1080 ] || fail "S saved no 1440 x 1080 frame"
quit_play

start_play -- --scale 2 --seek 30 --paused
wait_window
wait_title "^vantor play  30\.00 s  part 1 \(title\)  paused$" 60
geometry
[ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "0,0,1280,960" ] || fail "scaled window at $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
import -window root "$SHOTS/play_scale2_30.png"
# Closing the window (the window manager's close request) ends the player too.
helper="$BUILD_DIR/e2e-tools/close_request_play" # its own: the checks run side by side
mkdir -p "$(dirname "$helper")"
cc -O1 -o "$helper" "$(dirname "$0")/close_request.c" -lX11 || fail "cannot build the close helper"
"$helper" "$WINDOW" || fail "close request not sent"
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after closing the window"
echo "PASS"
