// The captions of the window's two button grids, drawn by the window onto the grids' canvas.
#pragma once

#include <cstdint>

#include "ui/controls/button_grid.h"

namespace bt {

// The captions of the mode buttons, in the order of gameMode.
inline constexpr const char* kModeCaptions[4] = {"play", "replay", "search", "select.."};

// Each paints the caption of button `index` with the grid's painter, bold unless flat.
void paintModeCaption(ButtonGrid& grid, uint8_t index, ButtonState status);
// Level numbers from 1, silver while the grid is disabled.
void paintLevelCaption(ButtonGrid& grid, uint8_t index, ButtonState status);

}  // namespace bt
