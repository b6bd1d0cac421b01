#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Level 1 played with the keys alone on the real program, on a virtual X display: a shortest
# line typed as digits solves it and sets a record; after a restart the records file and the
# records window (key R) still hold it.
# Usage: e2e_keys.sh path/to/bricktowers [RATIO]
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh" "$@"
records_file=$XDG_CONFIG_HOME/bricktowers/Bricktowers.ini

wait_state 30 mode=3 level=1 moveNr=1
use_level 1
start_position
[[ ! -e $records_file ]] || fail "a records file before the first solve"
click_at 389 28 # mode button "play"
wait_state 10 mode=0 "message=player searches for solution"

# A pick put back with Esc and a refused drop leave the game as it was.
press_key 1
press_key Escape
press_key 2
press_key 2
press_key 3 # two blocks of stack 2 onto stack 3: the lower does not match
wait_state 10 lastMove=0 animating=0 "message=lower block does not match the top of the destination"

line=(1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1)
play_by_keys "${line[@]}"
solved || fail "the line does not solve level 1"
wait_state 10 lastMove=7 "message=Solution found. Congratulations !"
notice_is_record() { state_is lastMove=7 && [[ $(state_field notice) == "new best for level 1: 7 moves;"* ]]; }
wait_until "the record notice" 10 notice_is_record || fail "no record notice: $(state_field notice)"
want_stacks
check_screen "level 1 solved by keys in 7 moves"

# Redo after a take-back: Ctrl+Z, then Ctrl+Y makes the last move again.
press_key ctrl+z
wait_state 10 lastMove=6 animating=0
press_key ctrl+y
wait_state 10 lastMove=7 animating=0 "moves=${line[*]}"

# --- After a restart the record is read back.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
grep -q -x 'level1\\moves=7' "$records_file" || fail "the records file holds no 7-move record for level 1"
rm -f "$state_file"
BRICKTOWERS_STATE_FILE=$state_file timeout 300 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bricktowers-Puzzle$' | head -n 1) ||
    fail "the window did not appear after the restart"
wait_state 30 mode=3 level=1 moveNr=1 notice=
press_key r
records_win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Bricktowers records$' |
    head -n 1) || fail "the records window did not open"
echo "ok: the records window $records_win opened after the restart"
grep -q -x 'level1\\moves=7' "$records_file" || fail "the record was lost after the restart"

pass
