# vantor play free-running in a real window shows the frames of the 60 fps show: a
# frame saved with S in the title part is the file vantor capture writes for that
# moment, byte for byte. Also on one core at --scale 3, where the player draws well
# under 60 frames a second and runs the frames it passes over on the state keeper.
source "$(dirname "$0")/common.bash"

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
start_xvfb 2048x1536

# play_and_save SCALE [PREFIX...]: plays from 20 s, saves a frame with S a moment
# later, quits; sets SAVED to the file and READOUT to the player's frame rate.
play_and_save() {
    local scale=$1 shots="$work/shots_$1"
    shift
    mkdir -p "$shots"
    (cd "$BUILD_DIR" && exec env SDL_AUDIODRIVER=dummy "$@" ./vantor play --seek 20 \
        --scale "$scale" --shots "$shots" >"$work/out.txt" 2>"$work/err.txt") &
    SHOW_PID=$!
    wait_window
    wait_title "^vantor play  2[0-9]\.[0-9]{2} s  part 1 \(title\)$" 120
    press F12
    wait_title "^vantor play  2[0-9]\.[0-9]{2} s  part 1 \(title\)  [0-9]+ fps$" 10
    sleep 1.5
    READOUT=$(xdotool getwindowname "$WINDOW" | sed -n 's/.*  \([0-9]*\) fps$/\1/p')
    save_with_s "$work/out.txt"
    press Escape
    wait_exit 20
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE: $(cat "$work/err.txt")"
}

# same_as_capture_at SCALE: the saved frame against capture's frame of its moment.
same_as_capture_at() {
    same_as_capture "$1" "$work/capture_$1"
    cp "$SAVED" "$SHOTS/play_frame_scale_$1.png"
    echo "scale $1: frame $FRAME ($SECONDS_SAVED s) as capture draws it; the player at $READOUT fps"
}

play_and_save 1
same_as_capture_at 1

play_and_save 3 taskset -c 0
[ "$READOUT" -lt 58 ] || fail "on one core at scale 3 the player ran at $READOUT fps, not under 60"
same_as_capture_at 3
echo "PASS"
