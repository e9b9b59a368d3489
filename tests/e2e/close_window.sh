# Closing the window (the window manager's close request) ends the show at once
# with exit code 0.
source "$(dirname "$0")/common.bash"

helper="$BUILD_DIR/e2e-tools/close_request"
mkdir -p "$(dirname "$helper")"
cc -O1 -o "$helper" "$(dirname "$0")/close_request.c" -lX11 || fail "cannot build the close helper"

start_xvfb 1024x768
start_show
wait_window
wait_title "^It's done\.\.\.$" 5

"$helper" "$WINDOW" || fail "close request not sent"
wait_exit 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after closing the window"
echo "PASS"
