// Depth-first search for a solution within the moves limit, run in bounded slices.
#pragma once

#include <cstdint>

#include "game_state.h"

namespace bt {

enum class SliceResult : uint8_t { budgetUsed = 0, solved = 2, noSolution = 3 };

inline constexpr int32_t kSliceBudget = 100000;

// Expands at most `budget` fresh positions from where the last slice stopped. Works on the
// model only (stacks, move list, moveNr); sets lastMove := moveNr - 1 and adds the cycles
// spent to searchCycles. computeThresholds must have run for the current maxMoves.
SliceResult searchSlice(Game& g, int32_t budget = kSliceBudget);

}  // namespace bt
