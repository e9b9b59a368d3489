# The show under faults, one run per case, each in a folder of its own that holds
# a copy of the program and of its data: every data file missing, empty, cut in
# half, with bytes flipped, a directory and a FIFO; data/ missing; no audio
# device; no display; a read-only working folder; SIGINT, SIGTERM and SIGHUP during the
# show; Esc. Runs that are not ended by hand are whole shows on the test clock,
# four at a time. Then vantor's cases (vantor_faults.bash): capture's refused
# outputs, captures, watches and a bench stopped or killed while their helpers do
# not answer.
#
# Each run must end within its time with the documented exit code; print exactly
# what the readers say of the damaged file (the TGA reader's words, which the show
# prints on standard output, as tests/e2e/tga_words.cpp prints them; the scene reader's
# as `vantor scene dump` does; once for each time the show loads the file) and
# nothing else; and
# leave the desktop in its own mode. The runs that end by themselves share a
# 1024 x 768 display, where the show is a window; the whole show once more, Esc,
# SIGINT, SIGTERM and SIGHUP run one by one on a 640 x 480 display, where it goes
# fullscreen (shows switching one display's mode at once would race in RandR,
# which no user's desktop sees).
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/vantor_faults.bash"

vantor=${VANTOR:-$BUILD_DIR/vantor}
work=$(mktemp -d)
chmod 755 "$work" # the read-only case runs as another user when run as root
trap 'chmod -R u+w "$work"; rm -rf "$work"; cleanup' EXIT
clock=0:80:80 # 161 s of show in about two seconds
jobs=4 # as many slots as CTest keeps for this check (tests/CMakeLists.txt)
files="Font.fnt cube_map.tga logo.tga bump.tga dna.svx cubo.svx qz_anoth.it"
# How many times the show loads each file (three parts print with the font).
declare -A loads=([Font.fnt]=3)
kinds="missing empty truncated flipped directory fifo"

# make_case DIR [DATA]: the program and, unless DATA is "none", its data.
make_case() {
    mkdir -p "$1"
    cp "$BUILD_DIR/brevanti" "$1/"
    [ "${2:-}" = none ] || cp -r "$BUILD_DIR/data" "$1/"
}

# damage FILE KIND
damage() {
    case $2 in
    missing) rm "$1" ;;
    empty) : >"$1" ;;
    truncated) truncate -s $(($(stat -c %s "$1") / 2)) "$1" ;;
    flipped)
        # Eight bytes turned over: one in the header, the rest spread over the file.
        python3 - "$1" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
for at in [5] + [len(data) * k // 8 for k in range(1, 8)]:
    data[at] ^= 0xFF
open(path, "wb").write(bytes(data))
PY
        ;;
    directory) rm "$1" && mkdir "$1" ;;
    fifo) rm "$1" && mkfifo "$1" ;;
    esac
}

# expect DIR FILE: what the readers say of DIR/data/FILE, once per load, added to
# DIR/expected.out (standard output) and DIR/expected.err (standard error).
expect() {
    local dir=$1 file=$2 n
    for n in $(seq "${loads[$file]:-1}"); do
        case $file in
        *.svx)
            (cd "$dir" && timeout 10 "$vantor" scene dump "data/$file" 2>&1 >/dev/null || true) |
                grep '^Error loading Selvane Scene: ' >>"$dir/expected.err" || true
            ;;
        *.it) ;; # a song that cannot be played is not reported
        *)
            (cd "$dir" && timeout 10 "$BUILD_DIR/e2e-tools/tga_words" "data/$file") \
                >>"$dir/expected.out" || true
            ;;
        esac
    done
}

# As an unprivileged user: root may write into read-only folders.
user=()
[ "$(id -u)" -ne 0 ] || user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)

# run DIR HOW: one run of the show in DIR, ended as HOW says; its exit status and
# its length in seconds land in DIR/status and DIR/seconds.
run() {
    local dir=$1 how=$2 started status=0
    local show=(timeout -s KILL 60 env SDL_AUDIODRIVER=dummy BREVANTI_TEST_CLOCK=$clock ./brevanti)
    started=$(date +%s.%N)
    case $how in
    whole | fullscreen) (cd "$dir" && exec "${show[@]}") >"$dir/stdout" 2>"$dir/stderr" || status=$? ;;
    no-audio)
        (cd "$dir" && exec "${show[@]/#SDL_AUDIODRIVER=dummy/SDL_AUDIODRIVER=no-such-driver}") \
            >"$dir/stdout" 2>"$dir/stderr" || status=$?
        ;;
    no-display)
        (cd "$dir" && exec env -u DISPLAY "${show[@]}") >"$dir/stdout" 2>"$dir/stderr" || status=$?
        ;;
    read-only)
        # The folder and what it holds become read-only; the few files this
        # script writes into stay writable, already made.
        touch "$dir/stdout" "$dir/stderr" "$dir/status" "$dir/seconds"
        chmod -R a-w "$dir"
        chmod u+w "$dir/stdout" "$dir/stderr" "$dir/status" "$dir/seconds"
        (cd "$dir" && exec "${user[@]}" env HOME="$dir" "${show[@]}") \
            >"$dir/stdout" 2>"$dir/stderr" || status=$?
        ;;
    SIGINT | SIGTERM | SIGHUP | Esc)
        # No timeout in between: the window is looked for by the show's own pid.
        (cd "$dir" && exec env SDL_AUDIODRIVER=dummy ./brevanti) >"$dir/stdout" 2>"$dir/stderr" &
        SHOW_PID=$!
        wait_window
        wait_title "^It's done\.\.\.$" 20
        if [ "$how" = Esc ]; then
            press Escape
        else
            kill -s "${how#SIG}" "$SHOW_PID"
        fi
        wait_exit 60
        status=$EXIT_CODE
        ;;
    esac
    echo "$status" >"$dir/status"
    echo "$(date +%s.%N) - $started" | bc >"$dir/seconds"
}

