// The board's side of playing with the keys: blocks held without the mouse, moves that fly.
#include <algorithm>

#include "core/move_list.h"
#include "ui/board/board_view.h"

namespace bt {

namespace {

// Held blocks float this far above their hatched slots, so that both show.
constexpr int kKeyLift = 20;

}  // namespace

void BoardView::holdForKeys(int stack, int count) {
    endBlink();
    if (dragState_ == DragState::keyHeld) cancelDrag();  // another count of the same stack
    const Stack& st = session_.game.stacks[stack];
    flight_.srcStack = static_cast<uint8_t>(stack);
    flight_.srcRow = static_cast<uint8_t>(st.height - count + 1);
    flight_.count = static_cast<uint8_t>(count);
    flight_.color1 = st.blocks[flight_.srcRow];
    flight_.color2 = count == 2 ? st.blocks[flight_.srcRow + 1] : 0;
    const PixelRect slot = blockRect(stack, flight_.srcRow);
    // The floating picture reaches 5 pixels above its slot, one slot more for a pair.
    const int topMargin = 5 + (count == 2 ? kSlotHeight + 5 : 0);
    flight_.x = slot.left;
    flight_.y = std::max(slot.top - kKeyLift, topMargin);
    dragState_ = DragState::keyHeld;
    canvas_.hatchLifted(flight_);
    flushBoard();
    canvas_.drawFloating(flight_);
    flushView();
}

// Recorded first, since a forward flight reads its move from the list; the core's bookkeeping
// follows as for a drop.
void BoardView::flyPlayerMove(int src, int dst, int count) {
    Game& g = session_.game;
    const bool held = dragState_ == DragState::keyHeld;
    const int x = flight_.x;
    const int y = flight_.y;
    recordPlayerMove(g, src, dst, count);
    startForwardFlight(g.moveNr);
    if (held) {
        flight_.x = x;  // the flight starts where the held blocks float
        flight_.y = y;
    }
    commitPlayerMove(g, src, dst, count);
    emit playerMoved();
}

}  // namespace bt
