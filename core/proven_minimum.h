// The fewest moves each level can be solved in, as far as it is known: the one table to update.
#pragma once

#include "level_table.h"

namespace bt {

// No line of the level is shorter than `lowerBound`; `bestLine` is the shortest line known.
// When the two meet, the minimum is proven.
struct LevelMinimum {
    int lowerBound = 0;
    int bestLine = 0;

    constexpr bool proven() const { return lowerBound == bestLine; }
};

// Indexed 1..kLevelCount; entry 0 is a placeholder.
inline constexpr LevelMinimum kLevelMinimum[kLevelCount + 1] = {
    {0, 0}, {7, 7}, {15, 15}, {26, 26}, {37, 37}, {52, 52}, {68, 68}, {85, 88},
};

constexpr LevelMinimum levelMinimum(int level) {
    return level >= 1 && level <= kLevelCount ? kLevelMinimum[level] : LevelMinimum{};
}

}  // namespace bt
