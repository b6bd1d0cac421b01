# shellcheck shell=bash
# The end-to-end tests' common part, sourced by them: a private virtual X display, the real
# program on it with its state file, synthetic mouse and key events, and the checks of the
# screen's pixels against a model of the board.
# Sourced as: source e2e_lib.sh path/to/bricktowers [RATIO]
#
# With a whole RATIO above 1 the program runs with that device pixel ratio (QT_SCALE_FACTOR) on a
# screen as many times larger: every position stays in the window's logical pixels, and each
# logical pixel checked must be the same colour in all RATIO x RATIO device pixels it covers.
#
# There is no window manager: mouse events go through the XTEST extension to the window under
# the pointer, and keys go to the window that holds the input focus, which `xdotool windowfocus`
# sets directly (windowactivate would need a window manager). The state file (the program's
# BRICKTOWERS_STATE_FILE hook) tells when the program has acted; the screen is then captured
# until it shows what is expected or a time limit runs out, since the X server may draw a
# moment later.
set -euo pipefail
program=$(realpath "$1")
# The pixel checker is built beside the program.
pixels=$(dirname "$program")/screen_pixels
[[ -x $pixels ]] || { echo "no pixel checker beside the program: $pixels" >&2; exit 2; }
ratio=${2:-1}
[[ $ratio =~ ^[1-4]$ ]] || { echo "RATIO must be a whole number from 1 to 4" >&2; exit 2; }
# shellcheck source=SCRIPTDIR/../../tools/private-display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/private-display.sh"
state_file=$work/state
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    if [[ -f $state_file ]]; then
        echo "--- state file" >&2
        cat "$state_file" >&2
    fi
    if [[ -s $work/app.log ]]; then
        echo "--- program output (last lines)" >&2
        tail -n 30 "$work/app.log" >&2
    fi
    if [[ -n ${DISPLAY:-} ]] && import -window root "$PWD/e2e-failure.png" 2>/dev/null; then
        echo "--- screen saved as $PWD/e2e-failure.png" >&2
    fi
    exit 1
}

