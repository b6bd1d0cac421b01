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

// The sum over the stacks in play.
int lowerBound(const PackedPosition& p);

// stackLowerBound for stacks seen lately: a search meets the same few stacks over and over.
class StackBoundCache {
  public:
    int bound(uint64_t word, int height, int home) {
        const uint64_t key =
            word | static_cast<uint64_t>(home) << 48 | static_cast<uint64_t>(height) << 56;
        Slot& s = slots_[(key * 0x9e3779b97f4a7c15ULL) >> (64 - kBits)];
        if (s.key != key) {
            s.key = key;
            s.bound = stackLowerBound(word, height, home);
        }
        return s.bound;
    }

  private:
    static constexpr int kBits = 13;
    struct Slot {
        uint64_t key = ~uint64_t{0};  // no stack has this key
        int bound = 0;
    };
    Slot slots_[1 << kBits];
};

// Whether some move of p lowers lowerBound(p) (by one; it never falls more), given what each
// stack adds to it (cost[s] for stack s). When no move does, every line from an unsolved p needs
// one move more than the bound: the first move gains nothing, and the bound after it is no lower.
bool hasGainingMove(const PackedPosition& p, const int* cost, StackBoundCache& cache);

// Whether two moves in a row lower lowerBound(p) (`bound`) by two, or one move solves p. When
// none do, every line from p needs a move more than the bound: each of its first two moves
// lowers the bound by one at most, and not both do, unless the first one solves p.
bool hasGainingPair(const PackedPosition& p, const int* cost, int bound, StackBoundCache& cache);

// lowerBound(p), one more when no move lowers it and p is not solved.
int lookaheadLowerBound(const PackedPosition& p);
// lowerBound(p), one more when no two moves in a row lower it by two and p is not solved.
int pairLookaheadLowerBound(const PackedPosition& p);

}  // namespace bt
