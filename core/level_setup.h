// A fresh level: the set-up above both the puzzle's derived counts and the move list.
#pragma once

#include "game_state.h"
#include "game_view.h"

namespace bt {

// A fresh game of `level`: its move table, its start position drawn (the level's own, or the
// numbered deal `deal`), an empty move list and the moves limit at the upper end of its range.
// The rating and the search counters stay.
void setUpLevel(Game& g, GameView& view, int level, uint32_t deal = 0);

}  // namespace bt
