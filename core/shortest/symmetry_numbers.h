// The relabellings that map a position onto itself, and the Zobrist numbers of a group of them.
#pragma once

#include <cstdint>

#include "packed_position.h"

namespace bt {

// Renaming stack s (0-based) to map[s] together with colour s+1 to map[s]+1 changes neither the
// rules nor the goal, so a position and its renamed copy need the same number of moves.
struct Relabelling {
    uint8_t map[kMaxStacks] = {};
};

inline constexpr int kMaxSymmetries = 24;

// The relabellings that leave p as it is, the identity first; only the identity when there are
// more than kMaxSymmetries (a solved or nearly empty position), so that keys stay cheap.
int symmetriesOf(const PackedPosition& p, Relabelling out[kMaxSymmetries]);

// The Zobrist numbers of a block under every symmetry of a group, side by side: keeping one key
// per symmetry then takes one pass over a short row for each block that moves.
class SymmetryNumbers {
  public:
    // `group` must be closed under composition and hold the identity; only the numbers of
    // `colors` stacks and colours and `rows` places are worked out.
    void setGroup(const Relabelling* group, int size, int colors, int rows);
    int size() const { return size_; }
    // For a block of `color` at place `pos` (0 = bottom) of `stack`: the numbers it adds to the
    // index of each symmetry's key, size() of them, then those it adds to the check.
    const uint64_t* of(int stack, int pos, int color) const {
        return numbers_ + ((stack * kMaxRows + pos) * (kMaxColors + 1) + color) * 2 * size_;
    }

  private:
    int size_ = 0;
    uint64_t numbers_[kMaxStacks * kMaxRows * (kMaxColors + 1) * 2 * kMaxSymmetries] = {};
};

}  // namespace bt
