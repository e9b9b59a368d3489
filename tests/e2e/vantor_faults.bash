# The fault matrix's cases of vantor (sourced by fault_matrix.sh): capture's
# outputs that must be refused, captures and watches stopped or killed while
# their helpers do not answer, and a bench stopped in its capture. Each case is
# a function that leaves its exit status in $status and what went wrong, if
# anything, in $problem; vantor_faults runs them and prints each as a line of the
# matrix's table. Runs end within their time by a timeout, never by a clock in
# the check: how long each took is in the table.

# A vantor of the build with data of its own beside it, so that no case can
# touch the build's files.
vf_setup() {
    vf=$work/vantor-faults
    mkdir -p "$vf/bin" "$vf/fake" "$vf/out"
    cp "$vantor" "$vf/bin/vantor"
    cp -r "$BUILD_DIR/data" "$vf/bin/data"
    V=$vf/bin/vantor
    # An ffmpeg that lists the encoders and then never reads its input.
    cat >"$vf/fake/ffmpeg" <<'EOF'
#!/bin/sh
case "$*" in *-encoders*)
    printf ' V....D libx264  H.264\n A....D aac  AAC\n'
    exit 0 ;;
esac
exec sleep 1000
EOF
    chmod +x "$vf/fake/ffmpeg"
}

# vf_capture OUT-FILE ARGS...: a short capture into $vf/out; status and words set.
vf_run() {
    status=0
    (cd "$vf/out" && timeout -s KILL 60 "$@") >"$vf/stdout" 2>"$vf/stderr" || status=$?
    words=$(tr '\r' '\n' <"$vf/stderr" | grep -v '^ *$' | grep -v '%' | head -n1 || true)
}

vf_says() { grep -qF -- "$1" "$vf/stderr" || problem="it does not say '$1': $(head -c 300 "$vf/stderr")"; }

# Processes whose command line names text (the output folder), ours only.
vf_running() { pgrep -u "$(id -u)" -f -- "$1" || true; }

# vf_wait_gone TEXT: waits up to 10 s for every process naming TEXT to end.
vf_wait_gone() {
    local i
    for i in $(seq 100); do
        [ -z "$(vf_running "$1")" ] && return 0
        sleep 0.1
    done
    problem="left running: $(vf_running "$1" | tr '\n' ' ')"
    vf_running "$1" | xargs -r kill -9 2>/dev/null || true
}

vf_device() {
    rm -f "$vf/out/dev"
    if [ "$(id -u)" -eq 0 ]; then mknod "$vf/out/dev" c 1 7; else ln -s /dev/full "$vf/out/dev"; fi
    vf_run "$V" capture --audio dev --to 1
    vf_says "is a device, not a regular file"
    [ -c "$vf/out/dev" ] || problem="the device was replaced"
}

vf_fifo() {
    rm -f "$vf/out/fifo" && mkfifo "$vf/out/fifo"
    vf_run "$V" capture --audio fifo --to 1
    vf_says "is a FIFO, not a regular file"
    [ -p "$vf/out/fifo" ] || problem="the FIFO was replaced"
}

vf_input() {
    cp "$vf/bin/data/qz_anoth.it" "$vf/song.it"
    vf_run "$V" capture --audio "$vf/bin/data/qz_anoth.it" --to 1
    vf_says "is the show's own data/qz_anoth.it, which the capture reads"
    cmp -s "$vf/song.it" "$vf/bin/data/qz_anoth.it" || problem="the song was written over"
}

vf_read_only() {
    # Owned by root (or by us when not root) and not writable, in a folder the
    # capture may write in.
    local shared=$vf/shared
    mkdir -p "$shared" && chmod 777 "$shared"
    echo kept >"$shared/ro.wav" && chmod 644 "$shared/ro.wav"
    [ "$(id -u)" -eq 0 ] || chmod 444 "$shared/ro.wav"
    vf_run "${user[@]}" "$V" capture --audio "$shared/ro.wav" --to 1
    vf_says "cannot write to it: Permission denied"
    [ "$(cat "$shared/ro.wav")" = kept ] && [ "$(stat -c %u "$shared/ro.wav")" = "$(id -u)" ] ||
        problem="the read-only file was replaced"
    [ -z "$(ls -A "$shared" | grep -v '^ro.wav$')" ] || problem="left in the folder: $(ls -A "$shared")"
}

