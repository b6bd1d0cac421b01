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
    blink_.end();
    if (drag_.state() == DragState::keyHeld) drag_.cancel();  // another count of the same stack
    const Stack& st = session_.game.stacks[stack];
    Flight& held = flight_.flight();
    held.srcStack = static_cast<uint8_t>(stack);
    held.srcRow = static_cast<uint8_t>(st.height - count + 1);
    held.count = static_cast<uint8_t>(count);
    held.color1 = st.blocks[held.srcRow];
    held.color2 = count == 2 ? st.blocks[held.srcRow + 1] : 0;
    const PixelRect slot = blockRect(stack, held.srcRow);
    // The floating picture reaches 5 pixels above its slot, one slot more for a pair.
    const int topMargin = 5 + (count == 2 ? kSlotHeight + 5 : 0);
    held.x = slot.left;
    held.y = std::max(slot.top - kKeyLift, topMargin);
    drag_.holdByKeys();
    canvas_.hatchLifted(held);
    flushBoard();
    canvas_.drawFloating(held);
    flushView();
}

// Recorded first, since a forward flight reads its move from the list; the core's bookkeeping
// follows as for a drop.
void BoardView::flyPlayerMove(int src, int dst, int count) {
    Game& g = session_.game;
    const bool held = drag_.state() == DragState::keyHeld;
    Flight& flight = flight_.flight();
    const int x = flight.x;
    const int y = flight.y;
    recordPlayerMove(g, src, dst, count);
    startForwardFlight(g.moveNr);
    if (held) {
        flight.x = x;  // the flight starts where the held blocks float
        flight.y = y;
    }
    commitPlayerMove(g, src, dst, count);
    emit playerMoved();
}

}  // namespace bt