# Message boxes wait for a click. Where the display can show them (this Xvfb
# cannot: SDL finds neither zenity nor the fonts it draws with, and the words go
# to standard error), each is counted and closed, so that no run waits for ever.
close_boxes() {
    local seen=" " window
    while :; do
        for window in $(xdotool search --name '^(Error loading Selvane Scene|svxVantor Error)$' 2>/dev/null); do
            case $seen in *" $window "*) continue ;; esac
            seen="$seen$window "
            echo "$window" >>"$work/boxes"
            "$closer" "$window" 2>/dev/null || true
        done
        sleep 0.2
    done
}

# NAME|HOW|DATA|EXIT: DATA is "FILE KIND", "none" (no data/ at all) or "good".
cases=()
for file in $files; do
    for kind in $kinds; do
        cases+=("data/$file $kind|whole|$file $kind|0")
    done
done
cases+=(
    "data/ missing|whole|none|0"
    "no audio device|no-audio|good|0"
    "no display|no-display|good|1"
    "read-only working folder|read-only|good|0"
    "the whole show|whole|good|0"
    "the whole show, fullscreen|fullscreen|good|0"
    "Esc|Esc|good|0"
    "SIGINT during the show|SIGINT|good|130"
    "SIGTERM during the show|SIGTERM|good|143"
    "SIGHUP during the show|SIGHUP|good|129"
)

# FAULT_MATRIX_CASES=REGEX runs only the cases whose names match.
if [ -n "${FAULT_MATRIX_CASES:-}" ]; then
    chosen=()
    for entry in "${cases[@]}"; do
        [[ ${entry%%|*} =~ $FAULT_MATRIX_CASES ]] && chosen+=("$entry")
    done
    cases=("${chosen[@]}")
fi

closer="$BUILD_DIR/e2e-tools/close_request_fault_matrix"
mkdir -p "$(dirname "$closer")"
cc -O1 -o "$closer" "$(dirname "$0")/close_request.c" -lX11 || fail "cannot build the close helper"
: >"$work/boxes"
closer_pid=
trap 'kill $closer_pid 2>/dev/null || true; chmod -R u+w "$work"; rm -rf "$work"; cleanup' EXIT

# on_display WIDTHxHEIGHT: a new X server of that size for the runs that follow,
# with a box closer on it.
on_display() {
    if [ -n "$closer_pid" ]; then
        kill "$closer_pid"
        wait "$closer_pid" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID"
        wait "$XVFB_PID" 2>/dev/null || true
        rm -f "$DISPLAY_FILE"
    fi
    start_xvfb "$1"
    desktop=$(xdotool getdisplaygeometry)
    close_boxes &
    closer_pid=$!
}

# The runs of the second display.
one_by_one() {
    case $1 in fullscreen | Esc | SIGINT | SIGTERM | SIGHUP) return 0 ;; esac
    return 1
}

# Set up every case and its expected words.
for n in "${!cases[@]}"; do
    IFS='|' read -r name how data code <<<"${cases[$n]}"
    dir="$work/case$n"
    make_case "$dir" "${data%% *}"
    : >"$dir/expected.out"
    : >"$dir/expected.err"
    case $data in
    good) ;;
    none)
        for file in $files; do expect "$dir" "$file"; done
        # The show runs in the folder that holds it: both are the same place.
        echo "brevanti: no data/ folder with the show's files in $(cd "$dir" && pwd -P) or $(cd "$work" && pwd -P)/share/brevanti; the show runs without them" >"$dir/expected.err"
        ;;
    *)
        damage "$dir/data/${data%% *}" "${data#* }"
        expect "$dir" "${data%% *}"
        ;;
    esac
    case $how in
    no-audio) echo "brevanti: no audio device could be opened, the show plays silently" >>"$dir/expected.err" ;;
    no-display) echo "brevanti: no display to show on (is DISPLAY set to a running X server?)" >"$dir/expected.err" ;;
    esac
done

