// A literal, step-by-step rendering of the search, kept as the yardstick for the fast one.
#include "reference_search.h"

#include "core/puzzle.h"

namespace bt::reference {

// Depth-first search run as a state machine on the game itself: the move list is the stack, and
// moves are made and undone in place. A call that ends with budgetUsed leaves its line standing at
// a position whose moves are all untried, so the next call goes on from there with index 1.
SliceResult searchSlice(Game& g, int32_t budget) {
    const int rows = g.rows();
    const int tableSize = g.moveTableSize;
    const int pairCount = g.pairCount;
    const int perSrc = g.movesPerSrc;
    Stack* const st = g.stacks;

    bool carry = false;
    int idx = 1;
    int src = 0, dst = 0, count = 0;
    SliceResult result = SliceResult::budgetUsed;

    enum Step { takeUp, depth, nextMove, skipSource, backUp, finish } step = takeUp;
    while (step != finish) {
        switch (step) {
            case takeUp:
                // A run longer than two blocks travels as a chain of moves between the same two
                // stacks. Five blocks go as 2, 2 and 1: the index stays the same until one block
                // is left, then pairCount leads to the one-block move of that pair.
                if (carry) {
                    if (st[src].topRun == 1) idx += pairCount;
                } else {
                    // The budget is checked only between chains, because carry and idx are locals
                    // and would be lost if the slice ended inside one. Chain steps cost no budget,
                    // though trialMoves counts them.
                    if (budget == 0) {
                        result = SliceResult::budgetUsed;
                        step = finish;
                        break;
                    }
                    idx = 1;
                    --budget;
                }
                ++g.trialMoves;
                [[fallthrough]];
            case depth: {
                if (g.moveNr > g.maxMoves) {
                    step = backUp;
                    break;
                }
                const Move& m = g.moveTable[idx];
                src = m.src;
                dst = m.dst;
                count = m.count;
                Stack& s = st[src];
                Stack& d = st[dst];
                if (!s.searchCanTake(count)) {
                    step = skipSource;
                    break;
                }
                if (rows - d.height < count) {  // the destination has room
                    // When the rest of a run does not fit, the part already moved is taken back as
                    // well, so a run moves whole or not at all.
                    step = carry ? backUp : nextMove;
                    break;
                }
                // The pruning rules apply to the first move of a chain only; its continuations
                // follow from that choice.
                if (!carry) {
                    const int lowPos = s.height - count + 1;
                    // The destination shows the lower block's colour.
                    if (s.blocks[lowPos] != d.topColor()) {
                        step = nextMove;
                        break;
                    }
                    // A run is not split.
                    if (count == 1 && s.blocks[s.height] == s.blocks[s.height - 1]) {
                        step = nextMove;
                        break;
                    }
                    const int l1 = s.lastTouch();
                    const int l2 = d.lastTouch();
                    if (l1 != 0 && l1 == l2 && g.moveOf(l1).src == dst) {  // no straight return
                        step = nextMove;
                        break;
                    }
                    // Moves from mFrom on touched neither stack, so they could be swapped with
                    // this one. With last touches 3 and 5 at move 9, moves 6 to 8 are compared; if
                    // one has a higher table index, this order is refused and the other is left to
                    // be tried.
                    const int mFrom = (l1 > l2 ? l1 : l2) + 1;
                    bool later = false;
                    for (int j = g.moveNr - 1; j >= mFrom; --j)  // commuting moves in table order
                        if (g.moveList[j].moveIndex > idx) {
                            later = true;
                            break;
                        }
                    if (later) {
                        step = nextMove;
                        break;
                    }
                    if (l1 != 0) {  // no relay
                        const Move& e = g.moveOf(l1);
                        // The last move into src came from a stack untouched since, and dst has
                        // not changed since either, so the two moves would only pass blocks
                        // through src.
                        if (e.dst == src && st[e.src].lastTouch() == l1 && l1 > l2) {
                            step = nextMove;
                            break;
                        }
                    }
                }
                // Make the move.
                const int lowPos = s.height - count + 1;
                const int landPos = d.height + 1;
                for (int i = 0; i < count; ++i) d.blocks[landPos + i] = s.blocks[lowPos + i];
                g.moveList[g.moveNr].moveIndex = static_cast<uint8_t>(idx);
                g.moveList[g.moveNr].link = carry ? 1 : 0;
                // This needs the run length before the move, so it must come before updateTopRun,
                // and after the old carry is stored as the link.
                carry = s.topRun > 2;
                s.height = static_cast<uint8_t>(s.height - count);
                d.height = static_cast<uint8_t>(d.height + count);
                // Only the destination's home run is recomputed, here and when undoing, which
                // holds as long as no move takes blocks from the source's home run.
                updateHomeRun(g, dst);
                updateTopRun(g, src);
                updateTopRun(g, dst);
                s.links[++s.linkCount] = g.moveNr;
                d.links[++d.linkCount] = g.moveNr;
                // Rating test.
                const int score = homeRunSum(g);
                if (g.moveList[g.moveNr].threshold > score) {
                    // The move is already made, and backUp starts by stepping moveNr down, so the
                    // number must go up first for this very move to be undone.
                    ++g.moveNr;
                    step = backUp;
                    break;
                }
                ++g.moveNr;
                // The number of stack pairs, n * (n - 1), equals the number of blocks, so this
                // score means every block is home.
                if (score == pairCount) {
                    result = SliceResult::solved;
                    step = finish;
                    break;
                }
                step = takeUp;
                break;
            }
            case nextMove:
                if (idx >= tableSize) {
                    step = backUp;
                } else {
                    ++idx;
                    step = depth;
                }
                break;
            case skipSource:
                // Entries with the same source and count stand together in groups of perSrc. From
                // the first of a group this lands on the next: on level 1, index 3 goes to 5, and
                // 11 goes to 13, past the table.
                idx += perSrc;
                step = idx < tableSize ? depth : backUp;
                break;
            case backUp: {
                // Moves before searchStart are not the search's own and are never undone; reaching
                // them means every line has been tried.
                if (g.moveNr <= g.searchStart) {
                    result = SliceResult::noSolution;
                    step = finish;
                    break;
                }
                --g.moveNr;
                idx = g.moveList[g.moveNr].moveIndex;
                const Move& e = g.moveTable[idx];
                Stack& es = st[e.src];
                Stack& ed = st[e.dst];
                for (int i = 0; i < e.count; ++i)
                    es.blocks[es.height + 1 + i] = ed.blocks[ed.height - e.count + 1 + i];
                es.height = static_cast<uint8_t>(es.height + e.count);
                ed.height = static_cast<uint8_t>(ed.height - e.count);
                updateHomeRun(g, e.dst);
                updateTopRun(g, e.dst);
                updateTopRun(g, e.src);
                --ed.linkCount;
                --es.linkCount;
                // A linked move continued a run, so undoing goes on to the chain's first move, and
                // the search then tries the entry after that one.
                carry = g.moveList[g.moveNr].link != 0;
                step = carry ? backUp : nextMove;
                break;
            }
            case finish:
                break;
        }
    }
    // Holds for every outcome: moveNr is the next move to make, so the last one standing is one
    // less.
    g.lastMove = static_cast<uint8_t>(g.moveNr - 1);
    return result;
}

}  // namespace bt::reference
