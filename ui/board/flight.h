// The block or pair of blocks in the air, dragged by the mouse or flying a move.
#pragma once

#include <cstdint>

namespace bt {

struct Flight {
    int32_t x = 0;  // top-left corner of the 60 x 30 slot the lower block would fill
    int32_t y = 0;
    uint8_t srcStack = 0;  // in a drag: 0 while nothing liftable is under the mouse
    uint8_t srcRow = 0;    // row of the lower block in its source stack
    uint8_t dstStack = 0;
    uint8_t dstRow = 0;  // row the lower block lands in
    int32_t dstX = 0;    // top-left corner of the landing slot
    int32_t dstY = 0;
    uint8_t count = 0;   // 1 or 2 blocks
    uint8_t color1 = 0;  // lower block
    uint8_t color2 = 0;  // upper block; 0 for a single block
    uint8_t speed = 0;   // pixels per tick along the main axis
};

}  // namespace bt
