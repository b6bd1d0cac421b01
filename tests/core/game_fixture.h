// Small helpers shared by the core tests: a fresh game, a line as text, a view that records.
#pragma once

#include <string>
#include <vector>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "core/rating.h"

namespace bt::test {

// A game set up as the window does it: level, move table, start position, limit, thresholds.
inline Game newGame(int level, int limit = 0, int rating = 0) {
    Game g;
    NullView view;
    setUpLevel(g, view, level);
    if (limit != 0) g.maxMoves = static_cast<uint8_t>(limit);
    g.ratingItem = static_cast<uint8_t>(rating);
    setRatingExponent(g);
    computeThresholds(g);
    return g;
}

// Moves 1..lastMove as "src-dst-count", an "L" on linked moves, separated by blanks.
inline std::string lineOf(const Game& g) {
    return formatLine(g);
}

// Bottom-first colours of a stack.
inline std::vector<int> stackOf(const Game& g, int s) {
    return {g.stacks[s].blocks + 1, g.stacks[s].blocks + 1 + g.stacks[s].height};
}

// Records every call the core makes, in order.
class RecordingView : public GameView {
  public:
    std::vector<std::string> calls;
    void clearStackWell(int s) override { calls.push_back("clear " + std::to_string(s)); }
    void drawBlock(int s, int r, int c) override {
        calls.push_back("block " + std::to_string(s) + ' ' + std::to_string(r) + ' ' +
                        std::to_string(c));
    }
    void startForwardFlight(int m) override { calls.push_back("forward " + std::to_string(m)); }
    void startBackwardFlight(int m) override { calls.push_back("backward " + std::to_string(m)); }
    void showMoveList() override { calls.push_back("list"); }
    void repaintMoveList() override { calls.push_back("repaint list"); }
    void setMessage(std::string_view t) override { calls.push_back("message " + std::string(t)); }
    void setMovesLimitRange(int lo, int hi, int pos) override {
        calls.push_back("limit " + std::to_string(lo) + ' ' + std::to_string(hi) + ' ' +
                        std::to_string(pos));
    }
};

}  // namespace bt::test
