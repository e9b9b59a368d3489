# The show's data files, each replaced by a FIFO, a directory or a device: the
# show treats them exactly as missing files (the same output as a run without
# them), shows its window and ends on Esc. A FIFO used to hold it in fopen for
# ever, deaf to Esc and to the window's close.
source "$(dirname "$0")/common.bash"

work=$(mktemp -d)
trap 'rm -rf "$work"; cleanup' EXIT
files="Font.fnt cube_map.tga logo.tga bump.tga dna.svx cubo.svx qz_anoth.it"
start_xvfb 1024x768

# run KIND: the show in a folder of its own whose data/ holds KIND in place of every file.
run() {
    local dir="$work/$1"
    mkdir -p "$dir/data"
    for name in $files; do
        case $1 in
        missing) ;;
        fifo) mkfifo "$dir/data/$name" ;;
        directory) mkdir "$dir/data/$name" ;;
        device) ln -s /dev/zero "$dir/data/$name" ;;
        esac
    done
    (cd "$dir" && exec env SDL_AUDIODRIVER=dummy "$BUILD_DIR/brevanti") >"$dir/output" 2>&1 &
    SHOW_PID=$!
    wait_window
    press Escape
    wait_exit 10
    [ "$EXIT_CODE" -eq 0 ] || fail "$1: exit code $EXIT_CODE after Esc"
}

run missing
for kind in fifo directory device; do
    run "$kind"
    diff "$work/missing/output" "$work/$kind/output" ||
        fail "$kind: not the same as missing files"
    echo "$kind: as missing files"
done
echo "PASS"
