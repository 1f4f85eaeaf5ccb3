#!/usr/bin/env bash
# The installed SVG icon, rendered by librsvg as a desktop renders it, must look like
# the window's icon that our own code draws: fewer than 1% of the pixels may differ by
# more than 10% (edge antialiasing differs a little between the two renderers).
set -euo pipefail
writer=$1 svg=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$writer" "$dir/icon.svg" "$dir/ours.png" 64 2>/dev/null
cmp -s "$svg" "$dir/icon.svg" || { echo "the built icon is out of date"; exit 1; }
rsvg-convert -w 64 -h 64 "$svg" -o "$dir/librsvg.png"
differing=$(compare -metric AE -fuzz 10% "$dir/ours.png" "$dir/librsvg.png" null: 2>&1 || true)
echo "pixels differing by more than 10%: $differing of 4096"
[[ $differing =~ ^[0-9]+$ ]] && ((differing < 41))
