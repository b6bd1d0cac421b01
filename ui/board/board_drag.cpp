// Moving blocks with the mouse: hover, lift, follow the pointer, drop or send back.
#include <QCursor>
#include <cstdlib>

#include "core/move_list.h"
#include "core/puzzle.h"
#include "ui/board/board_view.h"

namespace bt {

std::optional<Slot> BoardView::hitTest(int x, int y) const {
    return bt::hitTest(canvas_.box(), canvas_.rows(), x, y);
}

bool BoardView::canLift(int stack, int row) const {
    const Game& g = session_.game;
    const int k = g.stacks[stack].height - row + 1;
    if (k != 1 && k != 2) return false;
    const int n = g.colors();
    for (int i = 1; i < n; ++i) {
        const int d = (stack - 1 + i) % n + 1;
        // The moves limit is the press handler's business, so that the hand still shows over
        // a liftable block when the limit is used up.
        if (checkMoveRules(g, stack, d, k) == MoveRule::ok) return true;
    }
    return false;
}

bool BoardView::floatInsideBoard(const Flight& flight) const {
    const BoardBox& b = canvas_.box();
    const int top = flight.count == 2 ? flight.y - kSlotHeight : flight.y;
    return flight.x > b.left && flight.x + kSlotWidth < b.right && top > b.top &&
           flight.y + kSlotHeight < b.bottom - kBaseHeight;
}

bool BoardView::findDropStack(Flight& flight) const {
    const QPoint centre =
        slotCentre({flight.x, flight.y, flight.x + kSlotWidth, flight.y + kSlotHeight});
    const auto hit = hitTest(centre.x(), centre.y());
    if (!hit) return false;
    if (std::abs(flight.x - blockRect(hit->stack, hit->row).left) > 20) return false;
    flight.dstStack = static_cast<uint8_t>(hit->stack);
    return true;
}

bool BoardView::canDrop(const Flight& flight) const {
    // The lifted blocks are the top ones of srcStack, so the core's rule compares color1 with
    // the destination's top and checks its room.
    return checkPlayerMove(session_.game, flight.srcStack, flight.dstStack, flight.count) ==
           MoveRule::ok;
}

bool BoardView::hoverTest(int x, int y) {
    const auto hit = hitTest(x, y);
    if (hit && canLift(hit->stack, hit->row)) {
        setCursor(Qt::PointingHandCursor);
        flight_.srcStack = static_cast<uint8_t>(hit->stack);
        flight_.srcRow = static_cast<uint8_t>(hit->row);
        return true;
    }
    setCursor(Qt::ArrowCursor);
    flight_.srcStack = 0;
    return false;
}

void BoardView::handleBoardMouse(MouseEventKind event, int x, int y) {
    switch (event) {
        case MouseEventKind::moved:
            if (dragState_ == DragState::idle) {
                hoverTest(x, y);
            } else if (dragState_ == DragState::dragging) {
                flushBoard();
                flight_.x = x - grabDX_;
                flight_.y = y - grabDY_;
                // Outside the box the screen keeps the last picture until the pointer returns.
                if (floatInsideBoard(flight_)) {
                    canvas_.drawFloating(flight_);
                    flushView();
                }
            }
            break;
        case MouseEventKind::pressed:
            endBlink();
            if (dragState_ == DragState::idle && hoverTest(x, y)) lift(x, y);
            break;
        case MouseEventKind::released:
            if (dragState_ == DragState::idle) {
                setCursor(Qt::ArrowCursor);
            } else if (dragState_ == DragState::dragging) {
                setCursor(Qt::ArrowCursor);
                if (findDropStack(flight_) && canDrop(flight_)) {
                    completeDrop();
                } else {
                    dragState_ = DragState::returning;
                    startReturnFlight();
                }
                flushBoard();
                flushView();
            }
            break;
        default:
            break;
    }
}

void BoardView::lift(int x, int y) {
    dragState_ = DragState::dragging;
    const PixelRect slot = blockRect(flight_.srcStack, flight_.srcRow);
    flight_.x = slot.left;
    flight_.y = slot.top;
    const Stack& st = session_.game.stacks[flight_.srcStack];
    flight_.color1 = st.blocks[flight_.srcRow];
    if (flight_.srcRow == st.height) {
        flight_.count = 1;
        flight_.color2 = 0;
    } else {
        flight_.count = 2;
        flight_.color2 = st.blocks[flight_.srcRow + 1];
    }
    canvas_.hatchLifted(flight_);
    flushBoard();
    grabDX_ = static_cast<int8_t>(x - flight_.x);
    grabDY_ = static_cast<int8_t>(y - flight_.y);
    canvas_.drawFloating(flight_);
    flushView();
}

void BoardView::completeDrop() {
    Game& g = session_.game;
    const int src = flight_.srcStack;
    const int dst = flight_.dstStack;
    const int h = g.stacks[dst].height;
    commitPlayerMove(g, src, dst, flight_.count);
    for (int i = 1; i <= flight_.count; ++i) {
        canvas_.clearSlot(src, flight_.srcRow + i - 1);
        drawBlock(dst, h + i, g.stacks[dst].blocks[h + i]);
    }
    dragState_ = DragState::idle;
    emit playerMoved();
}

void BoardView::cancelDragNow() {
    if (dragState_ != DragState::dragging && dragState_ != DragState::keyHeld) return;
    cancelDrag();
    flushBoard();
    flushView();
}

// A flight started by a key while the mouse still holds blocks: put them back unhatched, so
// that the flight's own drawing starts from a clean board.
void BoardView::cancelDrag() {
    dragState_ = DragState::idle;
    drawBlock(flight_.srcStack, flight_.srcRow, flight_.color1);
    if (flight_.count == 2) drawBlock(flight_.srcStack, flight_.srcRow + 1, flight_.color2);
    setCursor(Qt::ArrowCursor);
}

}  // namespace bt
