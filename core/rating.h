// The rating test: per move number, the least progress a line must have made.
#pragma once

#include "game_state.h"

namespace bt {

// Exponents of the items "off", "low", "medium", "high", as 32-bit floats.
inline constexpr float ratingExponents[4] = {10.0f, 3.0f, 2.64f, 2.32f};
inline constexpr const char* ratingNames[4] = {"off", "low", "medium", "high"};

void setRatingExponent(Game& g);  // from g.ratingItem
// threshold[i] = trunc(P x (i/m)^e) for i = 1..maxMoves, 0 beyond.
void computeThresholds(Game& g);

}  // namespace bt
