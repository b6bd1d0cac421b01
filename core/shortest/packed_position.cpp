// The packed position: conversion from the game's stacks and moves by the player's rules.
#include "packed_position.h"

#include <bit>

namespace bt {

PackedPosition PackedPosition::fromGame(const Game& g) {
    PackedPosition p;
    p.colors_ = g.colors();
    p.rows_ = g.rows();
    for (int s = 0; s < p.colors_; ++s) {
        // Stacks and blocks count from 1 in the game and from 0 here, while colours keep their
        // numbers, so packed stack 0 is home to colour 1.
        const Stack& st = g.stacks[s + 1];
        p.height_[s] = st.height;
        for (int i = 0; i < st.height; ++i)
            p.word_[s] |= static_cast<uint64_t>(st.blocks[i + 1] & 15) << (4 * i);
    }
    return p;
}

// The range checks come first because the later ones index the arrays with src and dst.
bool PackedPosition::allows(const PackedMove& m) const {
    if (m.src >= colors_ || m.dst >= colors_ || m.src == m.dst) return false;
    if (m.count != 1 && m.count != 2) return false;
    if (height_[m.src] < m.count || rows_ - height_[m.dst] < m.count) return false;
    // Only the lowest lifted block has to match; a second one above it may have any colour.
    return block(m.src, height_[m.src] - m.count) == top(m.dst);
}

// With word 0x321, height 3 and count 2, low is 1: 0x32 is lifted and 0x1 stays; on a stack 0x2 of
// height 1 it gives 0x322. The OR needs zero nibbles above the target's height, which the mask
// keeps true for the source.
void PackedPosition::shift(int from, int to, int count) {
    const int low = height_[from] - count;
    const uint64_t moved = word_[from] >> (4 * low);
    word_[from] &= (uint64_t{1} << (4 * low)) - 1;
    word_[to] |= moved << (4 * height_[to]);
    height_[from] = static_cast<uint8_t>(low);
    height_[to] = static_cast<uint8_t>(height_[to] + count);
}

void PackedPosition::apply(const PackedMove& m) {
    shift(m.src, m.dst, m.count);
}

// Swapping the stacks is enough, since the moved blocks lie on top of dst in their old order.
void PackedPosition::undo(const PackedMove& m) {
    shift(m.dst, m.src, m.count);
}

bool PackedPosition::solved() const {
    for (int s = 0; s < colors_; ++s) {
        if (height_[s] != colors_ - 1) return false;
        for (int i = 0; i < height_[s]; ++i)
            if (block(s, i) != s + 1) return false;
    }
    return true;
}

int PackedPosition::legalMoves(PackedMove* out) const {
    int n = 0;
    // The visitor returns false so that the walk runs to its end; out needs room for up to
    // kMaxPositionMoves.
    forEachMove([](int, int) { return true; },
                [&](const PackedMove& m) {
                    out[n++] = m;
                    return false;
                });
    return n;
}

bool operator==(const PackedPosition& a, const PackedPosition& b) {
    if (a.colors_ != b.colors_ || a.rows_ != b.rows_) return false;
    for (int s = 0; s < a.colors_; ++s)
        if (a.word_[s] != b.word_[s] || a.height_[s] != b.height_[s]) return false;
    return true;
}

Move toMoveRec(const PackedMove& m) {
    return {static_cast<uint8_t>(m.src + 1), static_cast<uint8_t>(m.dst + 1), m.count};
}

PackedMove toPackedMove(const Move& m) {
    return {static_cast<uint8_t>(m.src - 1), static_cast<uint8_t>(m.dst - 1), m.count};
}

}  // namespace bt
