// A position of the stacks in play, one word per stack, and the player's moves on it.
#pragma once

#include <bit>
#include <cstdint>

#include "core/game_state.h"

namespace bt {

// Stacks are numbered 0..colors-1 here (stack s+1 of the game); colours keep the game's numbers
// 1..colors, so that a zero nibble means "no block".
struct PackedMove {
    uint8_t src = 0;
    uint8_t dst = 0;
    uint8_t count = 0;
    friend bool operator==(const PackedMove&, const PackedMove&) = default;
};

// Blocks of a stack's word from the bottom up that have the stack's own colour `home`, without a
// gap; at most `height`.
inline int homeRunLength(uint64_t word, int height, int home) {
    const uint64_t differs = word ^ (static_cast<uint64_t>(home) * 0x1111'1111'1111'1111ULL);
    const int run = differs == 0 ? 16 : std::countr_zero(differs) / 4;
    return run < height ? run : height;
}

// The most moves a position can offer: every source, destination and count.
inline constexpr int kMaxPositionMoves = 2 * kMaxStacks * (kMaxStacks - 1);

class PackedPosition {
  public:
    // The position on the stacks of `g`, with g's level's colours and capacity.
    static PackedPosition fromGame(const Game& g);

    int colors() const { return colors_; }
    int rows() const { return rows_; }
    int height(int s) const { return height_[s]; }
    // Blocks of stack s, the bottom one in the lowest four bits.
    uint64_t word(int s) const { return word_[s]; }
    // Colour at position i (0 = bottom) of stack s.
    int block(int s, int i) const { return static_cast<int>((word_[s] >> (4 * i)) & 15); }
    // The colour a block must have to be put on stack s: its top block, its own colour if empty.
    int top(int s) const { return height_[s] == 0 ? s + 1 : block(s, height_[s] - 1); }

    // The player's rules of a move, without the moves limit.
    bool allows(const PackedMove& m) const;
    // Moves the top m.count blocks of m.src onto m.dst, keeping their order.
    void apply(const PackedMove& m);
    // Takes back `m`, made last.
    void undo(const PackedMove& m);

    bool solved() const;
    // Every move the rules allow, in the order of the game's move table (two-block moves first,
    // sources upwards, destinations from the next stack on); returns their number.
    int legalMoves(PackedMove* out) const;
    // The moves of legalMoves, in its order, handed to visit(move) until a call returns true;
    // returns whether one did. Each source and count with a move is first put to
    // source(src, count): false skips its moves.
    template <class Source, class Visit>
    bool forEachMove(Source source, Visit visit) const;

    friend bool operator==(const PackedPosition& a, const PackedPosition& b);

  private:
    void shift(int from, int to, int count);

    uint64_t word_[kMaxStacks] = {};
    uint8_t height_[kMaxStacks] = {};
    uint8_t colors_ = 0;
    uint8_t rows_ = 0;
};

template <class Source, class Visit>
inline bool PackedPosition::forEachMove(Source source, Visit visit) const {
    // The stacks each colour may be put on, and those with room for one block or for two.
    const unsigned all = (1u << colors_) - 1;
    unsigned onTop[kMaxColors + 1] = {};
    unsigned room[3] = {0, 0, 0};
    for (int s = 0; s < colors_; ++s) {
        onTop[top(s)] |= 1u << s;
        if (rows_ - height_[s] >= 1) room[1] |= 1u << s;
        if (rows_ - height_[s] >= 2) room[2] |= 1u << s;
    }
    for (int count = 2; count >= 1; --count)
        for (int src = 0; src < colors_; ++src) {
            if (height_[src] < count) continue;
            const unsigned fits =
                onTop[block(src, height_[src] - count)] & room[count] & ~(1u << src);
            if (fits == 0 || !source(src, count)) continue;
            // Destinations from the next stack on, round to the one before: the bits turned so
            // that stack src+1 comes lowest.
            const int shift = src + 1;
            unsigned turned = (fits >> shift | fits << (colors_ - shift)) & all;
            for (; turned != 0; turned &= turned - 1) {
                int dst = shift + std::countr_zero(turned);
                if (dst >= colors_) dst -= colors_;
                if (visit(PackedMove{static_cast<uint8_t>(src), static_cast<uint8_t>(dst),
                                     static_cast<uint8_t>(count)}))
                    return true;
            }
        }
    return false;
}

// A hash of the stacks of p, never 0 (a free entry of a table of positions may be 0).
inline uint64_t positionHash(const PackedPosition& p) {
    uint64_t h = 0x243f6a8885a308d3ULL;
    for (int s = 0; s < p.colors(); ++s) {
        h ^= p.word(s) + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(s + 1);
        h *= 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 29;
    }
    return h | 1;
}

// The game's (src, dst, count) with 1-based stacks, and back.
Move toMoveRec(const PackedMove& m);
PackedMove toPackedMove(const Move& m);

}  // namespace bt
