// The "arial" face at a given character-cell height.
#pragma once

#include <QFont>

namespace bt {

// The pixel size is the largest whose ascent + descent fits the cell (14 pixels of Liberation
// Sans fill a 16-pixel cell), so that the text height measured is the cell height asked for.
QFont cellHeightFont(int cellHeight, bool bold);

}  // namespace bt
