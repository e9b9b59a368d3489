#!/usr/bin/env bash
# The show's song, measured as a listener would hear it and as two players read it:
#   song_check.sh SONGMAKER SONGPROBE SONG.it FIXTURE_DIR SCORE...
# - libopenmpt and libxmp both load it and agree on its length (within 1 s):
#   it ends with the show, between 160 and 161 s, and both play it at the same
#   level (within 2 dB), so neither misreads its samples or patterns;
# - the libopenmpt rendering peaks below -0.3 dBFS and its integrated loudness
#   (ffmpeg's ebur128) lies between -16 and -10 LUFS;
# - the drop stands out from the intro and the breakdown, the lift on the first
#   flash (27.3 s) from the bars before it, and the last chord fades out over
#   seconds: the last quarter second of both renderings peaks below -40 dBFS;
# - a pattern begins on the first flash (between 27.25 and 27.30 s) and a
#   section within 0.15 s of each of the show's part boundaries (65.4, 81.4 and
#   99.1 s);
# - compiling the score twice gives the same bytes as the built module, and so do
#   the score files named in reverse order, with the same timing;
# - each score in FIXTURE_DIR/good compiles to a module whose cells, as
#   libopenmpt reads them back, are those of the .cells file beside it;
# - each broken score in FIXTURE_DIR is refused with the message its first
#   line names ("# expect: TEXT"), and no module is left behind.
set -euo pipefail
shopt -s nullglob
songmaker=$1 probe=$2 song=$3 fixtures=$4
shift 4
scores=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# check "what" EXPRESSION: a comparison of decimal numbers, evaluated by awk.
check() { awk "BEGIN { exit !($2) }" || fail "$1 ($2)"; }

# Where the show's parts begin, and the song's sections under them.
sections=0,26.5,27.29,28.5,31.2,65.4,81.4,99.1,130.6,157.8,159.3,160.2
"$probe" "$song" --wav "$work/song.wav" --sections "$sections" > "$work/probe.txt"
cat "$work/probe.txt"
value() { awk -v k="$1" '$1 == k { print $2 }' "$work/probe.txt"; }
section_rms() { awk -v a="$1" '$1 == "section" && $2 == a { print $5 }' "$work/probe.txt"; }
openmpt=$(value openmpt_seconds) xmp=$(value xmp_seconds) peak=$(value peak_dbfs)
lufs=$(ffmpeg -nostats -hide_banner -i "$work/song.wav" -af ebur128 -f null - 2>&1 |
    awk '$1 == "I:" { v = $2 } END { print v }')
echo "loudness_lufs $lufs"

# openmpt123, the player people use, reads it as an Impulse Tracker module.
info=$(openmpt123 --info "$song" 2>&1) || fail "openmpt123 --info refuses the module"
grep -q '^Type.*: it (' <<< "$info" || fail "openmpt123 does not see an IT module: $info"
echo "openmpt123 $(grep '^Duration' <<< "$info")"
check "libopenmpt length ends with the show" "$openmpt >= 160 && $openmpt <= 161"
check "libxmp length ends with the show" "$xmp >= 160 && $xmp <= 161"
check "the two players agree on the length" "$openmpt - $xmp < 1 && $xmp - $openmpt < 1"
openmpt_rms=$(value openmpt_rms_dbfs) xmp_rms=$(value xmp_rms_dbfs)
check "the two players play it at one level" "$openmpt_rms - $xmp_rms < 2 && $xmp_rms - $openmpt_rms < 2"
check "no clipping: peak below -0.3 dBFS" "$peak < -0.3"
check "integrated loudness between -16 and -10 LUFS" "$lufs >= -16 && $lufs <= -10"
intro=$(section_rms 0.0) drop=$(section_rms 65.4) breakdown=$(section_rms 81.4)
second=$(section_rms 99.1)
before_lift=$(section_rms 26.5) lift=$(section_rms 27.3)
chord=$(section_rms 157.8) fading=$(section_rms 159.3)
openmpt_tail=$(value openmpt_tail_peak_dbfs) xmp_tail=$(value xmp_tail_peak_dbfs)
check "the drop is louder than the intro" "$drop - $intro >= 6"
check "the breakdown drops back from the drop" "$drop - $breakdown >= 2"
check "the second drop is as full as the first" "$second - $drop > -2"
check "the lift lands on the first flash" "$lift - $before_lift >= 2"
check "the last chord fades rather than stops" "$chord - $fading >= 10 && $fading > -60"
check "libopenmpt's last quarter second is silent" "$openmpt_tail < -40"
check "libxmp's last quarter second is silent" "$xmp_tail < -40"

"$songmaker" --timing "${scores[@]}" > "$work/timing.txt"
awk '$3 == "s" && $2 >= 27.25 && $2 <= 27.30 { found = 1 } END { exit !found }' \
    "$work/timing.txt" || fail "no pattern begins on the first flash (27.25 to 27.30 s)"
for boundary in 65.4 81.4 99.1; do
    nearest=$(awk -v b="$boundary" '$3 == "s" { d = $2 - b; if (d < 0) d = -d
        if (best == "" || d < best) best = d } END { print best }' "$work/timing.txt")
    check "a section begins at the part boundary $boundary s" "$nearest < 0.15"
done

"$songmaker" "$work/a.it" "${scores[@]}"
"$songmaker" "$work/b.it" "${scores[@]}"
cmp "$work/a.it" "$work/b.it" || fail "two compilations of the score differ"
cmp "$work/a.it" "$song" || fail "the built module differs from a fresh compilation"

# The score files may be named in any order: each is read once what it uses is defined.
reversed=()
for ((i = ${#scores[@]} - 1; i >= 0; i--)); do reversed+=("${scores[i]}"); done
"$songmaker" --timing "${reversed[@]}" > "$work/timing_reversed.txt" \
    || fail "--timing refuses the score files in reverse order"
cmp "$work/timing.txt" "$work/timing_reversed.txt" || fail "--timing depends on the files' order"
"$songmaker" "$work/c.it" "${reversed[@]}" || fail "the score files in reverse order are refused"
cmp "$work/c.it" "$song" || fail "the score files in reverse order make another module"

for fixture in "$fixtures"/good/*.score; do
    name=$(basename "$fixture" .score)
    "$songmaker" "$work/good.it" "$fixture" || { fail "$name: refused"; continue; }
    "$probe" "$work/good.it" --cells > "$work/good.cells"
    diff -u "${fixture%.score}.cells" "$work/good.cells" || fail "$name: cells differ"
done

for fixture in "$fixtures"/*.score; do
    name=$(basename "$fixture")
    expect=$(sed -n '1s/^# expect: //p' "$fixture")
    if "$songmaker" "$work/bad.it" "$fixture" 2> "$work/err.txt"; then
        fail "$name: accepted"
    elif ! grep -qF -- "$expect" "$work/err.txt"; then
        fail "$name: expected \"$expect\", got \"$(cat "$work/err.txt")\""
    fi
    [ ! -e "$work/bad.it" ] || fail "$name: a module was written"
    rm -f "$work/bad.it"
done

if [ "$failures" -gt 0 ]; then
    echo "song_check: $failures failure(s)"
    exit 1
fi
echo "song_check: passed"
