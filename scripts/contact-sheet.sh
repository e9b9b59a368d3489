#!/usr/bin/env bash
# Makes docs/contact-sheet.jpg, the grid of frames at the top of the README: the
# real show captured at 60 fps (vantor capture), one frame for each moment below,
# labelled with its show time. Needs ImageMagick (montage) and a built build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
times=(4 9 15 20 30 45 60 66 70 78 84 90 95 101 125 150)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
at=$(IFS=,; echo "${times[*]}")
"$build/vantor" capture --at "$at" --frames "$work" >/dev/null
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
labelled=()
for t in "${times[@]}"; do
    frame=$(printf '%s/frame_%06d.png' "$work" $((t * 60)))
    out="$work/label_$t.png"
    convert "$frame" -crop 640x300+0+80 +repage -resize 240x113 \
        -font "$font" -pointsize 11 -fill '#ffd860' -gravity northwest -annotate +4+2 "${t} s" "$out"
    labelled+=("$out")
done
montage "${labelled[@]}" -tile 4x4 -geometry +2+2 -background '#202020' -depth 8 \
    -quality 82 "$root/docs/contact-sheet.jpg"
echo "contact-sheet: wrote docs/contact-sheet.jpg"
