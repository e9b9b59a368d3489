# The first white flash, 65.3 to 65.4 s into the show. The test clock reaches
# 65.25 s at fifty times real speed, then runs at a fiftieth of it, so the
# flash lasts five real seconds: from about 3.8 s to 8.8 s after start.
source "$(dirname "$0")/common.bash"

start_xvfb 1024x768
start_show BREVANTI_TEST_CLOCK=65.25:50:0.02
wait_window
sleep 1.5
import -window root "$SHOTS/before_flash.png"
before=$(mean_brightness "$SHOTS/before_flash.png")
# The title part is still drawing its spheres and glass cubes: a picture, far from white.
awk -v b="$before" 'BEGIN { exit !(b < 0.8) }' || fail "the picture before the flash is already light ($before)"

# Look a few times, so that a slow machine still catches the five seconds.
during=0
for i in $(seq 16); do
    sleep 0.5
    import -window root "$SHOTS/during_flash.png"
    during=$(mean_brightness "$SHOTS/during_flash.png")
    awk -v d="$during" 'BEGIN { exit !(d > 0.99) }' && break
done
echo "brightness before $before, during $during"
awk -v d="$during" 'BEGIN { exit !(d > 0.99) }' || fail "no white picture during the flash ($during)"

press Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc"
echo "PASS"