vf_same_file() {
    vf_run "$V" capture --audio same.wav --video ./same.wav --to 1
    vf_says "--audio and --video name the same file"
}

vf_mode_and_link() {
    # A 0600 output stays 0600; a link stays a link, the file it names replaced.
    rm -f "$vf/out/private.wav" "$vf/out/link.wav"
    : >"$vf/out/private.wav" && chmod 600 "$vf/out/private.wav"
    ln -s private.wav "$vf/out/link.wav"
    vf_run "$V" capture --audio link.wav --to 1
    [ -L "$vf/out/link.wav" ] || problem="the link was replaced"
    [ "$(stat -c %a "$vf/out/private.wav")" = 600 ] || problem="mode $(stat -c %a "$vf/out/private.wav")"
    [ -s "$vf/out/private.wav" ] || problem="nothing was written"
}

vf_backwards_range() {
    vf_run "$V" capture --from 5 --to 3 --at 2 --frames frames
    vf_says "--from lies after --to"
}

vf_frames_file() {
    : >"$vf/out/plain"
    vf_run "$V" capture --at 1 --frames plain
    vf_says "cannot write into 'plain': it is not a folder"
}

# vf_stop PID SIGNAL: sends SIGNAL to PID and waits for it, its exit in $status;
# one still running 10 s later is a problem, and is killed.
vf_stop() {
    kill -s "$2" "$1"
    local i
    for i in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then
        problem="still running 10 s after $2"
        kill -9 "$1"
    fi
    status=0
    wait "$1" || status=$?
}

# vf_stalled SIGNAL: a video capture whose encoders never read, stopped by SIGNAL.
vf_stalled() {
    local folder=$vf/stalled-$1
    rm -rf "$folder" && mkdir -p "$folder"
    PATH="$vf/fake:$PATH" env --default-signal=INT "$V" capture --video "$folder/v.mp4" --to 20 \
        --jobs 3 >"$vf/stdout" 2>"$vf/stderr" &
    local pid=$!
    sleep 2
    vf_stop "$pid" "$1"
    words=$(tr '\r' '\n' <"$vf/stderr" | grep -v '^ *$' | grep -v '%' | head -n1 || true)
    vf_wait_gone "$folder"
    [ -z "$(ls -A "$folder")" ] || problem="left: $(ls -A "$folder")"
}
vf_stalled_int() { vf_stalled INT; }
vf_stalled_term() { vf_stalled TERM; }

vf_parent_killed() {
    local folder=$vf/orphans
    rm -rf "$folder" && mkdir -p "$folder"
    PATH="$vf/fake:$PATH" "$V" capture --video "$folder/v.mp4" --to 20 --jobs 3 \
        >"$vf/stdout" 2>"$vf/stderr" &
    local pid=$!
    sleep 2
    kill -9 "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?
    words="(killed)"
    vf_wait_gone "$folder"
    [ -n "$(ls -A "$folder")" ] || problem="no hidden folder was left to clean up"
    # The next capture into the same place removes what the killed one left.
    PATH="$vf/fake:$PATH" env --default-signal=INT "$V" capture --video "$folder/v.mp4" --to 20 \
        --jobs 1 >/dev/null 2>&1 &
    pid=$!
    sleep 1
    kill -INT "$pid"
    wait "$pid" 2>/dev/null || true
    vf_wait_gone "$folder"
    [ -z "$(ls -A "$folder")" ] || problem="left after the next capture: $(ls -A "$folder")"
}

