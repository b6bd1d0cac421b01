// The words of the shortest-line search for the message line.
#pragma once

#include <string>

#include "game_state.h"

namespace bt {

// "searching in progress... no line under 64 moves": no line has fewer than `lowerBound` moves;
// with "; best so far 91" once a line of `bestSoFar` moves has been found (0: none yet).
std::string shortestProgressText(int lowerBound, int bestSoFar = 0);
// "hint (shortest): 2 blocks from stack 3 to stack 1" for the next move of a line proven
// shortest; "hint (best line found, 107 moves): 2 blocks from stack 3 to stack 1" for the next
// move of the best line found when the time was up (`lineLength` moves in all).
std::string hintText(const Move& move, bool shortest, int lineLength);
// "no solution from here; take back to move 5" (the first losing move), or, when not even the
// start can be solved within the moves limit (takeBackTo < 1), "no solution within the moves
// limit".
std::string lostText(int takeBackTo);

}  // namespace bt
