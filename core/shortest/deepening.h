// Iterative deepening from one root on an explicit stack, with learnt bounds in a shared table.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "lower_bound.h"
#include "packed_position.h"
#include "position_key.h"

namespace bt {

class TranspositionTable;

// One depth-first pass of iterative deepening after another from one root, on an explicit
// stack: the search runs one, and so does each helper thread, all on one table.
class Deepening {
  public:
    // No sum above the threshold seen: every way out is dead.
    static constexpr int kNone = 1 << 20;

    enum class Step : uint8_t {
        budgetSpent,
        lineFound,  // path() holds a line of lineLength() moves within the threshold
        passOver,   // every line needs more than the threshold: at least leastAbove()
    };

    void setTable(TranspositionTable* table) { table_ = table; }
    // Tries the moves each position's bound lets through in the opposite order: a second thread
    // on the same pass then starts where the first one ends, and where they meet they part again.
    void setReversed(bool reversed) { reversed_ = reversed; }
    // Searches from `root`, with keys under the symmetries of `keys`.
    void reset(const PackedPosition& root, const SymmetricKeys& keys);
    int rootBound() const { return frames_[0].bound; }  // the static bound
    bool rootGains() {
        return hasGainingPair(pos_, cost_, longRuns_, frames_[0].crossed, frames_[0].bound,
                              stackBounds_);
    }
    PositionKey rootKey() const { return keys_[0].key(); }
    // A pass for lines of at most `threshold` moves; `known` is the root's bound so far.
    void startPass(int threshold, int known);
    Step run(int64_t& budget);

    const PackedMove* path() const { return path_; }
    int lineLength() const { return lineLength_; }
    int leastAbove() const { return frames_[0].minExceed; }  // kNone: every way out is dead
    int threshold() const { return threshold_; }
    int64_t positions() const { return positions_; }
    void clearPositions() { positions_ = 0; }

  private:
    // The two stacks after a move (what they add to the bound, their long runs), and the
    // cycles of long runs it leaves.
    struct Child {
        uint16_t srcRuns = 0;
        uint16_t dstRuns = 0;
        uint8_t srcCost = 0;
        uint8_t dstCost = 0;
        uint8_t crossed = 0;
    };

    struct Frame {
        PackedMove move[kMaxPositionMoves];
        uint8_t childBound[kMaxPositionMoves];
        Child child[kMaxPositionMoves];
        PositionKey childKey[kMaxPositionMoves];
        // Proven: the moves that solve this position by way of move k, at least (once k is done).
        int16_t via[kMaxPositionMoves];
        // Where a move stands in move[]: 1 + its index, 0 when it is not there.
        uint8_t indexOf[2][kMaxStacks][kMaxStacks] = {};
        int count = 0;
        int next = 0;
        int minExceed = kNone;
        int bound = 0;        // the position's static lower bound
        int crossed = 0;      // the cycles of long runs in it (crossedRuns)
        int known = 0;        // its lower bound when it was entered: static or learnt
        int back = kNone;     // moves that solve it by way of the position before it, at least
        int skipped = kNone;  // the same by way of the moves left to the other order, at least
        PositionKey key;
        int64_t positionsAtEntry = 0;
    };

    void generate(Frame& f);
    int listMoves(Frame& f);
    void orderMoves(Frame& f, int count);
    void prefetchChildren(Frame& f);
    void enter(Frame& f, int i, int known, const PositionKey& key);
    bool leave();
    bool childGains(const PackedMove& m, int bound, const Child& c);
    void applyMove(const PackedMove& m, int depth, const Child& c);
    void undoMove(const PackedMove& m, int depth);

    TranspositionTable* table_ = nullptr;
    PackedPosition pos_;
    SymmetricKeys keys_[kMoveListSize + 2];  // of the position at each depth of the path
    StackBoundCache stackBounds_;
    int cost_[kMaxStacks] = {};
    unsigned longRuns_[kMaxStacks] = {};
    StackBound saved_[kMoveListSize + 2][2] = {};
    int threshold_ = 0;
    int depth_ = 0;
    int lineLength_ = 0;
    bool reversed_ = false;
    int64_t positions_ = 0;
    PackedMove path_[kMoveListSize + 2];
    Frame frames_[kMoveListSize + 2];
};

}  // namespace bt
