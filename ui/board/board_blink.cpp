// A hint's blocks blink once: they vanish for a moment and come back.
#include "core/game_state.h"
#include "ui/board/board_view.h"

namespace bt {

void BoardView::blink(int stack, int count) {
    endBlink();
    if (session_.animating || dragState_ != DragState::idle) return;
    const Stack& st = session_.game.stacks[stack];
    if (count < 1 || count > st.height) return;
    blinkStack_ = stack;
    blinkRow_ = st.height - count + 1;
    blinkCount_ = count;
    for (int i = 0; i < count; ++i) canvas_.clearSlot(stack, blinkRow_ + i);
    flushBoard();
    flushView();
    blinkTimer_.start(kBlinkMs);
}

// The slots show what the stack holds now, whatever happened to it meanwhile.
void BoardView::endBlink() {
    if (blinkCount_ == 0) return;
    blinkTimer_.stop();
    const int count = blinkCount_;
    blinkCount_ = 0;
    const Stack& st = session_.game.stacks[blinkStack_];
    for (int row = blinkRow_; row < blinkRow_ + count && row <= st.height; ++row)
        drawBlock(blinkStack_, row, st.blocks[row]);
    flushBoard();
    flushView();
}

}  // namespace bt
