// A quick test that proves some positions unsolvable: no sequence of moves can ever solve them.
#pragma once

#include "packed_position.h"

namespace bt {

// True only when the position can never be solved (false says nothing).
//
// Every block above the home run of its stack sits at the bottom of a run of one colour or
// above such a bottom; the bottom block of each such run sits on another colour and has to be
// lifted off it once, onto a run of its own colour elsewhere or onto its cleared home stack.
// The test works out, as a fixed point, which runs could ever be lifted at all: a run can be
// lifted once everything above it could leave (be lifted itself, or ride as the upper block of a
// two-block move whose lower block could move) and a place to go could exist (another run of its
// colour that could come to the top, or its home stack once it could be cleared). Every step of
// a real solution is allowed by these rules, so a run they never allow to be lifted proves the
// position unsolvable. Most often this catches colours gathered into one run each, parked in each
// other's home stacks in a circle.
bool provablyUnsolvable(const PackedPosition& p);

}  // namespace bt
