# The song starts with the show: through SDL's disk audio driver the sound the
# show plays lands in a file, which must hold more than silence.
source "$(dirname "$0")/common.bash"

[ -f "$BUILD_DIR/data/qz_anoth.it" ] || fail "the build made no data/qz_anoth.it"
sound="$SHOTS/show_audio.raw"
rm -f "$sound"
start_xvfb 1024x768
start_show SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound"
wait_window
# Two seconds of 16-bit stereo at 44000 Hz.
wait_file_size "$sound" $((2 * 44000 * 4)) 20
press Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc"
[ -s "$sound" ] || fail "no sound was played"
# 16-bit stereo at 44000 Hz: count the bytes that are not zero.
bytes=$(stat -c %s "$sound")
loud=$(tr -d '\000' <"$sound" | wc -c)
echo "sound: $bytes bytes, $loud of them not zero"
[ "$loud" -gt $((bytes / 10)) ] || fail "the sound is (nearly) silent"
rm -f "$sound"
echo "PASS"
