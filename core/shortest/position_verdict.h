// Verdicts on the position of a game for a hint and a "stuck" warning, and the move from which
// a lost game was lost; each runs the shortest-line search within a budget.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/game_state.h"
#include "shortest_search.h"

namespace bt {

struct SearchBudget {
    int64_t positions = 0;  // the search's own thread's; 0: no limit by positions
    double seconds = 0;     // 0: no limit by time
    // Another thread may set it to end the search at the next slice.
    const std::atomic<bool>* cancel = nullptr;
};

enum class Verdict : uint8_t {
    solvable,  // a line within the moves limit is known
    lost,      // proven: no line within the moves limit
    unknown,   // the budget ran out first
};

struct PositionVerdict {
    Verdict verdict = Verdict::unknown;
    Move firstMove{};       // solvable: the next move of the line found (0-0-0 when solved)
    int lineLength = 0;     // solvable: the moves of that line in all, the game's own included
    bool shortest = false;  // solvable: no line has fewer moves
    int lowerBound = 0;     // proven: no line has fewer moves in all
    int64_t positions = 0;  // positions looked at
};

// The next move of a shortest line from the position after moves 1..g.moveNr-1 of g, within
// g.maxMoves in all. When time runs out it gives the next move of the best line found so far,
// with `shortest` false.
PositionVerdict findHint(ShortestSearch& search, const Game& g, const SearchBudget& budget);

// Whether any line within the moves limit is left from the position after moves 1..g.moveNr-1;
// cheaper than a hint when the position is lost, which is the usual case. Along one game the
// answer only gets worse: once a position is lost, so is every position after more moves, and
// a caller that watches a game move by move may carry "lost" on without asking again (as it may
// carry "solvable" on while the player follows the line found).
PositionVerdict judgePosition(ShortestSearch& search, const Game& g, const SearchBudget& budget);

struct LossPoint {
    Verdict verdict = Verdict::unknown;  // lost: the game's position is lost and `lastSolvable`
                                         // is proven; solvable: it is not lost
    // The most moves of the game (1..moveNr-1) after which a line within the limit is still
    // left; -1 when not even the start has one. The first losing move is lastSolvable+1: taking
    // the moves back until that one is undone ("take back to move lastSolvable+1") makes the
    // game solvable again.
    int lastSolvable = 0;
    int64_t positions = 0;
};

// For a game whose position is lost: from which move on. Searches the positions of the game's
// own line (lostness only grows along a line), halving the range each time.
LossPoint findLosingMove(ShortestSearch& search, const Game& g, const SearchBudget& budget);

// The game g as it was after its first `moves` moves: the later moves taken back (the list
// keeps them), searchStart and lastMove no later than moveNr.
Game gameAfter(const Game& g, int moves);

}  // namespace bt
