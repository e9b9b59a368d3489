#!/usr/bin/env bash
# vantor's standard output as a script meets it, through the real program: the JSON of
# a dump is all there is on it (the reason it failed goes to standard error), so it
# pipes into a JSON tool; a picture written with -o - is a PNG on it; and a full disk
# under it fails the command instead of losing the output silently.
set -euo pipefail
vantor=${VANTOR:?the vantor program to run, as CTest gives it}
build=${1:?the build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "vantor_streams: $*" >&2; exit 1; }

# A run-length encoded TGA: the tool says why in its own words, the reader's line
# (the show's) is not shown.
printf '\0\0\012\0\0\0\0\0\0\0\0\0\002\0\002\0\030\0\203\001\002\003' >"$work/rle.tga"
# The dump fails (exit 1); what it printed still reads as JSON.
{ "$vantor" image dump "$work/rle.tga" 2>"$work/err.txt" || true; } |
    python3 -m json.tool >"$work/json.txt" || fail "the dump's standard output is not JSON alone"
grep -q '"imageType": 10' "$work/json.txt" || fail "the JSON lacks the header: $(cat "$work/json.txt")"
grep -q "No se soporta" "$work/err.txt" && fail "the show's reader line reached the tool's user"
grep -q "run-length encoded" "$work/err.txt" || fail "no reason in English: $(cat "$work/err.txt")"

"$vantor" image dump "$build/data/logo.tga" | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["ok"] and d["width"] == 256 and len(d["pixels"]) == 256 * d["height"], d["width"]' \
    || fail "the logo does not dump as JSON"

"$vantor" scene render "$build/data/dna.svx" -o - >"$work/dna.png" || fail "render to standard output"
[ "$(head -c 8 "$work/dna.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
    || fail "-o - did not write a PNG"

for command in "image dump $build/data/logo.tga" "scene dump $build/data/cubo.svx" "texture list" \
    "scene render $build/data/cubo.svx -o -" "--help"; do
    status=0
    # shellcheck disable=SC2086
    "$vantor" $command >/dev/full 2>"$work/err.txt" || status=$?
    [ "$status" = 1 ] || fail "'$command' into a full disk: exit $status, wanted 1"
    grep -q "cannot write standard output: No space left on device" "$work/err.txt" \
        || fail "'$command' into a full disk says: $(cat "$work/err.txt")"
done
# A terminal never gets a picture's or a script's bytes: under a pseudo-terminal each
# writer refuses -o - as a wrong argument and writes nothing of the picture.
printf 'Invert -> layer 0, all channels\n' >"$work/invert.txt"
for command in "texture render --stored SoftSpotScript -o -" \
    "texture export --stored SoftSpotScript -o -" \
    "texture asm $work/invert.txt -o -" \
    "scene render $build/data/cubo.svx -o -"; do
    status=0
    script -qec "$vantor $command" /dev/null >"$work/tty.txt" 2>&1 </dev/null || status=$?
    [ "$status" = 2 ] || fail "'$command' on a terminal: exit $status, wanted 2"
    grep -q -- "-o - would write bytes to the terminal" "$work/tty.txt" \
        || fail "'$command' on a terminal says: $(head -c 300 "$work/tty.txt")"
    ! grep -qa "PNG" "$work/tty.txt" || fail "'$command' wrote a picture to the terminal"
    [ "$(wc -l <"$work/tty.txt")" = 3 ] || fail "'$command' on a terminal: $(cat "$work/tty.txt")"
done
# Into a full disk, -o - says so once.
for command in "texture render --stored SoftSpotScript -o -" "texture export --stored SoftSpotScript -o -"; do
    # shellcheck disable=SC2086
    "$vantor" $command >/dev/full 2>"$work/err.txt" && fail "'$command' into a full disk succeeded"
    [ "$(cat "$work/err.txt")" = "vantor ${command%% --*}: cannot write standard output: No space left on device" ] \
        || fail "'$command' into a full disk says: $(cat "$work/err.txt")"
done
echo "vantor_streams: ok"
