// One pass of iterative deepening after another: the moves of a position with their bounds,
// the pass on an explicit stack, and what it learns stored in the table.
#include "deepening.h"

#include <algorithm>
#include <bit>

#include "transposition_table.h"

namespace bt {
namespace {

int bitWidth(int64_t x) {
    int w = 0;
    while (x > 0) {
        ++w;
        x >>= 1;
    }
    return w;
}

}  // namespace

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
    f.back = kNone;
    f.skipped = kNone;
    for (int i = 0; i < f.count; ++i)
        f.indexOf[f.move[i].count - 1][f.move[i].src][f.move[i].dst] = 0;
    const PackedMove* last = depth_ > 0 ? &path_[depth_ - 1] : nullptr;
    const Frame* before = depth_ > 0 ? &frames_[depth_ - 1] : nullptr;
    // The moves the position before this one tried ahead of the move that led here.
    const int lastIndex = before != nullptr ? before->next - 1 : 0;
    const unsigned lastStacks = last != nullptr ? (1u << last->src | 1u << last->dst) : 0;
    const int n = pos_.colors();
    const int rows = pos_.rows();
    unsigned topMask[kMaxColors + 1] = {};
    for (int s = 0; s < n; ++s) topMask[pos_.top(s)] |= 1u << s;
    const RunGraph graph = RunGraph::of(longRuns_, n);
    int k = 0;
    for (int count = 2; count >= 1; --count)
        for (int src = 0; src < n; ++src) {
            const int hs = pos_.height(src);
            if (hs < count) continue;
            const int low = hs - count;
            const unsigned fits = topMask[pos_.block(src, low)] & ~(1u << src);
            if (fits == 0) continue;
            const uint64_t srcWord = pos_.word(src) & ((uint64_t{1} << (4 * low)) - 1);
            const uint64_t moved = pos_.word(src) >> (4 * low);
            const StackBound srcAfter = stackBounds_.bound(srcWord, low, src + 1);
            // The destinations from the next stack on, round to the one before: bit i of
            // `ahead` is stack src+1+i, counted round.
            const unsigned all = (1u << n) - 1;
            const unsigned ahead = (fits >> (src + 1) | fits << (n - src - 1)) & all;
            for (unsigned d = ahead; d != 0; d &= d - 1) {
                const int step = 1 + std::countr_zero(d);
                const int dst = src + step < n ? src + step : src + step - n;
                const int hd = pos_.height(dst);
                if (rows - hd < count) continue;
                if (last != nullptr && last->src == dst && last->dst == src &&
                    last->count == count) {
                    f.back = 1 + frames_[depth_ - 1].known;
                    continue;
                }
                if ((lastStacks >> src & 1u) == 0 && (lastStacks >> dst & 1u) == 0 &&
                    before != nullptr) {
                    const int j = before->indexOf[count - 1][src][dst] - 1;
                    if (j >= 0 && j < lastIndex) {
                        // Solving this position that way solves the one before it by way of
                        // move j with one move more at most.
                        f.skipped = std::min(f.skipped, before->via[j] - 1);
                        continue;
                    }
                }
                const StackBound dstAfter =
                    stackBounds_.bound(pos_.word(dst) | moved << (4 * hd), hd + count, dst + 1);
                int crossed = f.crossed;
                if (srcAfter.longRuns != longRuns_[src] || dstAfter.longRuns != longRuns_[dst]) {
                    crossed =
                        stackBounds_.crossed(graph.with(src, longRuns_[src], srcAfter.longRuns)
                                                 .with(dst, longRuns_[dst], dstAfter.longRuns),
                                             n);
                }
                f.move[k] = {static_cast<uint8_t>(src), static_cast<uint8_t>(dst),
                             static_cast<uint8_t>(count)};
                f.childBound[k] =
                    static_cast<uint8_t>(f.bound - f.crossed - cost_[src] - cost_[dst] +
                                         srcAfter.cost + dstAfter.cost + crossed);
                f.child[k] = {static_cast<uint16_t>(srcAfter.longRuns),
                              static_cast<uint16_t>(dstAfter.longRuns),
                              static_cast<uint8_t>(srcAfter.cost),
                              static_cast<uint8_t>(dstAfter.cost), static_cast<uint8_t>(crossed)};
                ++k;
            }
        }
    // Insertion sort by the bound, keeping the table order among equals.
    for (int i = 1; i < k; ++i) {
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
    const int g = depth_ + 1;
    if (reversed_) {
        int within = 0;
        while (within < k && g + f.childBound[within] <= threshold_) ++within;
        std::reverse(f.move, f.move + within);
        std::reverse(f.childBound, f.childBound + within);
        std::reverse(f.child, f.child + within);
    }
    f.count = k;
    for (int i = 0; i < k; ++i)
        f.indexOf[f.move[i].count - 1][f.move[i].src][f.move[i].dst] = static_cast<uint8_t>(i + 1);
    f.next = 0;
    f.minExceed = kNone;
    // The table is asked about every child the bound lets through; fetching their entries now
    // overlaps the memory waits.
    for (int i = 0; i < k && g + f.childBound[i] <= threshold_; ++i) {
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
            applyMove(m, depth_, f.child[i]);
            path_[depth_] = m;
            ++depth_;
            Frame& c = frames_[depth_];
            c.bound = childBound;
            c.crossed = f.child[i].crossed;
            c.known = bound;
            c.key = key;
            c.positionsAtEntry = positions_;
            generate(c);
            continue;
        }
        // Every move of this position is looked at: what the pass learnt about it is stored.
        int bound = f.minExceed == kNone ? kUnsolvable : std::min(254, f.minExceed - depth_);
        bound = std::min({bound, f.back, f.skipped});
        table_->store(f.key, bound, bitWidth(positions_ - f.positionsAtEntry));
        if (depth_ == 0) return Step::passOver;
        const int least = f.minExceed;
        --depth_;
        undoMove(path_[depth_], depth_);
        Frame& parent = frames_[depth_];
        parent.minExceed = std::min(parent.minExceed, least);
        parent.via[parent.next - 1] = static_cast<int16_t>(1 + std::max(bound, f.known));
    }
}

}  // namespace bt
