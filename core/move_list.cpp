// Moves on the stacks and the move list's bookkeeping.
#include "move_list.h"

#include "puzzle.h"

namespace bt {

// Checks, makes and takes back moves, keeping the move list in step with the stacks. moveNr is the
// number of the next move, so moves 1..moveNr-1 are on the board, while lastMove marks the end of
// the list. A new move goes through checkPlayerMove and then commitPlayerMove; stepForward and
// stepBack replay listed moves, and takeBack also shortens the list. These paths all change the
// stacks through applyMove, which checks no rule itself.
const char* moveRuleText(MoveRule r) {
    switch (r) {
        case MoveRule::ok:
            return "allowed";
        case MoveRule::sameStack:
            return "source and destination are the same stack";
        case MoveRule::notInPlay:
            return "stack not in play";
        case MoveRule::badCount:
            return "a move takes 1 or 2 blocks";
        case MoveRule::tooFewBlocks:
            return "not enough blocks on the source stack";
        case MoveRule::noRoom:
            return "no room on the destination stack";
        case MoveRule::wrongColor:
            return "lower block does not match the top of the destination";
        case MoveRule::movesLimit:
            return "moves limit reached";
    }
    return "";
}

MoveRule checkMoveRules(const Game& g, int src, int dst, int count) {
    const int n = g.colors();
    // The range test comes first because src and dst index the stacks below.
    if (src < 1 || src > n || dst < 1 || dst > n) return MoveRule::notInPlay;
    if (src == dst) return MoveRule::sameStack;
    if (count != 1 && count != 2) return MoveRule::badCount;
    const auto& s = g.stacks[src];
    const auto& d = g.stacks[dst];
    if (s.height < count) return MoveRule::tooFewBlocks;
    if (g.rows() - d.height < count) return MoveRule::noRoom;
    // Only the lower moved block has to match; an empty destination answers with its own colour.
    // At level 1's start "23 13 12", 1-3-2 puts the 2 of stack 1 on the 2 of stack 3.
    if (s.blocks[s.height - count + 1] != d.topColor()) return MoveRule::wrongColor;
    return MoveRule::ok;
}

MoveRule checkPlayerMove(const Game& g, int src, int dst, int count) {
    const MoveRule rule = checkMoveRules(g, src, dst, count);
    if (rule != MoveRule::ok) return rule;
    // moveNr is the number the new move would get, so move maxMoves itself is still allowed: with
    // a limit of 8, move 8 passes and move 9 does not.
    return g.moveNr > g.maxMoves ? MoveRule::movesLimit : MoveRule::ok;
}

void applyMove(Game& g, int a, int b, int count, Direction direction) {
    auto& sa = g.stacks[a];
    auto& sb = g.stacks[b];
    const int ha = sa.height - count;
    const int hb = sb.height;
    // The lower block goes first, so a pair keeps its order and the reverse call restores the
    // stack exactly.
    for (int i = 1; i <= count; ++i) {
        sb.blocks[hb + i] = sa.blocks[ha + i];
        sa.blocks[ha + i] = 0;
    }
    sb.height = static_cast<uint8_t>(hb + count);
    sa.height = static_cast<uint8_t>(ha);
    // Home runs come before top runs, because updateTopRun counts down only as far as homeRun.
    updateHomeRun(g, a);
    updateHomeRun(g, b);
    updateTopRun(g, a);
    updateTopRun(g, b);
    if (direction == Direction::forward) {
        // The links store this move's number, so callers advance moveNr only after this call.
        sa.links[++sa.linkCount] = g.moveNr;
        sb.links[++sb.linkCount] = g.moveNr;
    } else {
        // Dropping the newest link is right only when moves are undone last first; then it is this
        // move's link on both stacks.
        --sa.linkCount;
        --sb.linkCount;
    }
}

void recordPlayerMove(Game& g, int src, int dst, int count) {
    g.moveList[g.moveNr].moveIndex = static_cast<uint8_t>(moveTableIndex(g, src, dst, count));
    g.moveList[g.moveNr].link = 0;
}

void commitPlayerMove(Game& g, int src, int dst, int count) {
    applyMove(g, src, dst, count, Direction::forward);
    recordPlayerMove(g, src, dst, count);
    // A move made in the middle of the list becomes its end, so the moves after it no longer
    // count.
    g.lastMove = g.moveNr;
    ++g.moveNr;
    g.searchStart = g.moveNr;
}

// The entry stays in moveList at the lowered moveNr, where RedoList::tookBack reads it.
void takeBack(Game& g, GameView& view) {
    if (g.moveNr == 1) return;
    --g.moveNr;
    --g.lastMove;
    if (g.searchStart > g.moveNr) g.searchStart = g.moveNr;
    const Move e = g.moveOf(g.moveNr);
    view.startBackwardFlight(g.moveNr);
    // Source and destination are swapped, so the blocks travel home.
    applyMove(g, e.dst, e.src, e.count, Direction::backward);
    view.showMoveList();
    view.setMessage("");
}

void stepForward(Game& g, GameView& view) {
    if (g.moveNr > g.lastMove) return;
    const Move e = g.moveOf(g.moveNr);
    view.startForwardFlight(g.moveNr);
    applyMove(g, e.src, e.dst, e.count, Direction::forward);
    ++g.moveNr;
    view.showMoveList();
}

// Unlike takeBack, this leaves lastMove alone, so stepForward can make the move again.
void stepBack(Game& g, GameView& view) {
    if (g.moveNr == 1) return;
    --g.moveNr;
    const Move e = g.moveOf(g.moveNr);
    view.startBackwardFlight(g.moveNr);
    applyMove(g, e.dst, e.src, e.count, Direction::backward);
    view.showMoveList();
}

void truncateMoveList(Game& g, GameView& view) {
    for (int i = g.moveNr; i <= kMoveListSize; ++i) {
        g.moveList[i].moveIndex = 0;
        g.moveList[i].link = 0;
    }
    g.lastMove = static_cast<uint8_t>(g.moveNr - 1);
    // A cut below the fixed moves must unfix them too, or a later search would take its
    // own moves for the player's and never back up past them.
    if (g.searchStart > g.moveNr) g.searchStart = g.moveNr;
    view.showMoveList();
}

void clearMoveList(Game& g, GameView& view) {
    for (int i = 1; i <= kMoveListSize; ++i) {
        g.moveList[i].moveIndex = 0;
        g.moveList[i].link = 0;
    }
    g.moveNr = 1;
    g.lastMove = 0;
    g.searchStart = 1;
    view.repaintMoveList();
}

void startOver(Game& g, GameView& view) {
    setStartPosition(g, view);
    g.lastMove = 0;
    g.searchStart = 1;
}

int firstSearchableMove(const Game& g, int moves) {
    // The replay runs on a copy with a silent view, so neither the game nor the screen changes.
    Game replay = g;
    NullView quiet;
    setStartPosition(replay, quiet);
    int searchable = 1;
    for (int i = 1; i <= moves; ++i) {
        const Move& m = replay.moveOf(i);
        // The last such move decides: if moves 2 and 5 break a home run, the result is 6; if none
        // does, it is 1.
        if (!replay.stacks[m.src].searchCanTake(m.count)) searchable = i + 1;
        applyMove(replay, m.src, m.dst, m.count, Direction::forward);
        ++replay.moveNr;
    }
    return searchable;
}

void redrawStacks(const Game& g, GameView& view) {
    for (int k = 1; k <= g.colors(); ++k) {
        view.clearStackWell(k);
        const auto& st = g.stacks[k];
        for (int p = 1; p <= st.height; ++p)
            if (st.blocks[p] != 0) view.drawBlock(k, p, st.blocks[p]);
    }
}

}  // namespace bt
