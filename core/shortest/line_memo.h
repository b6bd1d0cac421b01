// The last line found and the positions along it, so that a question about a position a move or
// two away from it is answered by joining it.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "packed_position.h"

namespace bt {

class LineMemo {
  public:
    // Moves most a join puts in front of the rest of the line.
    static constexpr int kMostJoinMoves = 2;

    // The line `moves` (length of them) from `root`.
    void remember(const PackedPosition& root, const PackedMove* moves, int length);
    void forget() { length_ = 0; }

    // A line from p of at most `maxMoves` moves: up to kMostJoinMoves moves onto a position of
    // the line, then the rest of the line; the shortest such one, written to `out`. Returns its
    // length, 0 when there is none (p itself solved included: that needs no memo).
    int join(const PackedPosition& p, int maxMoves, PackedMove* out) const;

  private:
    struct Join {
        PackedMove lead[kMostJoinMoves];
        int leadCount = 0;
        int index = 0;   // the position of the line the lead moves reach
        int length = 0;  // in all; 0: none
    };
    void joinFrom(PackedPosition& q, int maxMoves, Join& path, Join& best) const;

    static constexpr int kSlotBits = 9;  // twice the positions a line has at most, rounded up

    // Where p stands on the line (0..length_), -1 when it is not on it.
    int indexOf(const PackedPosition& p) const;
    static unsigned slotOf(const PackedPosition& p);

    PackedPosition positions_[kMoveListSize + 1];  // the root, then after each move
    PackedMove moves_[kMoveListSize];
    int length_ = 0;
    int16_t slots_[1 << kSlotBits] = {};  // 1 + an index into positions_, 0 when empty
};

}  // namespace bt
