// The "arial" face at a given character-cell height.
#pragma once

#include <QFont>

namespace bt {

// Font heights of the layouts are cell heights: the pixel size is the largest whose
// ascent + descent fits the cell (Liberation Sans: 16 -> 14 px, 18 -> 16, 20 -> 18, 24 -> 21),
// so that the text height measured is the cell height asked for.
int cellPixelSize(int cellHeight);

// Liberation Sans ("Arial") at that size, drawn without antialiasing.
QFont cellHeightFont(int cellHeight, bool bold);

}  // namespace bt
