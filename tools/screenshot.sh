#!/usr/bin/env bash
# Takes a screenshot of the real program on a private virtual X display at a device pixel ratio:
# level 3 searched to its solution, replayed to move 7.
# Usage: tools/screenshot.sh path/to/bricktowers RATIO OUTPUT.png
# RATIO is the program's QT_SCALE_FACTOR (1, 1.25, 1.5, 2, ...); the picture is the window's
# client area in device pixels.
set -euo pipefail

program=$(realpath "$1")
ratio=$2
output=$3
# shellcheck source=SCRIPTDIR/private-display.sh
source "$(dirname "$0")/private-display.sh"

# scaled N: a logical length in device pixels, rounded.
scaled() { awk -v n="$1" -v r="$ratio" 'BEGIN { printf "%d", n * r + 0.5 }'; }

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds or the time is up.
wait_for() {
    local tries=$(($1 * 20))
    shift
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.05
    done
}

start_display "$(scaled 1280)" "$(scaled 800)" 600 || {
    echo "the X server did not start" >&2
    exit 1
}
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$ratio XDG_RUNTIME_DIR=$work/runtime
# Records are read from a folder of its own: the picture never shows or touches the user's.
export XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
BRICKTOWERS_STATE_FILE=$work/state timeout 600 "$program" >"$work/app.log" 2>&1 &
app_pid=$!

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bricktowers-Puzzle$' | head -n 1)
info=$(xwininfo -id "$win")
ox=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
oy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")

state_has() { grep -qx -- "$1" "$work/state" 2>/dev/null; }
click_at() { xdotool mousemove $((ox + $(scaled "$1"))) $((oy + $(scaled "$2"))) click 1; }

wait_for 30 state_has "mode: 3"
click_at 469 76 # level button "3"
wait_for 10 state_has "level: 3"
click_at 559 28 # mode button "search"
wait_for 10 state_has "mode: 2"
click_at 663 575 # "go"
wait_for 300 state_has "message: puzzle solved" || {
    echo "the search did not end in time" >&2
    exit 1
}
click_at 474 28 # mode button "replay"
wait_for 10 state_has "mode: 1"
for step in 2 3 4 5 6 7; do
    timeout 10 xdotool windowfocus --sync "$win"
    xdotool key space
    wait_for 10 state_has "moveNr: $step"
    wait_for 10 state_has "animating: 0"
done
xdotool mousemove 0 0
sleep 1
import -window "$win" "$output"
echo "saved $output ($(identify -format '%w x %h' "$output"))"
