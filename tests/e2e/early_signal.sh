# SIGTERM, SIGINT or SIGHUP sent while the show is still preparing its parts (here as soon
# as it has its handlers in place) ends it by that signal without its window ever
# being mapped: the window is looked for every few milliseconds until the end.
source "$(dirname "$0")/common.bash"

start_xvfb 1024x768

# caught PID SIGNAL: true once the process has a handler for SIGNAL.
caught() {
    local mask
    mask=$(sed -n 's/^SigCgt:\t*//p' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (((0x$mask >> ($2 - 1)) & 1))
}

for signal in TERM INT HUP; do
    number=$(kill -l "$signal")
    start_show
    for i in $(seq 500); do
        caught "$SHOW_PID" "$number" && break
        kill -0 "$SHOW_PID" 2>/dev/null || fail "SIG$signal: the show ended before it took signals"
        sleep 0.01
    done
    # Held while the signal is sent, so that it arrives where the show was, however
    # busy the machine is.
    kill -s STOP "$SHOW_PID"
    kill -s "$signal" "$SHOW_PID"
    kill -s CONT "$SHOW_PID"
    mapped=
    for i in $(seq 1000); do
        kill -0 "$SHOW_PID" 2>/dev/null || break
        mapped=$(xdotool search --onlyvisible --pid "$SHOW_PID" 2>/dev/null | head -n1 || true)
        [ -n "$mapped" ] && break
        sleep 0.01
    done
    [ -z "$mapped" ] || fail "SIG$signal: the window was mapped after the signal"
    wait_exit 10
    [ "$EXIT_CODE" -eq $((128 + number)) ] || fail "SIG$signal: exit status $EXIT_CODE"
    echo "SIG$signal: ended with $EXIT_CODE, no window mapped"
done
echo "PASS"
