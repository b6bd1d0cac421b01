#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The shortest line, a hint and the stuck warning on the real program, on a virtual X display:
# "shortest line" on level 4 finds 37 moves and replays them to the solved board; H on level 3
# after two moves names the next move of a line proven shortest; with "warn when stuck", a
# losing move on level 2 brings the warning. The headless solver beside the program is the judge.
# Usage: e2e_advice.sh path/to/bricktowers [RATIO]
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh" "$@"
solver=$(dirname "$program")/bricktowers-solve
[[ -x $solver ]] || fail "no solver tool beside the program: $solver"

# The length of a shortest line of a level after the given moves, fixed moves included; 0 when
# there is none within the level's highest limit.
shortest_after() {
    local out
    out=$("$solver" --level "$1" --moves "$2" --shortest --memory 64) || fail "solver: $out"
    if grep -q '^result: shortest$' <<<"$out"; then
        sed -n 's/^moves: //p' <<<"$out"
    else
        echo 0
    fi
}
# The logical point at the centre of a slot.
slot_centre() { echo $(($(slot_left "$1") + 30)) $(($(slot_top "$1" "$2") + 15)); }
# drag_move SRC-DST-COUNT: lifts the top COUNT blocks of SRC and drops them on DST's next slot.
drag_move() {
    local src dst count
    IFS=- read -r src dst count <<<"$1"
    local -a from onto
    read -r -a from <<<"${stack[src]}"
    read -r -a onto <<<"${stack[dst]}"
    read -r x1 y1 < <(slot_centre "$src" $((${#from[@]} - count + 1)))
    read -r x2 y2 < <(slot_centre "$dst" $((${#onto[@]} + 1)))
    drag "$x1" "$y1" "$x2" "$y2"
    apply_move "$1"
}
choose_level() {
    click_at $((349 + 50 * ($1 - 1) + 20)) 76 # level button
    wait_state 10 "level=$1" mode=3 lastMove=0
    use_level "$1"
    start_position
}

wait_state 30 mode=3 level=1 moveNr=1

# --- "shortest line" on level 4: 37 moves, replayed to the solved board
choose_level 4
click_at 350 600 # the "shortest line" box
click_at 559 28  # mode button "search"
wait_state 10 mode=2 'message=click "go" to start search'
click_at 663 575 # "go"
wait_state 120 searchState=2 "message=shortest line found: 37 moves" lastMove=37
read -r -a line <<<"$(state_field moves)"
((${#line[@]} == 37)) || fail "the line has ${#line[@]} moves"
click_at 474 28 # mode button "replay"
wait_state 10 mode=1 moveNr=1 lastMove=37
for ((step = 1; step <= 37; step++)); do
    press_key space
    wait_state 10 moveNr=$((step + 1)) animating=0
    apply_move "${line[step - 1]}"
done
solved || fail "the replayed line does not solve level 4"
want_stacks
check_screen "level 4 replayed in 37 moves"

# --- A hint on level 3 after two moves
click_at 644 28 # mode button "select.."
wait_state 10 mode=3
click_at 350 600 # "shortest line" off again
choose_level 3
click_at 389 28 # mode button "play"
wait_state 10 mode=0 "message=player searches for solution"
drag_move 1-2-2
wait_state 10 lastMove=1 animating=0
drag_move 3-4-2
wait_state 10 lastMove=2 animating=0 "moves=1-2-2 3-4-2"
press_key h
hint_is() {
    state_is lastMove=2 && [[ $(state_field message) =~ ^hint\ \(shortest\):\ ([12])\ blocks?\ from\ stack\ ([1-5])\ to\ stack\ ([1-5])$ ]]
}
wait_until "a hint" 30 hint_is || fail "no hint came: $(state_field message)"
hint="${BASH_REMATCH[2]}-${BASH_REMATCH[3]}-${BASH_REMATCH[1]}"
before=$(shortest_after 3 "1-2-2 3-4-2")
after=$(shortest_after 3 "1-2-2 3-4-2 $hint")
((before > 2 && after == before)) || fail "hint $hint: shortest $before before, $after after it"
echo "ok: hint $hint keeps the shortest line at $before moves"

# --- The stuck warning on level 2: a first move that loses, as the solver proves
click_at 644 28 # mode button "select.."
wait_state 10 mode=3
choose_level 2
click_at 389 28 # mode button "play"
wait_state 10 mode=0
click_at 350 568 # the "warn when stuck" box
losing=""
for move in {1..4}-{1..4}-{1..2}; do
    # The solver refuses a move the rules forbid; of the others, the first that loses.
    "$solver" --level 2 --moves "$move" --max-positions 1 >/dev/null 2>&1 || continue
    if (($(shortest_after 2 "$move") == 0)); then
        losing=$move
        break
    fi
done
[[ -n $losing ]] || fail "the solver finds no losing first move on level 2"
drag_move "$losing"
wait_state 30 lastMove=1 "moves=$losing" "message=no solution from here; take back to move 1"
echo "ok: the losing move $losing brings the warning"

pass
