// Colours of the blocks and of an empty slot, as colour values and as layer pixels.
#pragma once

#include <QColor>
#include <cstdint>

namespace bt {

// Colour values hold red in the low byte, then green, then blue. Index 0 is an empty slot;
// 1..9 are the block colours, colour k belonging to stack k.
inline constexpr uint32_t colorTable[10] = {
    0x00D0F0F0,  // empty slot, hatching
    0x000000FF,  // red
    0x0000C0FF,  // orange
    0x0000FFFF,  // yellow
    0x0000FF00,  // green
    0x00FF0000,  // blue
    0x00FF00FF,  // magenta
    0x00FFC000,  // sky blue
    0x000060A0,  // brown
    0x00FFFFFF,  // white
};

// A layer pixel holds blue in its low byte: swap red and blue.
constexpr uint32_t colorToPixel(uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline QColor toQColor(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace bt
