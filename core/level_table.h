// The seven levels: colours, stack capacity and the reference number of moves.
#pragma once

#include <cstdint>

namespace bt {

struct LevelInfo {
    uint8_t colors;    // colours = stacks in play
    uint8_t rows;      // capacity of every stack in blocks
    uint8_t parMoves;  // reference number of moves
};

inline constexpr int kLevelCount = 7;
inline constexpr int kMaxColors = 9;
inline constexpr int kMaxRows = 11;

// Indexed 1..7; entry 0 is a zero placeholder so that levelTable[level] reads naturally.
inline constexpr LevelInfo levelTable[kLevelCount + 1] = {
    {0, 0, 0}, {3, 4, 7}, {4, 7, 15}, {5, 7, 26}, {6, 8, 37}, {7, 9, 52}, {8, 10, 68}, {9, 11, 89},
};

struct MovesLimitRange {
    uint8_t min;
    uint8_t max;
};

// trunc(par x 0.75) .. trunc(par x 1.25), with the factors as 32-bit floats.
MovesLimitRange movesLimitRange(int level);

}  // namespace bt
