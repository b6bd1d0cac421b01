// A hint's blocks blink once: they vanish for a moment and come back.
#include "ui/board/board_blink.h"

#include "core/game_state.h"

namespace bt {

// Takes a hint's blocks off the picture but never out of the game, so end() can draw them again
// from the stack. A nonzero count_ marks a running blink.
BoardBlink::BoardBlink(BoardSurface& board, Session& session) : board_(board), session_(session) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { end(); });
}

void BoardBlink::start(int stack, int count) {
    end();
    const Stack& st = session_.game.stacks[stack];
    if (count < 1 || count > st.height) return;
    stack_ = stack;
    // With height 5 and count 2, rows 4 and 5 vanish.
    row_ = st.height - count + 1;
    count_ = count;
    for (int i = 0; i < count; ++i) board_.canvas().clearSlot(stack, row_ + i);
    board_.flushBoard();
    board_.flushView();
    timer_.start(kBlinkMs);
}

void BoardBlink::end() {
    if (count_ == 0) return;
    timer_.stop();
    const int count = count_;
    count_ = 0;
    const Stack& st = session_.game.stacks[stack_];
    // Rows above the stack's present height stay cleared, as their blocks are gone.
    for (int row = row_; row < row_ + count && row <= st.height; ++row)
        board_.drawBlock(stack_, row, st.blocks[row]);
    board_.flushBoard();
    board_.flushView();
}

}  // namespace bt
