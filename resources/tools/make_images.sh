#!/usr/bin/env bash
# Redraws every picture: SVG sources from draw_images.py, PNGs rendered by svg_to_png, the 1x
# PNGs reduced to the colour count the windows were laid out for (16 or 256 colours, or full
# colour for the large pictures), the 2x PNGs kept in full colour for high-DPI screens.
# Usage: resources/tools/make_images.sh [build-folder]   (needs python3 and ImageMagick)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
res="$(dirname "$here")"
build="${1:-$(dirname "$res")/build}"

python3 "$here/draw_images.py"
cmake --build "$build" --target svg_to_png >/dev/null
render="$build/resources/svg_to_png"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp"  # keeps Qt quiet where no session runs

while IFS=$'\t' read -r name colours transparent; do
    [[ "$name" == \#* || -z "$name" ]] && continue
    svg="$res/images/svg/$name.svg"
    "$render" "$svg" "$tmp/$name.png" 1
    "$render" "$svg" "$res/images/$name@2x.png" 2
    opaque=(-background white -alpha remove -alpha off)
    if [[ "$transparent" == 1 ]]; then opaque=(); fi
    if [[ "$colours" == 0 ]]; then
        if [[ "$transparent" == 1 ]]; then kind=PNG32; else kind=PNG24; fi
        convert "$tmp/$name.png" "${opaque[@]}" -strip "$kind:$res/images/$name.png"
    else
        convert "$tmp/$name.png" "${opaque[@]}" +dither -colors "$colours" -strip "PNG8:$res/images/$name.png"
    fi
done < "$res/images/manifest.tsv"

for app in tervanola pravello; do
    for size in 16 32 48 64 128 256; do
        mkdir -p "$res/desktop/icons/$size"
        "$render" "$res/desktop/$app.svg" "$tmp/$app.png" 1
        convert "$tmp/$app.png" -resize "${size}x${size}" -strip "PNG32:$res/desktop/icons/$size/$app.png"
    done
done
echo "pictures redrawn in $res/images"
