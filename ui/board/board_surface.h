// What the board's parts draw through: its layers, with the blocks in the air kept in view.
#pragma once

#include "ui/board/board_canvas.h"

namespace bt {

class BoardSurface {
  public:
    virtual BoardCanvas& canvas() = 0;
    // Blocks in the air keep their look whoever redraws the stacks under them.
    virtual void drawBlock(int stack, int row, int color) = 0;
    virtual void flushBoard() = 0;
    // The pending rectangle is on the screen when this returns.
    virtual void flushView() = 0;

  protected:
    ~BoardSurface() = default;
};

}  // namespace bt
