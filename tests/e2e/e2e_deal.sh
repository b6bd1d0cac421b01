#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A deal chosen by number in the deal window (key D) and solved with the keys alone on the real
# program, on a virtual X display: the board shows the deal the solver tool deals, and a
# shortest line from the tool, typed as digits, solves it. After a restart the program starts
# again from level 1's own start, and the deal's statistics are still in the settings file.
# Usage: e2e_deal.sh path/to/bricktowers [RATIO]
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh" "$@"
solver=$(dirname "$program")/bricktowers-solve
[[ -x $solver ]] || fail "no solver tool beside the program: $solver"
deal_level=3 deal_number=1234

wait_state 30 mode=3 level=1 moveNr=1 deal=1-0 "stacks=23 13 12"
out=$("$solver" --level "$deal_level" --deal "$deal_number" --shortest --memory 64) ||
    fail "solver: $out"
start=$(sed -n 's/^start: //p' <<<"$out")
read -r -a line <<<"$(sed -n 's/^line: //p' <<<"$out")"
((${#line[@]} > 0)) || fail "the solver gave no line: $out"

# --- The deal window: its number is selected, so typing replaces it; Return deals.
press_key d
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Bricktowers deal$' | head -n 1) ||
    fail "the deal window did not open"
timeout 10 xdotool windowfocus --sync "$dialog" || fail "could not focus the deal window"
xdotool type --delay 20 "$deal_level-$deal_number"
xdotool key Return
wait_state 10 "deal=$deal_level-$deal_number" "level=$deal_level" mode=0 lastMove=0 "stacks=$start"
echo "ok: deal $deal_level-$deal_number chosen in the deal window, in play"

use_level "$deal_level"
read -r -a dealt <<<"$start"
stack=("")
for ((s = 1; s <= colors; s++)); do stack[s]=$(sed 's/./& /g; s/ $//' <<<"${dealt[s - 1]}"); done
want_stacks
check_screen "deal $deal_level-$deal_number dealt"

play_by_keys "${line[@]}"
solved || fail "the tool's line does not solve the deal"
wait_state 10 "lastMove=${#line[@]}" "message=Solution found. Congratulations !" \
    "deal=$deal_level-$deal_number"
want_stacks
check_screen "deal $deal_level-$deal_number solved by keys in ${#line[@]} moves"

# --- After a restart the program starts from level 1's own start again.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
rm -f "$state_file"
BRICKTOWERS_STATE_FILE=$state_file timeout 300 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bricktowers-Puzzle$' | head -n 1) ||
    fail "the window did not appear after the restart"
wait_state 30 mode=3 level=1 moveNr=1 deal=1-0

# --- The statistics of the deal solved by hand, kept across the restart.
settings=$XDG_CONFIG_HOME/bricktowers/Bricktowers.ini
[[ -f $settings ]] || fail "no settings file at $settings"
for entry in "level$deal_level\\played=1" "level$deal_level\\solved=1" \
    "best\\$deal_level-$deal_number=${#line[@]}"; do
    grep -qxF "$entry" "$settings" || fail "the settings file lacks \"$entry\": $(cat "$settings")"
done
! grep -q "^level$deal_level\\\\moves=" "$settings" || fail "the deal's solve was kept as a level record"
echo "ok: the deal's statistics read back after the restart, and no level record from it"

pass
