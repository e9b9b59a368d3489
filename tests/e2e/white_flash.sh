# The first white flash, 65.3 to 65.4 s into the show. The test clock reaches
# 65.25 s at fifty times real speed, then runs at a fiftieth of it, so the
# flash lasts five real seconds: from about 3.8 s to 8.8 s after start.
source "$(dirname "$0")/common.bash"

start_xvfb 1024x768
start_show BREVANTI_TEST_CLOCK=65.25:50:0.02
wait_window
# The title part's picture: neither the black the window opens with nor the white
# desktop it shows before its first frame. It comes long before the flash at 3.8 s.
before=0
drawn=false
for i in $(seq 100); do
    import -window root "$SHOTS/before_flash.png"
    before=$(mean_brightness "$SHOTS/before_flash.png")
    if awk -v b="$before" 'BEGIN { exit !(b > 0.01 && b < 0.8) }'; then
        drawn=true
        break
    fi
    sleep 0.1
done
[ "$drawn" = true ] || fail "no picture of the title part before the flash (brightness $before)"

# Look a few times, so that a slow machine still catches the five seconds. Two white
# pictures in a row: the title part's own flash at 27.3 s lasts two milliseconds here.
during=0
white=0
for i in $(seq 24); do
    sleep 0.5
    import -window root "$SHOTS/during_flash.png"
    during=$(mean_brightness "$SHOTS/during_flash.png")
    if awk -v d="$during" 'BEGIN { exit !(d > 0.99) }'; then
        white=$((white + 1))
        [ "$white" -eq 2 ] && break
    else
        white=0
    fi
done
echo "brightness before $before, during $during"
[ "$white" -eq 2 ] || fail "no white picture during the flash ($during)"

press Escape
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Esc"
echo "PASS"