# The runs that end by themselves, a few at a time, in windows; then the fullscreen
# ones one by one (the keyboard goes to one window).
on_display 1024x768
running=()
for n in "${!cases[@]}"; do
    IFS='|' read -r name how data code <<<"${cases[$n]}"
    one_by_one "$how" && continue
    if [ "${#running[@]}" -ge "$jobs" ]; then
        wait -n -p ended "${running[@]}" || true
        still=()
        for pid in "${running[@]}"; do [ "$pid" = "$ended" ] || still+=("$pid"); done
        running=("${still[@]}")
    fi
    run "$work/case$n" "$how" &
    running+=($!)
done
for pid in "${running[@]}"; do wait "$pid" || true; done
# On a loaded machine SDL now and then fails to open an X display that is there
# and answering, and the show then rightly says it has none (other checks meet
# it too). Such a run is made once more, alone, and said so in the table.
for n in "${!cases[@]}"; do
    IFS='|' read -r name how data code <<<"${cases[$n]}"
    dir="$work/case$n"
    if [ "$how" != no-display ] && grep -q '^brevanti: no display to show on' "$dir/stderr" 2>/dev/null &&
        xdotool getdisplaygeometry >/dev/null 2>&1; then
        [ "$how" = read-only ] && chmod -R u+w "$dir"
        echo "run again: the show found no display the first time" >"$dir/note"
        run "$dir" "$how"
    fi
done
[ "$(xdotool getdisplaygeometry)" = "$desktop" ] ||
    fail "the windowed runs left the desktop at $(xdotool getdisplaygeometry), was $desktop"

on_display 640x480
for n in "${!cases[@]}"; do
    IFS='|' read -r name how data code <<<"${cases[$n]}"
    one_by_one "$how" || continue
    # A failure to find the window ends only this case.
    (run "$work/case$n" "$how") 2>"$work/case$n/harness" ||
        echo "$(cat "$work/case$n/harness")" >"$work/case$n/status"
    [ "$(xdotool getdisplaygeometry)" = "$desktop" ] ||
        echo "left the desktop at $(xdotool getdisplaygeometry)" >"$work/case$n/status"
done

# Each case, as a line of the table.
printf '%-34s %-6s %-6s %s\n' CASE EXIT SECONDS WORDS
failures=0
expected_scene_words=0
told_scene_words=0
for n in "${!cases[@]}"; do
    IFS='|' read -r name how data code <<<"${cases[$n]}"
    dir="$work/case$n"
    status=$(cat "$dir/status" 2>/dev/null || echo "no run")
    seconds=$(cat "$dir/seconds" 2>/dev/null || echo 0)
    words=$(cat "$dir/stdout" "$dir/stderr" | head -n1 || true) # cat may meet a closed pipe
    printf '%-34s %-6s %-6.1f %s\n' "$name" "$status" "$seconds" "${words:-(none)}"
    problem=
    if [ "$status" != "$code" ]; then
        problem="exit $status, wanted $code"
    elif [[ $how == @(whole|fullscreen) ]] && [ "$(echo "$seconds < 2.0" | bc)" = 1 ]; then
        problem="ended after $seconds s, before the end of the show"
    elif ! diff <(sort "$dir/expected.out") <(sort "$dir/stdout") >"$dir/diff"; then
        problem="standard output: $(cat "$dir/diff")"
    elif [ "${data##* }" != missing ] && [[ $data == *.svx* ]]; then
        # The scene reader's words: on standard error, or in boxes counted below.
        grep -v '^Error loading Selvane Scene: ' "$dir/stderr" >"$dir/other" || true
        [ -s "$dir/other" ] && problem="standard error: $(cat "$dir/other")"
        comm -13 <(sort "$dir/expected.err") <(sort "$dir/stderr") >"$dir/extra"
        [ -s "$dir/extra" ] && problem="words the reader does not say: $(cat "$dir/extra")"
        expected_scene_words=$((expected_scene_words + $(wc -l <"$dir/expected.err")))
        told_scene_words=$((told_scene_words + $(wc -l <"$dir/stderr")))
    elif ! diff <(sort "$dir/expected.err") <(sort "$dir/stderr") >"$dir/diff"; then
        problem="standard error: $(cat "$dir/diff")"
    fi
    [ -s "$dir/note" ] && echo "    ($(cat "$dir/note"))"
    if [ -n "$problem" ]; then
        echo "FAIL: $name: $problem" >&2
        failures=$((failures + 1))
    fi
done
ran_vantor_cases=0
vantor_faults
boxes=$(wc -l <"$work/boxes")
echo "scene reader: $expected_scene_words messages expected, $told_scene_words on standard error, $boxes in boxes"
[ $((told_scene_words + boxes)) -eq "$expected_scene_words" ] || fail "the scene reader's messages do not add up"
[ "$failures" -eq 0 ] || fail "$failures of $((${#cases[@]} + ran_vantor_cases)) cases"
echo "PASS ($((${#cases[@]} + ran_vantor_cases)) cases)"
