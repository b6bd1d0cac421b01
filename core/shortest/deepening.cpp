// One pass of iterative deepening after another: the moves of a position with their bounds,
// the pass on an explicit stack, and what it learns stored in the table.
//
// Iterative deepening: every pass looks at the positions whose moves so far plus their lower
// bound stay within a threshold; a pass that finds no line proves that every line needs more
// moves than the threshold, and the next pass takes the least sum it saw above it. The bound a
// pass learns about a position (that least sum less the moves before it) holds whatever line led
// there, so it goes into the table and cuts the position wherever it turns up again. The one
// move left out because of the line that led to a position (the move straight back) still counts
// in the bound learnt, so every stored bound stays true for every later search, and the table
// serves one search after another. Positions that a symmetry of the start position maps onto
// each other share their table entry; positions whose every way out is unsolvable are marked
// unsolvable for good. Moves on four different stacks commute, and the search tries such a pair
// in one order only; where no two moves in a row can lower a position's bound by two, the
// position needs a move more.
#include "deepening.h"

#include <algorithm>
#include <bit>

#include "child_bound.h"
#include "transposition_table.h"

namespace bt {
// Every move the player may make, with the lower bound of the position it leads to; the moves
// that promise most come first, so that the last pass meets a line early.
//
// The move that takes back the move made last is left out: it leads to the position the search
// came from, which is being searched with more moves to spare. The bound learnt here must still
// hold for any line, so that way out counts with what is known about that position.
//
// Moves on four different stacks commute: either order leads to the same position. Of two such
// moves the position before them tries the one it orders first; after the other one, that one is
// left out, since the position it leads to was reached the other way. The bound learnt here still
// counts that way out, with what the position before learnt about it.
void Deepening::generate(Frame& f) {
    const int count = listMoves(f);
    orderMoves(f, count);
    f.count = count;
    for (int i = 0; i < count; ++i)
        f.indexOf[f.move[i].count - 1][f.move[i].src][f.move[i].dst] = static_cast<uint8_t>(i + 1);
    f.next = 0;
    f.minExceed = kNone;
    prefetchChildren(f);
}

// The moves of the position with their children's bounds into f, in the order of the move table,
// less the move back and the commuting moves left to the other order; returns their number.
int Deepening::listMoves(Frame& f) {
    f.back = kNone;
    f.skipped = kNone;
    for (int i = 0; i < f.count; ++i)
        f.indexOf[f.move[i].count - 1][f.move[i].src][f.move[i].dst] = 0;
    const PackedMove* last = depth_ > 0 ? &path_[depth_ - 1] : nullptr;
    const Frame* before = depth_ > 0 ? &frames_[depth_ - 1] : nullptr;
    // The moves the position before this one tried ahead of the move that led here.
    const int lastIndex = before != nullptr ? before->next - 1 : 0;
    const unsigned lastStacks = last != nullptr ? (1u << last->src | 1u << last->dst) : 0;
    const ChildBound child(pos_, cost_, longRuns_, f.crossed, stackBounds_);
    StackBound srcAfter;
    int k = 0;
    pos_.forEachMove(
        [&](int src, int count) {
            srcAfter = child.source(src, count);
            return true;
        },
        [&](const PackedMove& m) {
            if (last != nullptr && last->src == m.dst && last->dst == m.src &&
                last->count == m.count) {
                f.back = 1 + before->known;
                return false;
            }
            if ((lastStacks >> m.src & 1u) == 0 && (lastStacks >> m.dst & 1u) == 0 &&
                before != nullptr) {
                const int j = before->indexOf[m.count - 1][m.src][m.dst] - 1;
                if (j >= 0 && j < lastIndex) {
                    // Solving this position that way solves the one before it by way of move j
                    // with one move more at most.
                    f.skipped = std::min(f.skipped, before->via[j] - 1);
                    return false;
                }
            }
            const StackBound dstAfter = child.destination(m);
            const int crossed = child.crossed(m, srcAfter, dstAfter);
            f.move[k] = m;
            f.childBound[k] =
                static_cast<uint8_t>(f.bound + child.change(m, srcAfter, dstAfter, crossed));
            f.child[k] = {static_cast<uint16_t>(srcAfter.longRuns),
                          static_cast<uint16_t>(dstAfter.longRuns),
                          static_cast<uint8_t>(srcAfter.cost), static_cast<uint8_t>(dstAfter.cost),
                          static_cast<uint8_t>(crossed)};
            ++k;
            return false;
        });
    return k;
}

// Sorts the first `count` moves of f by their children's bounds, keeping the table order among
// equals; reversed, the moves within the threshold take the opposite order.
void Deepening::orderMoves(Frame& f, int count) {
    for (int i = 1; i < count; ++i) {
        const PackedMove m = f.move[i];
        const uint8_t b = f.childBound[i];
        const Child c = f.child[i];
        int j = i;
        for (; j > 0 && f.childBound[j - 1] > b; --j) {
            f.move[j] = f.move[j - 1];
            f.childBound[j] = f.childBound[j - 1];
            f.child[j] = f.child[j - 1];
        }
        f.move[j] = m;
        f.childBound[j] = b;
        f.child[j] = c;
    }
    if (!reversed_) return;
    const int g = depth_ + 1;
    int within = 0;
    while (within < count && g + f.childBound[within] <= threshold_) ++within;
    std::reverse(f.move, f.move + within);
    std::reverse(f.childBound, f.childBound + within);
    std::reverse(f.child, f.child + within);
}

// The table is asked about every child the bound lets through; fetching their entries now
// overlaps the memory waits.
void Deepening::prefetchChildren(Frame& f) {
    const int g = depth_ + 1;
    for (int i = 0; i < f.count && g + f.childBound[i] <= threshold_; ++i) {
        f.childKey[i] = keys_[depth_].keyAfter(pos_, f.move[i]);
        table_->prefetch(f.childKey[i]);
    }
}

// Whether two moves after m lower its child's bound (hasGainingPair), the keys left alone.
bool Deepening::childGains(const PackedMove& m, int bound, const Child& c) {
    const StackBound src{cost_[m.src], longRuns_[m.src]};
    const StackBound dst{cost_[m.dst], longRuns_[m.dst]};
    pos_.apply(m);
    cost_[m.src] = c.srcCost;
    longRuns_[m.src] = c.srcRuns;
    cost_[m.dst] = c.dstCost;
    longRuns_[m.dst] = c.dstRuns;
    const bool gains = hasGainingPair(pos_, cost_, longRuns_, c.crossed, bound, stackBounds_);
    cost_[m.src] = src.cost;
    longRuns_[m.src] = src.longRuns;
    cost_[m.dst] = dst.cost;
    longRuns_[m.dst] = dst.longRuns;
    pos_.undo(m);
    return gains;
}

void Deepening::applyMove(const PackedMove& m, int depth, const Child& c) {
    keys_[depth].toggleInto(keys_[depth + 1], pos_, m);
    pos_.apply(m);
    saved_[depth][0] = {cost_[m.src], longRuns_[m.src]};
    saved_[depth][1] = {cost_[m.dst], longRuns_[m.dst]};
    cost_[m.src] = c.srcCost;
    longRuns_[m.src] = c.srcRuns;
    cost_[m.dst] = c.dstCost;
    longRuns_[m.dst] = c.dstRuns;
}

void Deepening::undoMove(const PackedMove& m, int depth) {
    pos_.undo(m);
    cost_[m.src] = saved_[depth][0].cost;
    longRuns_[m.src] = saved_[depth][0].longRuns;
    cost_[m.dst] = saved_[depth][1].cost;
    longRuns_[m.dst] = saved_[depth][1].longRuns;
}

void Deepening::reset(const PackedPosition& root, const SymmetricKeys& keys) {
    pos_ = root;
    keys_[0] = keys;
    keys_[0].reset(root);
    depth_ = 0;
    const int sum = stackCosts(root, cost_, longRuns_);
    frames_[0].crossed = crossedRuns(longRuns_, root.colors());
    frames_[0].bound = sum + frames_[0].crossed;
}

// Starts at the root (where a pass ends, and where reset() leaves the search).
void Deepening::startPass(int threshold, int known) {
    threshold_ = threshold;
    depth_ = 0;
    Frame& f = frames_[0];
    f.key = keys_[0].key();
    f.known = known;
    f.positionsAtEntry = positions_;
    generate(f);
}

Deepening::Step Deepening::run(int64_t& budget) {
    for (;;) {
        Frame& f = frames_[depth_];
        if (f.next < f.count) {
            if (budget <= 0) return Step::budgetSpent;
            const int i = f.next++;
            const int childBound = f.childBound[i];
            const int g = depth_ + 1;
            if (g + childBound > threshold_) {
                f.minExceed = std::min(f.minExceed, g + childBound);
                f.via[i] = static_cast<int16_t>(1 + childBound);
                continue;
            }
            const PackedMove m = f.move[i];
            ++positions_;
            --budget;
            if (childBound == 0) {
                path_[depth_] = m;
                lineLength_ = g;
                return Step::lineFound;
            }
            const PositionKey key = f.childKey[i];
            const int learnt = table_->bound(key);
            const int bound = std::max(childBound, learnt);
            if (learnt == kUnsolvable || g + bound > threshold_) {
                if (learnt != kUnsolvable) f.minExceed = std::min(f.minExceed, g + bound);
                f.via[i] = static_cast<int16_t>(1 + bound);
                continue;
            }
            // A child on the threshold from which no two moves lower the bound by two needs a move
            // more, wherever it is met: the table keeps that.
            if (bound == childBound && g + bound == threshold_ &&
                !childGains(m, childBound, f.child[i])) {
                table_->store(key, bound + 1, 0);
                f.minExceed = std::min(f.minExceed, g + bound + 1);
                f.via[i] = static_cast<int16_t>(2 + bound);
                continue;
            }
            enter(f, i, bound, key);
            continue;
        }
        if (!leave()) return Step::passOver;
    }
}

// Makes move i of f, whose child has the bound `known` so far, and lists the child's moves.
void Deepening::enter(Frame& f, int i, int known, const PositionKey& key) {
    const PackedMove m = f.move[i];
    applyMove(m, depth_, f.child[i]);
    path_[depth_] = m;
    ++depth_;
    Frame& c = frames_[depth_];
    c.bound = f.childBound[i];
    c.crossed = f.child[i].crossed;
    c.known = known;
    c.key = key;
    c.positionsAtEntry = positions_;
    generate(c);
}

// Every move of the position is looked at: what the pass learnt about it is stored, and the
// search goes back to the position before it. False at the root.
bool Deepening::leave() {
    const Frame& f = frames_[depth_];
    int bound = f.minExceed == kNone ? kUnsolvable : std::min(254, f.minExceed - depth_);
    bound = std::min({bound, f.back, f.skipped});
    const auto work = static_cast<uint64_t>(positions_ - f.positionsAtEntry);
    table_->store(f.key, bound, static_cast<int>(std::bit_width(work)));
    if (depth_ == 0) return false;
    --depth_;
    undoMove(path_[depth_], depth_);
    Frame& parent = frames_[depth_];
    parent.minExceed = std::min(parent.minExceed, f.minExceed);
    parent.via[parent.next - 1] = static_cast<int16_t>(1 + std::max(bound, f.known));
    return true;
}

}  // namespace bt
