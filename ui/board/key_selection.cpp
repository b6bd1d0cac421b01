// Playing with the keys: picks, drops and redo on top of the board's drag rules.
#include "ui/board/key_selection.h"

#include "core/move_list.h"

namespace bt {

// The selection stores no stack or count of its own: both come from the board's flight while the
// drag state is keyHeld, so whatever ends the hold also empties the selection.
bool KeySelection::held() const {
    return board_.dragState() == DragState::keyHeld;
}

int KeySelection::stack() const {
    return held() ? board_.flight().srcStack : 0;
}

int KeySelection::count() const {
    return held() ? board_.flight().count : 0;
}

void KeySelection::digit(int stack) {
    if (stack < 1 || stack > session_.game.colors()) return;
    if (held() && stack != this->stack())
        dropOn(stack);
    else
        pickStack(stack);
}

void KeySelection::pickStack(int stack) {
    const Game& g = session_.game;
    if (stack < 1 || stack > g.colors()) return;
    // A mouse drag works on the same Flight that holdForKeys fills in, so a pick now would
    // overwrite it.
    if (board_.dragState() == DragState::dragging) return;
    // As a press of the mouse: no block is lifted once the limit is used up.
    if (g.moveNr > g.maxMoves) {
        cancel();
        say(kMsgMovesLimit);
        return;
    }
    const int h = g.stacks[stack].height;
    // canLift takes the row of the lower block: at height 5, a single block asks for row 5 and a
    // pair for row 4.
    const bool one = h >= 1 && board_.canLift(stack, h);
    const bool two = h >= 2 && board_.canLift(stack, h - 1);
    int take = 0;
    // No cancel on this path: count() must still see the present hold, and holdForKeys ends it
    // before lifting the new count.
    if (held() && stack == this->stack()) {
        // The other count when the drag could lift it, else the same again.
        take = count() == 1 ? (two ? 2 : 1) : (one ? 1 : 2);
    } else {
        // The old hold ends even when the new stack turns out to have nothing to lift.
        cancel();
        take = one ? 1 : (two ? 2 : 0);
    }
    if (take == 0) {
        say(h == 0 ? moveRuleText(MoveRule::tooFewBlocks) : kMsgNothingToLift);
        return;
    }
    board_.holdForKeys(stack, take);
}

void KeySelection::dropOn(int stack) {
    if (!held()) return;
    const int src = this->stack();
    const int n = count();
    const MoveRule rule = checkPlayerMove(session_.game, src, stack, n);
    if (rule == MoveRule::ok) {
        board_.flyPlayerMove(src, stack, n);
        return;
    }
    cancel();
    say(rule == MoveRule::movesLimit ? kMsgMovesLimit : moveRuleText(rule));
}

void KeySelection::cancel() {
    if (held()) board_.cancelDragNow();
}

bool KeySelection::redo() {
    // Blocks still held would make flyPlayerMove start the redone move from where they float.
    cancel();
    const Game& g = session_.game;
    const auto move = redo_.next(g);
    if (!move) return false;
    const MoveRule rule = checkPlayerMove(g, move->src, move->dst, move->count);
    if (rule != MoveRule::ok) {
        say(rule == MoveRule::movesLimit ? kMsgMovesLimit : moveRuleText(rule));
        return false;
    }
    // Comes before the flight because flyPlayerMove emits playerMoved before it returns.
    redo_.redone();
    board_.flyPlayerMove(move->src, move->dst, move->count);
    return true;
}

void KeySelection::say(const char* text) {
    board_.say(QString::fromLatin1(text));
}

}  // namespace bt
