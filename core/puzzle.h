// Setting up a level: move table, start position, derived stack counts, solved test.
#pragma once

#include "game_state.h"
#include "game_view.h"

namespace bt {

inline constexpr const char* kMsgSolvedByPlayer = "Solution found. Congratulations !";

void buildMoveTable(Game& g);
// Index of (src, dst, count) in the move table of the current level.
int moveTableIndex(const Game& g, int src, int dst, int count);

void clearLinks(Game& g);
// moveNr := 1, links emptied, the level's start position put on the stacks and drawn.
void setStartPosition(Game& g, GameView& view);

void updateHomeRun(Game& g, int k);
void updateTopRun(Game& g, int k);

int homeRunSum(const Game& g);
bool isSolved(const Game& g);
void checkSolved(const Game& g, GameView& view);

// Range of the level shown on the moves-limit selector; maxMoves := its upper end.
void setMovesLimitRange(Game& g, GameView& view);

}  // namespace bt
