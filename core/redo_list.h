// Moves taken back in play, to be made again in the order they were taken back.
#pragma once

#include <array>
#include <optional>

#include "game_state.h"

namespace bt {

// The list holds only while the game goes on from where the last take-back or redo left it:
// any other move (which overwrites the move list there) or a jump elsewhere forgets it.
class RedoList {
  public:
    // After a take-back: the move number `g.moveNr` still names the move taken back.
    void tookBack(const Game& g) {
        if (count_ == 0 || anchor_ != g.moveNr + 1 || level_ != g.level || deal_ != g.deal)
            count_ = 0;
        if (count_ == static_cast<int>(moves_.size())) return;
        moves_[static_cast<size_t>(count_++)] = g.moveOf(g.moveNr);
        anchor_ = g.moveNr;
        level_ = g.level;
        deal_ = g.deal;
    }
    // The move to make again, when the game still stands where the list was left.
    std::optional<Move> next(const Game& g) const {
        if (count_ == 0 || anchor_ != g.moveNr || level_ != g.level || deal_ != g.deal)
            return std::nullopt;
        return moves_[static_cast<size_t>(count_ - 1)];
    }
    // The move of next() was made: the list now holds from the move after it.
    void redone() {
        if (count_ == 0) return;
        --count_;
        ++anchor_;
    }
    void forget() { count_ = 0; }
    int size() const { return count_; }

  private:
    std::array<Move, kMoveListSize> moves_{};
    int count_ = 0;
    int anchor_ = 0;  // the move number the next redo is made at
    int level_ = 0;
    uint32_t deal_ = 0;
};

}  // namespace bt
