// The captions of the window's two button grids.
#include "ui/window/grid_captions.h"

#include "ui/paint/cell_font.h"
#include "ui/window/window_layout.h"

namespace bt {

ButtonCaption modeCaption(uint8_t index, const QColor& text) {
    return {QString::fromLatin1(kModeCaptions[index]), cellHeightFont(18, false), text, text};
}

ButtonCaption levelCaption(uint8_t index) {
    return {QString::number(index + 1), cellHeightFont(18, false), QColor(Qt::black), kSilver};
}

}  // namespace bt