now_ms() {
    local t=${EPOCHREALTIME//[!0-9]/}
    echo $((10#$t / 1000))
}

# wait_until WHAT SECONDS COMMAND...: runs COMMAND every 20 ms until it succeeds; fails the test
# when the time is up or the program has gone.
wait_until() {
    local what=$1 limit_ms=$(($2 * 1000))
    shift 2
    local deadline=$(($(now_ms) + limit_ms))
    while ! "$@"; do
        if [[ -n $app_pid ]] && ! kill -0 "$app_pid" 2>/dev/null; then
            fail "the program ended while waiting for: $what"
        fi
        (($(now_ms) < deadline)) || return 1
        sleep 0.02
    done
}

# --- The X server and the program

start_display $((1280 * ratio)) $((800 * ratio)) 300 || fail "the X server did not start"
echo "X server on $DISPLAY"

export QT_QPA_PLATFORM=xcb
if ((ratio > 1)); then
    export QT_SCALE_FACTOR=$ratio
else
    unset QT_SCALE_FACTOR
fi
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The program keeps the player's records in its settings file: never the user's own.
export XDG_CONFIG_HOME=$work/config
BRICKTOWERS_STATE_FILE=$state_file timeout 300 "$program" >"$work/app.log" 2>&1 &
app_pid=$!

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bricktowers-Puzzle$' | head -n 1) ||
    fail "the window did not appear"
info=$(xwininfo -id "$win")
field_of() { sed -n "s/^ *$1: *//p" <<<"$info"; }
ox=$(field_of 'Absolute upper-left X')
oy=$(field_of 'Absolute upper-left Y')
[[ $(field_of Width) == $((911 * ratio)) && $(field_of Height) == $((633 * ratio)) ]] ||
    fail "window client is $(field_of Width) x $(field_of Height), not 911 x 633 at ratio $ratio"
screen_w=$(xwininfo -root | sed -n 's/^ *Width: *//p')
echo "window $win, client origin ($ox,$oy), device pixel ratio $ratio"

# --- The state file

state=""
state_field() {
    local line
    while IFS= read -r line; do
        if [[ $line == "$1: "* || $line == "$1:" ]]; then
            line=${line#"$1:"}
            printf '%s' "${line# }"
            return
        fi
    done <<<"$state"
}
# state_is NAME=VALUE...: true when one reading of the file shows every value.
state_is() {
    local pair
    state=$(cat "$state_file" 2>/dev/null) || return 1
    for pair in "$@"; do
        [[ $(state_field "${pair%%=*}") == "${pair#*=}" ]] || return 1
    done
}
wait_state() {
    wait_until "${*:2}" "$1" state_is "${@:2}" || fail "the program did not reach: ${*:2}"
}

# --- Input, in the window's logical client coordinates

# The screen position of a logical client point: the device pixel at its top-left corner.
sx() { echo $((ox + ratio * $1)); }
sy() { echo $((oy + ratio * $1)); }
click_at() {
    xdotool mousemove "$(sx "$1")" "$(sy "$2")" click 1
}
press_key() {
    timeout 10 xdotool windowfocus --sync "$win" || fail "could not focus the window"
    xdotool key "$1"
}
# drag X1 Y1 X2 Y2: press, move in 10-pixel steps, release.
drag() {
    local x=$1 y=$2 steps i
    xdotool mousemove "$(sx "$x")" "$(sy "$y")" mousedown 1
    steps=$(((${3} - x) / 10))
    steps=${steps#-}
    ((steps > 0)) || steps=1
    for ((i = 1; i <= steps; i++)); do
        xdotool mousemove "$(sx $((x + ($3 - x) * i / steps)))" "$(sy $((y + ($4 - y) * i / steps)))"
    done
    xdotool mouseup 1
}

# --- The screen: expected pixels, in the window's logical client coordinates

expect=()
mismatches=()
want() { expect+=("$*"); }
rgb_of=("240 240 208" "255 0 0" "255 192 0" "255 255 0" "0 255 0" "0 0 255" "255 0 255"
    "0 192 255" "160 96 0" "255 255 255")
black="0 0 0"

# Every device pixel of a logical pixel: `ratio` rows of `ratio` pixels each.
screen_shows() {
    local e x y rest
    timeout 10 import -window root -depth 8 "rgb:$work/screen.rgb" 2>/dev/null || return 1
    mismatches=()
    for e in "${expect[@]}"; do
        read -r x y rest <<<"$e"
        echo "$((ox + ratio * x)) $((oy + ratio * y)) $rest"
    done >"$work/expected"
    mapfile -t mismatches < <("$pixels" "$work/screen.rgb" "$screen_w" "$ratio" <"$work/expected")
    ((${#mismatches[@]} == 0))
}
check_screen() {
    if ! wait_until "$1" 10 screen_shows; then
        printf '  %s\n' "${mismatches[@]:0:12}" >&2
        fail "$1: ${#mismatches[@]} of ${#expect[@]} pixels differ"
    fi
    echo "ok: $1 (${#expect[@]} pixels)"
    expect=()
}

# The board of a level: its box inside the board view, which lies at (16,104) in the window and
# is 680 x 400.
gx=16 gy=104
level=0 colors=0 rows=0 board_left=0 board_top=0 board_right=0 board_bottom=0
use_level() {
    local -a colours_of=(0 3 4 5 6 7 8 9) rows_of=(0 4 7 7 8 9 10 11)
    level=$1 colors=${colours_of[$1]} rows=${rows_of[$1]}
    board_left=$(((680 - (70 * colors + 10)) / 2)) board_top=$(((400 - (30 * rows + 60)) / 2))
    board_right=$((board_left + 70 * colors + 10)) board_bottom=$((board_top + 30 * rows + 60))
}

slot_left() { echo $((gx + board_left + 10 + 70 * ($1 - 1))); }
slot_top() {
    if (($2 == 0)); then
        echo $((gy + board_top + 20 + 30 * rows))
    else
        echo $((gy + board_top + 10 + 30 * (rows - $2)))
    fi
}

# Five one-pixel rings from the outside in; the raised frame darkens outwards, the sunken one
# is white outside and darkest inside.
raised=(96 127 159 191 223)
sunken=(255 223 191 159 127)
want_frames() {
    local i k x1 x2 y1 y2 g
    local l=$((gx + board_left)) t=$((gy + board_top)) r=$((gx + board_right))
    local b=$((gy + board_bottom))
    for i in 0 1 2 3 4; do
        g=${raised[i]}
        want $((l + i)) $((t + 150)) "$g $g $g" "outer frame, left ring $i"
        want $((r - 1 - i)) $((t + 150)) "$g $g $g" "outer frame, right ring $i"
        want $((l + 100)) $((t + i)) "$g $g $g" "outer frame, top ring $i"
        want $((l + 100)) $((b - 1 - i)) "$g $g $g" "outer frame, bottom ring $i"
    done
    for ((k = 0; k < colors; k++)); do
        x1=$((l + 5 + 70 * k)) x2=$((l + 75 + 70 * k))
        y1=$((t + 5)) y2=$((t + 15 + 30 * rows))
        for i in 0 1 2 3 4; do
            g=${sunken[i]}
            want $((x1 + i)) $((y1 + 100)) "$g $g $g" "well $((k + 1)), left ring $i"
            want $((x2 - 1 - i)) $((y1 + 100)) "$g $g $g" "well $((k + 1)), right ring $i"
            want $((x1 + 30)) $((y1 + i)) "$g $g $g" "well $((k + 1)), top ring $i"
            want $((x1 + 30)) $((y2 + 40 - 1 - i)) "$g $g $g" "base $((k + 1)), bottom ring $i"
        done
    done
    # The moves panel: a raised frame around a sunken one.
    for i in 0 1 2 3 4; do
        want $((720 + 80)) $((64 + i)) "${raised[i]} ${raised[i]} ${raised[i]}" \
            "moves panel, raised ring $i"
        want $((720 + 80)) $((64 + 5 + i)) "${sunken[i]} ${sunken[i]} ${sunken[i]}" \
            "moves panel, sunken ring $i"
    done
}

# The model the screen should show: stacks bottom first, as colour numbers.
stack=()
start_position() {
    local j m n=$colors
    stack=("")
    for ((j = 1; j <= n; j++)); do stack[j]=""; done
    for ((j = 1; j <= n; j++)); do
        for ((m = 1; m <= n - 1; m++)); do
            if ((level <= 2)); then
                # Every stack holds the other colours in rising order.
                local d=$(((j + m - 1) % n + 1))
                stack[d]="${stack[d]:+${stack[d]} }$j"
            else
                # Stack j holds j-1, j-2, ... brought back into 1..n.
                stack[j]="${stack[j]:+${stack[j]} }$(((j - m + n - 1) % n + 1))"
            fi
        done
    done
}
# apply_move SRC-DST-COUNT, refusing a move the rules forbid.
apply_move() {
    local src dst count
    IFS=- read -r src dst count <<<"$1"
    local -a from onto
    read -r -a from <<<"${stack[src]}"
    read -r -a onto <<<"${stack[dst]}"
    local n=${#from[@]}
    ((count >= 1 && count <= 2 && n >= count)) || fail "move $1: too few blocks"
    ((${#onto[@]} + count <= rows)) || fail "move $1: no room"
    local lower=${from[n - count]} top=$dst
    ((${#onto[@]} == 0)) || top=${onto[${#onto[@]} - 1]}
    ((top == lower)) || fail "move $1: colour $lower onto $top"
    stack[dst]="${onto[*]} ${from[*]:n-count}"
    stack[src]="${from[*]:0:n-count}"
}
# key_move SRC-DST-COUNT: the source's digit once for one block, twice for two, then the
# destination's digit; the blocks fly there.
key_move() {
    local src dst count
    IFS=- read -r src dst count <<<"$1"
    press_key "$src"
    ((count == 1)) || press_key "$src"
    press_key "$dst"
    apply_move "$1"
}
# play_by_keys MOVE...: each move made by keys, waiting for its flight to land.
play_by_keys() {
    local move made=""
    for move in "$@"; do
        key_move "$move"
        made="${made:+$made }$move"
        wait_state 10 animating=0 "moves=$made"
    done
}
solved() {
    local s c
    local -a blocks
    for ((s = 1; s <= colors; s++)); do
        read -r -a blocks <<<"${stack[s]}"
        for c in "${blocks[@]}"; do ((c == s)) || return 1; done
    done
}
# Every slot's colour inside the block and on its outline; home markers in row 0.
want_stacks() {
    local s r c x y
    for ((s = 1; s <= colors; s++)); do
        local -a blocks
        read -r -a blocks <<<"${stack[s]}"
        x=$(slot_left "$s")
        for ((r = 0; r <= rows; r++)); do
            if ((r == 0)); then
                c=$s
            elif ((r <= ${#blocks[@]})); then
                c=${blocks[r - 1]}
            else
                c=0
            fi
            y=$(slot_top "$s" "$r")
            want $((x + 8)) $((y + 5)) "${rgb_of[c]}" "stack $s row $r colour $c"
            if ((c == 0)); then
                want $((x + 2)) $((y + 15)) "${rgb_of[0]}" "stack $s row $r empty, no outline"
            else
                want $((x + 2)) $((y + 15)) "$black" "stack $s row $r outline"
            fi
        done
    done
}
# The red marker of the moves panel on the row of move moveNr (the last of the 20 rows once the
# list scrolls); the other rows show the frame's edge.
want_marker() {
    local row at=$(($1 > 20 ? 20 : $1))
    for ((row = 1; row <= 20; row++)); do
        if ((row == at)); then
            want $((720 + 4)) $((64 + 20 * row + 18)) "255 0 0" "marker on row $row"
        else
            want $((720 + 4)) $((64 + 20 * row + 18)) "223 223 223" "no marker on row $row"
        fi
    done
}

# The scenario's time counts from here: the window is up.
started=$(now_ms)

# The program still runs and has reported no error.
pass() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
    if grep -E -q 'runtime error|ERROR: AddressSanitizer|QPainter::|QBackingStore::' "$work/app.log"; then
        fail "the program reported errors"
    fi
    echo "PASS at device pixel ratio $ratio in $(($(now_ms) - started)) ms"
}