vf_job_killed() {
    local folder=$vf/job-killed
    rm -rf "$folder" && mkdir -p "$folder"
    "$V" capture --frames "$folder" --to 60 --jobs 4 >"$vf/stdout" 2>"$vf/stderr" &
    local pid=$! i job=
    # Once the jobs draw (a frame is written), the third is killed.
    for i in $(seq 600); do
        job=$(pgrep -P "$pid" | sed -n 3p || true)
        [ -n "$job" ] && [ -n "$(ls -A "$folder")" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$job" ] && kill -9 "$job" 2>/dev/null || problem="found no job drawing to kill"
    status=0
    wait "$pid" || status=$?
    words=$(tr '\r' '\n' <"$vf/stderr" | grep -v '^ *$' | grep -v '%' | head -n1 || true)
    vf_says "ended by signal 9 (Killed)"
    [ "$(grep -c 'ended by signal' "$vf/stderr")" = 1 ] || problem="more than the one job named"
}

# vf_watch SIGNAL: texture watch stopped in a render of seconds.
vf_watch() {
    {
        echo "length 0"
        echo "RadialGradient -> layer 0, all channels, 512 x 512, gradient 0: #FFFFFF, 255: #000000, scale 20"
        for i in $(seq 600); do echo "Blur -> layer 0, all channels, passes 255"; done
    } >"$vf/slow.txt"
    rm -f "$vf/out/w.png"
    env --default-signal=INT "$V" texture watch --asm "$vf/slow.txt" --no-budget \
        -o "$vf/out/w.png" >"$vf/stdout" 2>"$vf/stderr" &
    local pid=$!
    sleep 1
    vf_stop "$pid" "$1"
    words=$(head -n1 "$vf/stdout" "$vf/stderr" | grep -v '^==>' | grep -v '^$' | head -n1 || true)
    [ ! -e "$vf/out/w.png" ] || problem="a picture was written"
    [ -z "$(ls -A "$vf/out" | grep '^\.w\.png')" ] || problem="a half-made file was left"
}
vf_watch_int() { vf_watch INT; }
vf_watch_term() { vf_watch TERM; }

# vf_bench SIGNAL: vantor bench capture stopped in its capture.
vf_bench() {
    local tmp=$vf/tmp-$1
    rm -rf "$tmp" && mkdir -p "$tmp"
    TMPDIR=$tmp env --default-signal=INT "$V" bench capture >"$vf/stdout" 2>"$vf/stderr" &
    local pid=$!
    sleep 3
    vf_stop "$pid" "$1"
    words="(stopped)"
    vf_wait_gone "$tmp"
    [ -z "$(ls -A "$tmp")" ] || problem="left in TMPDIR: $(ls -A "$tmp")"
}
vf_bench_int() { vf_bench INT; }
vf_bench_term() { vf_bench TERM; }

# NAME|FUNCTION|EXIT
vantor_cases=(
    "capture --audio a device|vf_device|1"
    "capture --audio a FIFO|vf_fifo|1"
    "capture --audio the show's song|vf_input|1"
    "capture --audio a read-only file|vf_read_only|1"
    "capture, audio and video one file|vf_same_file|2"
    "capture into a 0600 file by a link|vf_mode_and_link|0"
    "capture --from 5 --to 3 --at 2|vf_backwards_range|2"
    "capture --frames a regular file|vf_frames_file|1"
    "capture, stalled encoders, SIGINT|vf_stalled_int|130"
    "capture, stalled encoders, SIGTERM|vf_stalled_term|130"
    "capture killed: its jobs go too|vf_parent_killed|137"
    "capture with a job killed|vf_job_killed|1"
    "texture watch, SIGINT in a render|vf_watch_int|130"
    "texture watch, SIGTERM in a render|vf_watch_term|143"
    "bench capture, SIGINT|vf_bench_int|130"
    "bench capture, SIGTERM|vf_bench_term|143"
)

# Runs the cases (those FAULT_MATRIX_CASES picks, when set), one line of the
# table each; adds the failures to $failures.
vantor_faults() {
    local entry name function code started seconds
    vf_setup
    for entry in "${vantor_cases[@]}"; do
        IFS='|' read -r name function code <<<"$entry"
        if [ -n "${FAULT_MATRIX_CASES:-}" ] && ! [[ $name =~ $FAULT_MATRIX_CASES ]]; then
            continue
        fi
        problem=
        words=
        started=$(date +%s.%N)
        "$function"
        seconds=$(echo "$(date +%s.%N) - $started" | bc)
        printf '%-34s %-6s %-6.1f %s\n' "$name" "$status" "$seconds" "${words:-(none)}"
        [ "$status" = "$code" ] || problem="exit $status, wanted $code${problem:+; $problem}"
        if [ -n "$problem" ]; then
            echo "FAIL: $name: $problem" >&2
            failures=$((failures + 1))
        fi
        ran_vantor_cases=$((ran_vantor_cases + 1))
    done
}
