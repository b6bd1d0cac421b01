// A lower bound on the number of moves that still solve a position.
#pragma once

#include <cstdint>

#include "packed_position.h"

namespace bt {

// What stack s adds to the bound: every block above its home run has to leave the stack, a move
// lifts at most two of them, and only one move can lift a run of one colour's lowest block off
// a block of another colour; so each run of one colour above the home run costs at least half
// its length, rounded up. A run of the stack's own colour, two blocks or more, above a block of
// another colour costs one more: while it is there the home stack is not clean, so its blocks can
// only leave for a run of their colour on another stack, and the move that takes the run below
// two blocks, losing the one more, gains nothing else (it lifts one block of a run of two, or two
// blocks that cost a move where they land). No move lowers the sum over the stacks by more than
// one.
int stackLowerBound(uint64_t word, int height, int home);

// What stack s adds to the bound, and the colours other than its own of which it holds a run of
// two blocks or more above its home run (bit c-1 for colour c).
struct StackBound {
    int cost = 0;
    unsigned longRuns = 0;
};
StackBound stackBound(uint64_t word, int height, int home);

// The graph of a position's long runs (longRuns[s] for stack s, see crossedRuns) in two words,
// nine bits a stack: the key of the graph's cache, and cheap to change a stack at a time.
struct RunGraph {
    uint64_t low = 0;   // stacks 0 to 6
    uint64_t high = 0;  // stacks 7 and 8

    static RunGraph of(const unsigned* longRuns, int n);
    // Stack s's long runs.
    unsigned at(int s) const {
        return static_cast<unsigned>((s < 7 ? low >> (9 * s) : high >> (9 * (s - 7))) & 0x1ff);
    }
    // The graph with `after` in place of `before` as stack s's long runs.
    RunGraph with(int s, unsigned before, unsigned after) const {
        RunGraph g = *this;
        const uint64_t change = static_cast<uint64_t>(before ^ after);
        if (s < 7) {
            g.low ^= change << (9 * s);
        } else {
            g.high ^= change << (9 * (s - 7));
        }
        return g;
    }
    bool empty() const { return (low | high) == 0; }
};

// stackBound for stacks seen lately, and crossedRuns for graphs of long runs seen lately: a
// search meets the same few over and over. About 750 KB: make it once, not on the stack.
class StackBoundCache {
  public:
    StackBound bound(uint64_t word, int height, int home) {
        const uint64_t key =
            word | static_cast<uint64_t>(home) << 48 | static_cast<uint64_t>(height) << 56;
        Slot& s = slots_[(key * 0x9e3779b97f4a7c15ULL) >> (64 - kBits)];
        if (s.key != key) {
            s.key = key;
            s.bound = stackBound(word, height, home);
        }
        return s.bound;
    }
    // crossedRuns of the graph g of n stacks.
    int crossed(const RunGraph& g, int n);

    // Whether the position with positionHash `hash` has a gaining move (hasGainingMove), as
    // remembered: -1 when not. The look-ahead meets the same positions again by moves taken in
    // the other order.
    int gains(uint64_t hash) const {
        const GainSlot& s = gains_[(hash >> 1) & ((1u << kGainBits) - 1)];
        return s.hash == hash ? s.gains : -1;
    }
    void rememberGains(uint64_t hash, bool gains) {
        gains_[(hash >> 1) & ((1u << kGainBits) - 1)] = {hash, gains};
    }

  private:
    static constexpr int kBits = 13;
    struct Slot {
        uint64_t key = ~uint64_t{0};  // no stack has this key
        StackBound bound;
    };
    Slot slots_[1 << kBits];
    static constexpr int kGraphBits = 12;
    struct GraphSlot {
        uint64_t low = ~uint64_t{0};  // no graph has these keys
        uint64_t high = ~uint64_t{0};
        int cycles = 0;
    };
    GraphSlot graphs_[1 << kGraphBits];
    // The most cycles of what is left of a graph once its cycles of two arcs and the arcs on no
    // cycle are taken out: a search meets about a tenth as many of those as of graphs.
    static constexpr int kCoreBits = 14;
    GraphSlot cores_[1 << kCoreBits];
    static constexpr int kGainBits = 12;
    struct GainSlot {
        uint64_t hash = 0;  // no position has this hash
        bool gains = false;
    };
    GainSlot gains_[1 << kGainBits];
};

// The graph with an arc from stack a to another stack b where a holds a run of two blocks or more
// of b's colour (longRuns[a], n stacks): the most cycles in it without an arc in common. Each
// costs a move more than the stacks' sum. Such a run gains nothing when it goes below two blocks
// unless its blocks go home onto a clean stack (one block off a run of two leaves its cost where
// it was; two blocks that land elsewhere cost a move there), and b is clean only once every run
// in it has gone below two; so around a cycle the run that goes below two first (its home still
// holds the next run) wastes a move. Each move lifts from one run, so the cycles' wasted moves
// differ. No move lowers the sum with the cycles by more than one: a move breaks up one run at
// most, and one that gains while it does takes the run home to a clean stack, from which no arc
// leaves to close a cycle.
int crossedRuns(const unsigned* longRuns, int n);

// What each stack of p adds to the bound and its long runs (cost[s], longRuns[s] for stack s);
// returns their sum, the bound without the crossed runs.
int stackCosts(const PackedPosition& p, int* cost, unsigned* longRuns);

// The sum over the stacks in play, with the crossed runs.
int lowerBound(const PackedPosition& p);

// Whether some move of p lowers lowerBound(p) (by one; it never falls more), given what each
// stack adds to it (cost[s] for stack s), its long runs and their crossings (crossedRuns). When
// no move does, every line from an unsolved p needs one move more than the bound: the first move
// gains nothing, and the bound after it is no lower.
bool hasGainingMove(const PackedPosition& p, const int* cost, const unsigned* longRuns, int crossed,
                    StackBoundCache& cache);

// Whether two moves in a row lower lowerBound(p) (`bound`) by two, or one move solves p. When
// none do, every line from p needs a move more than the bound: each of its first two moves
// lowers the bound by one at most, and not both do, unless the first one solves p.
bool hasGainingPair(const PackedPosition& p, const int* cost, const unsigned* longRuns, int crossed,
                    int bound, StackBoundCache& cache);

// lowerBound(p), one more when no move lowers it and p is not solved.
int lookaheadLowerBound(const PackedPosition& p);
// lowerBound(p), one more when no two moves in a row lower it by two and p is not solved.
int pairLookaheadLowerBound(const PackedPosition& p);

}  // namespace bt
