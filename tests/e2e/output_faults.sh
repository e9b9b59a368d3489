#!/usr/bin/env bash
# Every program that writes a file, under each fault a writer meets: a file size
# limit (`ulimit -f 8`, which stands for a full disk), a folder it may not write
# in, and an output that is one of its own inputs. Each fault must end in exit 1
# with the reason on standard error, the file that was at OUT byte for byte as it
# was, and nothing else left in OUT's folder. Without a fault each writer replaces
# OUT and keeps its permissions.
set -euo pipefail
build=$(cd "${1:?usage: bash output_faults.sh BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
vantor="$build/vantor"
work=$(mktemp -d)
chmod 755 "$work" # the read-only case runs as another user when run as root
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "output_faults: $*" >&2; exit 1; }

# The inputs, copied, so that a writer that went wrong could only ever hurt copies.
in="$work/in"
mkdir "$in"
printf '\x0f\x00\x00\x00\x01\xe0\x11\x00\x02\x00\x00\x00\x00\xff\xb0\xcc\xff\x0f\x67' >"$in/plasma.script"
"$vantor" texture render --script "$in/plasma.script" -o "$in/plasma.tga" >/dev/null
convert "$in/plasma.tga" -quality 90 "$in/plasma.jpg"
# A 40 x 40 grid of quads: a scene file of some 60 KB.
awk 'BEGIN {
    for (y = 0; y < 40; ++y) for (x = 0; x < 40; ++x) printf "v %d %d 0\n", x, y
    for (y = 0; y < 39; ++y) for (x = 0; x < 39; ++x) {
        a = y * 40 + x + 1; printf "f %d %d %d %d\n", a, a + 1, a + 41, a + 40
    }
}' >"$in/grid.obj"
cp "$build/data/dna.svx" "$in/dna.svx"
"$vantor" texture disasm --stored TextPageScript --bits >"$in/page.asm"
cp "$source_dir/assets/font/font.txt" "$in/font.txt"
cp "$source_dir/assets/scenes/dna.txt" "$in/dna.txt"
cp "$source_dir/assets/song/"*.score "$in/"
cp "$source_dir/assets/textpage/font.txt" "$in/pixel_font.txt"
cp "$source_dir/assets/textpage/page.txt" "$in/page.txt"
chmod -R a+rX "$in"

# NAME|OUT|IN|COMMAND: the command writes OUT; IN is one of the files it reads ("-"
# for a command that reads none).
writers=(
    "texture render .png|out.png|plasma.script|$vantor texture render --script IN -o OUT"
    "texture render .tga|out.tga|plasma.script|$vantor texture render --script IN -o OUT"
    "texture render .raw|out.raw|plasma.script|$vantor texture render --script IN -o OUT"
    "image convert TGA to PNG|out.png|plasma.tga|$vantor image convert IN OUT"
    "image convert TGA to TGA|out.tga|plasma.tga|$vantor image convert IN OUT"
    "image convert JPEG to TGA|out.tga|plasma.jpg|$vantor image convert IN OUT"
    "texture asm|out.bin|page.asm|$vantor texture asm IN -o OUT"
    "texture export|out.bin|-|$vantor texture export --stored TextPageScript -o OUT"
    "scene from-obj|out.svx|grid.obj|$vantor scene from-obj IN OUT"
    "scene render|out.png|dna.svx|$vantor scene render IN -o OUT"
    "brevanti_pictures|Font.fnt|font.txt|$build/brevanti_pictures font IN OUT"
    "brevanti_scenes|dna.svx|dna.txt|$build/brevanti_scenes dna IN OUT"
    "songmaker|qz_anoth.it|order.score|$build/tools/assets/song/songmaker OUT $in/instruments.score $in/patterns.score IN"
    "textpage|TextPageBits.inc|page.txt|$build/textpage $in/pixel_font.txt IN OUT"
)
# FAULT|WHAT STANDARD ERROR SAYS
faults=(
    "none|"
    "file size limit|File too large"
    "read-only folder|Permission denied"
    "output is its input|itself|one of"
)

# As an unprivileged user: root writes into read-only folders.
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
    else
        "$@"
    fi
}

case_number=0
for writer in "${writers[@]}"; do
    IFS='|' read -r name out input command <<<"$writer"
    for entry in "${faults[@]}"; do
        fault=${entry%%|*}
        says=${entry#*|}
        [ "$fault" = "output is its input" ] && [ "$input" = - ] && continue
        case_number=$((case_number + 1))
        dir="$work/case$case_number"
        mkdir "$dir"
        target="$dir/$out"
        if [ "$fault" = "output is its input" ]; then
            ln "$in/$input" "$target"
        else
            echo "the old $out of case $case_number" >"$target"
            chmod 0640 "$target"
        fi
        old=$(sha256sum <"$target")
        args=${command//IN/$in/$input}
        args=${args//OUT/$target}
        status=0
        # shellcheck disable=SC2086 # the command is split into its words on purpose
        case $fault in
        none | "output is its input") $args >"$work/out" 2>"$work/err" || status=$? ;;
        "file size limit") bash -c 'ulimit -f 8; exec "$@"' limit $args >"$work/out" 2>"$work/err" || status=$? ;;
        "read-only folder")
            chmod 0666 "$target"
            chmod 0555 "$dir"
            as_user $args >"$work/out" 2>"$work/err" || status=$?
            chmod 0755 "$dir"
            ;;
        esac
        left=$(ls -A "$dir")
        report="$name, $fault: exit $status, $(tail -n1 "$work/err")"
        [ "$left" = "$out" ] || fail "$report; left in its folder: $left"
        if [ "$fault" = none ]; then
            [ "$status" -eq 0 ] || fail "$report"
            [ "$(sha256sum <"$target")" != "$old" ] || fail "$report; OUT is unchanged"
            [ "$(stat -c %a "$target")" = 640 ] || fail "$report; OUT's mode is now $(stat -c %a "$target")"
        else
            [ "$status" -eq 1 ] || fail "$report; wanted exit 1"
            [ "$(sha256sum <"$target")" = "$old" ] || fail "$report; the old OUT is damaged"
            grep -qE "$says" "$work/err" || fail "$report; no word of /$says/"
        fi
        echo "$report"
    done
done
echo "output_faults: ok ($case_number cases)"
