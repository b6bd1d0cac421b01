#!/usr/bin/env bash
# Drives the real program on a virtual X display with synthetic mouse and key events, and checks
# the screen's pixels and the window's state file after each step: level 2, a dragged move and
# its take-back, a search to the solution, and two replay steps.
# Usage: e2e_test.sh path/to/bricktowers [RATIO]
#
# With a whole RATIO above 1 the program runs with that device pixel ratio (QT_SCALE_FACTOR) on a
# screen as many times larger: every position below stays in the window's logical pixels, and
# each logical pixel checked must be the same colour in all RATIO x RATIO device pixels it covers.
#
# There is no window manager: mouse events go through the XTEST extension to the window under
# the pointer, and keys go to the window that holds the input focus, which `xdotool windowfocus`
# sets directly (windowactivate would need a window manager). The state file (the program's
# BRICKTOWERS_STATE_FILE hook) tells when the program has acted; the screen is then captured
# until it shows what is expected or a time limit runs out, since the X server may draw a
# moment later.
set -euo pipefail

program=$(realpath "$1")
ratio=${2:-1}
[[ $ratio =~ ^[1-4]$ ]] || { echo "RATIO must be a whole number from 1 to 4" >&2; exit 2; }
work=$(mktemp -d)
state_file=$work/state
xvfb_pid=""
app_pid=""

cleanup() {
    local pid
    for pid in "$app_pid" "$xvfb_pid"; do
        if [[ -n $pid ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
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

# -displayfd lets the server pick a free display and report it: no race with other servers.
# Both processes run under `timeout`, so that they end even if this script is killed outright.
timeout 300 Xvfb -displayfd 3 -screen 0 $((1280 * ratio))x$((800 * ratio))x24 -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display_ready() { [[ $(wc -l <"$work/display") -ge 1 ]]; }
wait_until "the X server" 20 display_ready || {
    cat "$work/xvfb.log" >&2
    fail "the X server did not start"
}
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
echo "X server on $DISPLAY"

export QT_QPA_PLATFORM=xcb
if ((ratio > 1)); then
    export QT_SCALE_FACTOR=$ratio
else
    unset QT_SCALE_FACTOR
fi
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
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
rgb_of=("240 240 208" "255 0 0" "255 192 0" "255 255 0" "0 255 0")
black="0 0 0"

# Every device pixel of a logical pixel: `ratio` rows of `ratio` pixels each.
screen_shows() {
    local e x y r g b what i dy row want got
    timeout 10 import -window root -depth 8 "rgb:$work/screen.rgb" 2>/dev/null || return 1
    mismatches=()
    for e in "${expect[@]}"; do
        read -r x y r g b what <<<"$e"
        want=""
        for ((i = 0; i < ratio; i++)); do want+="$r $g $b "; done
        for ((dy = 0; dy < ratio; dy++)); do
            row=$((oy + ratio * y + dy))
            got=$(od -An -tu1 -v -j $(((row * screen_w + ox + ratio * x) * 3)) -N $((3 * ratio)) \
                "$work/screen.rgb" | xargs)
            if [[ "$got " != "$want" ]]; then
                mismatches+=("$what at ($x,$y), device row $dy: want $r $g $b, got $got")
                break
            fi
        done
    done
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

# The board of level 2 (4 colours, 7 rows): its box inside the board view, which lies at
# (16,104) in the window.
gx=16 gy=104
colors=4 rows=7
board_left=195 board_top=65 board_right=485 board_bottom=335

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
    # Levels 1 and 2: every stack holds the other colours in rising order.
    stack=("" "2 3 4" "1 3 4" "1 2 4" "1 2 3")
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

started=$(now_ms)

# --- Level 2
wait_state 30 mode=3 level=1 moveNr=1
click_at 419 76 # level button "2"
wait_state 10 level=2 mode=3 lastMove=0
start_position
want_frames
want_stacks
want_marker 1
check_screen "level 2 chosen"

# --- Play: drag the pair on stack 1 (colours 3 and 4) onto stack 4, whose top is 3
click_at 389 28 # mode button "play"
wait_state 10 mode=0 "message=player searches for solution"
from_x=$(($(slot_left 1) + 30)) from_y=$(($(slot_top 1 2) + 15))
drag "$from_x" "$from_y" $((from_x + 210)) "$from_y"
wait_state 10 moveNr=2 lastMove=1 moves=1-4-2 animating=0
apply_move 1-4-2
want_stacks
want_marker 2
check_screen "dragged move 1-4-2"

press_key BackSpace
wait_state 10 moveNr=1 lastMove=0 moves= message=
start_position
want_stacks
want_marker 1
check_screen "move taken back"

# --- Search with "show moves" off, to the solution
click_at 559 28 # mode button "search"
wait_state 10 mode=2 'message=click "go" to start search' showMoves=1
click_at 160 600 # the "show moves" box
wait_state 10 showMoves=0
click_at 663 575 # "go"
wait_state 60 searchState=2 "message=puzzle solved"
solution=$(state_field moves)
last=$(state_field lastMove)
read -r -a line <<<"$solution"
((${#line[@]} == last && last > 2)) || fail "the solution '$solution' does not match lastMove $last"
((last <= 18)) || fail "the solution has $last moves, above the limit 18"
start_position
for m in "${line[@]}"; do apply_move "$m"; done
solved || fail "the line '$solution' does not solve the level"
want_stacks
want_marker $((last + 1))
check_screen "search solved in $last moves"

# --- Replay the first two moves
click_at 474 28 # mode button "replay"
wait_state 10 mode=1 moveNr=1 "lastMove=$last" 'message=click "step" or press <space> to replay'
start_position
want_stacks
want_marker 1
check_screen "replay at the start"
for step in 1 2; do
    press_key space
    wait_state 10 moveNr=$((step + 1)) animating=0 "lastMove=$last"
    apply_move "${line[step - 1]}"
    want_stacks
    want_marker $((step + 1))
    if ((step == 2)); then want_frames; fi
    check_screen "replay step $step: ${line[step - 1]}"
done

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
if grep -E -q 'runtime error|ERROR: AddressSanitizer|QPainter::|QBackingStore::' "$work/app.log"; then
    fail "the program reported errors"
fi
echo "PASS at device pixel ratio $ratio in $(($(now_ms) - started)) ms"
