#!/usr/bin/env bash
# The program at device pixel ratios 1, 1.5 and 2 side by side: the same part of the window
# (the level buttons, the moves panel and the right of the board) from a screenshot at each
# ratio, in device pixels.
# Usage: tools/scaling-composite.sh path/to/bricktowers OUTPUT.png
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

crops=()
for ratio in 1 1.5 2; do
    tools/screenshot.sh "$program" "$ratio" "$work/shot-$ratio.png"
    geometry=$(awk -v r="$ratio" 'BEGIN { printf "%dx%d+%d+0", 581 * r + 0.5, 440 * r + 0.5, 330 * r + 0.5 }')
    convert "$work/shot-$ratio.png" -crop "$geometry" +repage "$work/crop-$ratio.png"
    crops+=("(" "$work/crop-$ratio.png" -set label "device pixel ratio $ratio" ")")
done
montage -font Liberation-Sans -pointsize 30 "${crops[@]}" -tile 3x1 -geometry +16+16 \
    -gravity north -background white "$output"
echo "saved $output"
