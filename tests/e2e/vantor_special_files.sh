#!/usr/bin/env bash
# Every vantor command that reads a file, given a FIFO, a directory or a device:
# exit 1 at once, saying what the path is. A FIFO used to hang each of them.
set -euo pipefail
build=$1
vantor="$build/vantor"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "vantor_special_files: $*" >&2; exit 1; }

mkfifo "$work/fifo"
mkdir "$work/directory"
ln -s /dev/zero "$work/device"
declare -A says=(
    [fifo]="is a FIFO, not a regular file"
    [directory]="is a directory, not a regular file"
    [device]="is a device, not a regular file"
)

for kind in fifo directory device; do
    in="$work/$kind"
    for command in "image dump IN" "image convert IN OUT.png" "scene dump IN" \
        "scene from-obj IN OUT.svx" "texture render --script IN -o OUT.png" \
        "texture disasm --script IN"; do
        args=${command//IN/$in}
        args=${args//OUT/$work/out}
        status=0
        # shellcheck disable=SC2086
        timeout 10 "$vantor" $args >"$work/stdout" 2>"$work/stderr" || status=$?
        [ "$status" = 1 ] || fail "vantor $command on a $kind: exit $status, wanted 1"
        grep -q "${says[$kind]}" "$work/stderr" ||
            fail "vantor $command on a $kind says: $(cat "$work/stderr")"
        [ -e "$work/out.png" ] || [ -e "$work/out.svx" ] && fail "vantor $command on a $kind wrote a file"
        echo "vantor $command on a $kind: $(tail -n1 "$work/stderr")"
    done
done
echo "vantor_special_files: ok"
