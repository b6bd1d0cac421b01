// Games and images shared by the puzzle file tests.
#pragma once

#include <initializer_list>
#include <utility>

#include "core/move_list.h"
#include "io/puzzle_file.h"
#include "tests/core/game_fixture.h"

namespace bt::test {

// The level-1 solution 1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1 made by the player, limit 8.
inline Game levelOneSolved() {
    Game g = newGame(1);
    for (const Move m :
         {Move{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1}, {3, 1, 2}, {2, 3, 2}, {1, 2, 1}})
        commitPlayerMove(g, m.src, m.dst, m.count);
    return g;
}

// Level 3 with every field away from its default: two player's moves, the second marked as
// linked, searchStart inside the list, and entries beyond lastMove holding any bytes at all.
inline Game levelThreeInPlay() {
    Game g = newGame(3, 30, 2);
    commitPlayerMove(g, 3, 4, 2);
    commitPlayerMove(g, 3, 1, 2);
    g.moveList[2].link = 1;
    g.searchStart = 2;
    for (int i = 3; i <= kMoveListSize; ++i) {
        g.moveList[i].moveIndex = static_cast<uint8_t>(i * 37);
        g.moveList[i].link = static_cast<uint8_t>(i % 3 == 0);
    }
    g.moveList[150].threshold = 0xEE;
    return g;
}

inline void setByte(FileImage& image, int p, uint8_t value) {
    uint32_t& w = image.fileBuffer[p / 4];
    const int shift = 8 * (p % 4);
    w = (w & ~(0xFFu << shift)) | static_cast<uint32_t>(value) << shift;
}

// The image with bytes replaced and the checksum made right again.
inline FileImage patched(FileImage image, std::initializer_list<std::pair<int, uint8_t>> bytes) {
    for (const auto& [p, value] : bytes) setByte(image, p, value);
    image.fileBuffer[kChecksumWord] = image.computeChecksum();
    return image;
}

}  // namespace bt::test
