// Moves: the rules a player's move must meet, making and taking back moves, replay steps.
#pragma once

#include "game_state.h"
#include "game_view.h"

namespace bt {

enum class Direction { forward, backward };

// Why a player's move is refused; ok when it is allowed.
enum class MoveRule {
    ok,
    sameStack,
    notInPlay,
    badCount,
    tooFewBlocks,
    noRoom,
    wrongColor,
    movesLimit
};
const char* moveRuleText(MoveRule r);

// The rules of a move on the position on the stacks, without the moves limit: what a move
// recorded earlier (a game read from a file, a replay) must meet.
MoveRule checkMoveRules(const Game& g, int src, int dst, int count);
// The player's rules of a new move: the position's rules and the moves limit.
MoveRule checkPlayerMove(const Game& g, int src, int dst, int count);

void applyMove(Game& g, int a, int b, int count, Direction direction);
void recordPlayerMove(Game& g, int src, int dst, int count);
// The bookkeeping of an accepted player's move, without drawing: apply, record, count it
// and fix it for the search (searchStart := moveNr).
void commitPlayerMove(Game& g, int src, int dst, int count);

void takeBack(Game& g, GameView& view);
void stepForward(Game& g, GameView& view);
void stepBack(Game& g, GameView& view);
void truncateMoveList(Game& g, GameView& view);
void clearMoveList(Game& g, GameView& view);
// The start position under a running search: the list stays as it is, but no move of it is on
// the board or held fixed any more.
void startOver(Game& g, GameView& view);
void redrawStacks(const Game& g, GameView& view);

// The first-line search takes back only moves it could have made itself: a move that took
// blocks out of a home run (a player's, or one of a shortest line) must stay fixed, with every
// move before it. The least searchStart for moves 1..moves of the list, replayed from the start.
int firstSearchableMove(const Game& g, int moves);

}  // namespace bt
