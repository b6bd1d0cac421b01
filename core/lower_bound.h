// A lower bound on the number of moves that still solve a position.
#pragma once

#include <cstdint>

#include "packed_position.h"

namespace bt {

// What stack s adds to the bound: every block above its home run has to leave the stack, a move
// lifts at most two of them, and only one move can lift a run of one colour's lowest block off
// a block of another colour; so each run of one colour above the home run costs at least half
// its length, rounded up. No move lowers the sum over the stacks by more than one.
int stackLowerBound(uint64_t word, int height, int home);

// The sum over the stacks in play.
int lowerBound(const PackedPosition& p);

}  // namespace bt
