#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Drives the real program on a virtual X display with synthetic mouse and key events, and checks
# the screen's pixels and the window's state file after each step: level 2, a dragged move and
# its take-back, a search to the solution, and two replay steps.
# Usage: e2e_test.sh path/to/bricktowers [RATIO]
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh" "$@"
use_level 2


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

pass
