// Keys of positions for the transposition table, the same for positions that one of a chosen
// group of symmetries maps onto each other.
#pragma once

#include <cstdint>

#include "packed_position.h"
#include "symmetry_numbers.h"

namespace bt {

struct PositionKey {
    uint64_t index = 0;  // picks the table's bucket
    uint64_t check = 0;  // told apart from other positions of the bucket
};

// Zobrist keys of a position under every symmetry of a group, kept up to date move by move; the
// key is the least of them, so symmetric positions share it.
class SymmetricKeys {
  public:
    // `numbers` must outlive the keys and their copies, and keep its group while they are used.
    void setGroup(const SymmetryNumbers& numbers) { numbers_ = &numbers; }
    void reset(const PackedPosition& p);
    // These keys toggled by move m, written to `out` (which may be these keys): call before
    // p.apply(m), or after p.undo(m) to take it back. A search that keeps the keys of each
    // position on its path never has to take them back.
    void toggleInto(SymmetricKeys& out, const PackedPosition& p, const PackedMove& m) const;
    PositionKey key() const;
    // The key of the position after move m, without changing anything.
    PositionKey keyAfter(const PackedPosition& p, const PackedMove& m) const;

  private:
    // Toggles the numbers of a block at one place: its numbers are laid out as the words are.
    void flip(const uint64_t* numbers);

    const SymmetryNumbers* numbers_ = nullptr;
    // The index of each symmetry's key, numbers_->size() of them, then their checks: laid out as
    // a block's numbers are, so that a move toggles them all in one sweep.
    uint64_t words_[2 * kMaxSymmetries] = {};
};

}  // namespace bt
