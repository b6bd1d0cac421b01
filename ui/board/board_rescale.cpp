// The board's layers follow the device pixel ratio of the screen the board is shown on.
#include <algorithm>

#include "core/game_state.h"
#include "core/level_table.h"
#include "ui/board/board_view.h"
#include "ui/paint/device_pixels.h"

namespace bt {

// A window moved to a screen of another ratio: the layers are drawn afresh from the game the
// board shows, the blocks of a drag or a flight where they are, and the whole board repainted.
bool BoardView::matchScreenScale() {
    const int scale = renderScale(devicePixelRatioF());
    if (scale == canvas_.scale()) return false;
    canvas_.rescale(scale);
    const Game& g = session_.game;  // what the board shows, a snapshot during a search
    const int rows = canvas_.rows();
    for (int s = 1; s <= levelTable[canvas_.level()].colors; ++s) {
        clearStackWell(s);
        for (int row = 1; row <= std::min<int>(g.stacks[s].height, rows); ++row)
            if (g.stacks[s].blocks[row] != 0) drawBlock(s, row, g.stacks[s].blocks[row]);
    }
    canvas_.markWholeBoardDirty();
    canvas_.flushBoard();
    canvas_.takeViewDirty();  // the whole board is repainted below
    if (flying_ || dragState_ == DragState::keyHeld ||
        (dragState_ == DragState::dragging && floatInsideBoard(flight_)))
        canvas_.drawFloating(flight_);
    canvas_.takeViewDirty();
    update();
    return true;
}

}  // namespace bt
