// The captions of the window's two button grids.
#pragma once

#include <QColor>
#include <cstdint>

#include "ui/controls/button_grid.h"

namespace bt {

// The captions of the mode buttons, in the order of gameMode.
inline constexpr const char* kModeCaptions[4] = {"play", "replay", "search", "select.."};

// Mode button `index`, in `text` whether the grid is enabled or not.
ButtonCaption modeCaption(uint8_t index, const QColor& text);
// Level numbers from 1, black, silver while the grid is disabled.
ButtonCaption levelCaption(uint8_t index);

}  // namespace bt
