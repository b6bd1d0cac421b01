// The last line found: its positions in a small open-addressed table, and joins onto it.
#include "line_memo.h"

namespace bt {

// The slot a position's probe starts at: the hash's high bits (its lowest is always set).
unsigned LineMemo::slotOf(const PackedPosition& p) {
    return static_cast<unsigned>(positionHash(p) >> (64 - kSlotBits));
}

void LineMemo::remember(const PackedPosition& root, const PackedMove* moves, int length) {
    length_ = length < 0 ? 0 : (length > kMoveListSize ? kMoveListSize : length);
    for (int16_t& s : slots_) s = 0;
    positions_[0] = root;
    for (int i = 0; i < length_; ++i) {
        moves_[i] = moves[i];
        positions_[i + 1] = positions_[i];
        positions_[i + 1].apply(moves[i]);
    }
    constexpr unsigned mask = (1u << kSlotBits) - 1;
    // A position met twice on the line keeps its later index: the rest from there is shorter.
    for (int i = 0; i <= length_; ++i) {
        unsigned slot = slotOf(positions_[i]);
        while (slots_[slot] != 0 && !(positions_[slots_[slot] - 1] == positions_[i]))
            slot = (slot + 1) & mask;
        slots_[slot] = static_cast<int16_t>(i + 1);
    }
}

int LineMemo::indexOf(const PackedPosition& p) const {
    constexpr unsigned mask = (1u << kSlotBits) - 1;
    for (unsigned slot = slotOf(p); slots_[slot] != 0; slot = (slot + 1) & mask)
        if (positions_[slots_[slot] - 1] == p) return slots_[slot] - 1;
    return -1;
}

int LineMemo::join(const PackedPosition& p, int maxMoves, PackedMove* out) const {
    if (length_ == 0 || p.colors() != positions_[0].colors() || p.rows() != positions_[0].rows())
        return 0;
    Join best;
    Join path;
    PackedPosition q = p;
    joinFrom(q, maxMoves, path, best);
    if (best.length == 0) return 0;
    for (int k = 0; k < best.leadCount; ++k) out[k] = best.lead[k];
    for (int i = best.index; i < length_; ++i) out[best.leadCount + i - best.index] = moves_[i];
    return best.length;
}

// Depth first over the moves in front: q is p after path's lead moves.
void LineMemo::joinFrom(PackedPosition& q, int maxMoves, Join& path, Join& best) const {
    const int i = indexOf(q);
    if (i >= 0) {
        const int total = path.leadCount + length_ - i;
        if (total > 0 && total <= maxMoves && (best.length == 0 || total < best.length)) {
            best = path;
            best.index = i;
            best.length = total;
        }
    }
    if (path.leadCount == kMostJoinMoves) return;
    PackedMove moves[kMaxPositionMoves];
    const int n = q.legalMoves(moves);
    for (int a = 0; a < n; ++a) {
        q.apply(moves[a]);
        path.lead[path.leadCount++] = moves[a];
        joinFrom(q, maxMoves, path, best);
        --path.leadCount;
        q.undo(moves[a]);
    }
}

}  // namespace bt
