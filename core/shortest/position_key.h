// Keys of positions for the transposition table, the same for positions that one of a chosen
// group of symmetries maps onto each other.
#pragma once

#include <cstdint>

#include "packed_position.h"

namespace bt {

struct PositionKey {
    uint64_t index = 0;  // picks the table's bucket
    uint64_t check = 0;  // told apart from other positions of the bucket
};

// Renaming stack s (0-based) to map[s] together with colour s+1 to map[s]+1 changes neither the
// rules nor the goal, so a position and its renamed copy need the same number of moves.
struct Relabelling {
    uint8_t map[kMaxStacks] = {};
};

inline constexpr int kMaxSymmetries = 24;

// The relabellings that leave p as it is, the identity first; only the identity when there are
// more than kMaxSymmetries (a solved or nearly empty position), so that keys stay cheap.
int symmetriesOf(const PackedPosition& p, Relabelling out[kMaxSymmetries]);

// Zobrist keys of a position under every symmetry of a group, kept up to date move by move; the
// key is the least of them, so symmetric positions share it.
class SymmetricKeys {
  public:
    // `group` must be closed under composition and hold the identity.
    void setGroup(const Relabelling* group, int size);
    void reset(const PackedPosition& p);
    // Call before p.apply(m), or after p.undo(m) to take it back: the keys toggle.
    void toggle(const PackedPosition& p, const PackedMove& m);
    PositionKey key() const;
    // The key of the position after move m, without changing anything.
    PositionKey keyAfter(const PackedPosition& p, const PackedMove& m) const;
    int groupSize() const { return size_; }
    const Relabelling& symmetry(int i) const { return group_[i]; }

  private:
    void flip(int stack, int pos, int color);

    Relabelling group_[kMaxSymmetries];
    int size_ = 0;
    uint64_t index_[kMaxSymmetries] = {};
    uint64_t check_[kMaxSymmetries] = {};
};

}  // namespace bt
