// The model of one game: level, stacks, move table, move list and search counters.
#pragma once

#include <cstdint>

#include "level_table.h"

namespace bt {

inline constexpr int kMaxStacks = 9;
inline constexpr int kMoveTableMax = 144;
inline constexpr int kMoveListSize = 150;

// One stack. blocks[0] always holds `home`, so the top colour of a stack is
// blocks[height] whether it is empty or not (an empty stack accepts only its own colour).
struct Stack {
    uint8_t home = 0;                   // own colour: k for stack k in play, 0 otherwise
    uint8_t blocks[kMaxRows + 1] = {};  // 1..height bottom first; [0] mirrors home
    uint8_t height = 0;
    uint8_t homeRun = 0;                    // own-colour blocks from the bottom, without a gap
    uint8_t topRun = 0;                     // same-coloured blocks on top, above the home run
    uint8_t links[kMoveListSize + 1] = {};  // 1..linkCount: moves that touched the stack
    uint8_t linkCount = 0;

    uint8_t topColor() const { return blocks[height]; }
    uint8_t lastTouch() const { return links[linkCount]; }  // links[0] stays 0
    // The search moves only blocks above the home run: it never takes a finished part apart.
    // (A player may.)
    bool searchCanTake(int count) const { return height - homeRun >= count; }
};

struct Move {
    uint8_t src = 0;
    uint8_t dst = 0;
    uint8_t count = 0;
};

struct MoveListEntry {
    uint8_t moveIndex = 0;  // 1..moveTableSize; 0 marks an empty entry
    uint8_t link = 0;       // 1 when the move carries on the move before it
    uint8_t threshold = 0;  // least homeRun sum the search accepts after this move
};

// Every array is 1-based where the game counts from 1; element 0 is unused.
struct Game {
    uint8_t level = 1;
    uint32_t deal = 0;  // 0: the level's own start; 1..kMaxDeal: a numbered deal (deal.h)
    Stack stacks[kMaxStacks + 1];
    Move moveTable[kMoveTableMax + 1];
    uint8_t moveTableSize = 0;
    uint8_t pairCount = 0;
    uint8_t movesPerSrc = 0;
    uint8_t maxMoves = 0;

    MoveListEntry moveList[kMoveListSize + 1];
    uint8_t moveNr = 1;
    uint8_t lastMove = 0;
    uint8_t searchStart = 1;

    uint8_t ratingItem = 0;  // 0 off, 1 low, 2 medium, 3 high
    float ratingExponent = 10.0f;

    int64_t trialMoves = 0;
    int64_t searchCycles = 0;

    const LevelInfo& info() const { return levelTable[level]; }
    uint8_t colors() const { return levelTable[level].colors; }
    uint8_t rows() const { return levelTable[level].rows; }
    const Move& moveOf(int moveNumber) const { return moveTable[moveList[moveNumber].moveIndex]; }
};

}  // namespace bt
