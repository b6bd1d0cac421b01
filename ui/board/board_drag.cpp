// Moving blocks with the mouse: hover, lift, follow the pointer, drop or send back.
#include "ui/board/board_drag.h"

#include <QCursor>
#include <QWidget>
#include <cstdlib>

#include "core/move_list.h"

namespace bt {

BoardDrag::BoardDrag(BoardSurface& board, QWidget& widget, Flight& flight, Session& session)
    : board_(board), widget_(widget), flight_(flight), session_(session) {}

std::optional<Slot> BoardDrag::hitTest(int x, int y) const {
    const BoardCanvas& canvas = board_.canvas();
    return bt::hitTest(canvas.box(), canvas.rows(), x, y);
}

bool BoardDrag::canLift(int stack, int row) const {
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

bool BoardDrag::floatInsideBoard(const Flight& flight) const {
    const BoardBox& b = board_.canvas().box();
    const int top = flight.count == 2 ? flight.y - kSlotHeight : flight.y;
    return flight.x > b.left && flight.x + kSlotWidth < b.right && top > b.top &&
           flight.y + kSlotHeight < b.bottom - kBaseHeight;
}

bool BoardDrag::findDropStack(Flight& flight) const {
    const QPoint centre =
        slotCentre({flight.x, flight.y, flight.x + kSlotWidth, flight.y + kSlotHeight});
    const auto hit = hitTest(centre.x(), centre.y());
    if (!hit) return false;
    if (std::abs(flight.x - board_.canvas().blockRect(hit->stack, hit->row).left) > 20)
        return false;
    flight.dstStack = static_cast<uint8_t>(hit->stack);
    return true;
}

bool BoardDrag::canDrop(const Flight& flight) const {
    // The lifted blocks are the top ones of srcStack, so the core's rule compares color1 with
    // the destination's top and checks its room.
    return checkPlayerMove(session_.game, flight.srcStack, flight.dstStack, flight.count) ==
           MoveRule::ok;
}

bool BoardDrag::hoverTest(int x, int y) {
    Flight& flight = flight_;
    const auto hit = hitTest(x, y);
    if (hit && canLift(hit->stack, hit->row)) {
        widget_.setCursor(Qt::PointingHandCursor);
        flight.srcStack = static_cast<uint8_t>(hit->stack);
        flight.srcRow = static_cast<uint8_t>(hit->row);
        return true;
    }
    widget_.setCursor(Qt::ArrowCursor);
    flight.srcStack = 0;
    return false;
}

DragOutcome BoardDrag::handleMouse(MouseEventKind event, int x, int y) {
    Flight& flight = flight_;
    switch (event) {
        case MouseEventKind::moved:
            if (state_ == DragState::idle) {
                hoverTest(x, y);
            } else if (state_ == DragState::dragging) {
                board_.flushBoard();
                flight.x = x - grabDX_;
                flight.y = y - grabDY_;
                // Outside the box the screen keeps the last picture until the pointer returns.
                if (floatInsideBoard(flight)) {
                    board_.canvas().drawFloating(flight);
                    board_.flushView();
                }
            }
            break;
        case MouseEventKind::pressed:
            if (state_ == DragState::idle && hoverTest(x, y)) lift(x, y);
            break;
        case MouseEventKind::released:
            if (state_ == DragState::idle) {
                widget_.setCursor(Qt::ArrowCursor);
            } else if (state_ == DragState::dragging) {
                widget_.setCursor(Qt::ArrowCursor);
                if (findDropStack(flight) && canDrop(flight)) {
                    completeDrop();
                    return DragOutcome::dropped;
                }
                state_ = DragState::returning;
                return DragOutcome::refused;
            }
            break;
        default:
            break;
    }
    return DragOutcome::none;
}

void BoardDrag::lift(int x, int y) {
    Flight& flight = flight_;
    state_ = DragState::dragging;
    const PixelRect slot = board_.canvas().blockRect(flight.srcStack, flight.srcRow);
    flight.x = slot.left;
    flight.y = slot.top;
    const Stack& st = session_.game.stacks[flight.srcStack];
    flight.color1 = st.blocks[flight.srcRow];
    if (flight.srcRow == st.height) {
        flight.count = 1;
        flight.color2 = 0;
    } else {
        flight.count = 2;
        flight.color2 = st.blocks[flight.srcRow + 1];
    }
    board_.canvas().hatchLifted(flight);
    board_.flushBoard();
    grabDX_ = static_cast<int8_t>(x - flight.x);
    grabDY_ = static_cast<int8_t>(y - flight.y);
    board_.canvas().drawFloating(flight);
    board_.flushView();
}

void BoardDrag::completeDrop() {
    const Flight& flight = flight_;
    Game& g = session_.game;
    const int src = flight.srcStack;
    const int dst = flight.dstStack;
    const int h = g.stacks[dst].height;
    commitPlayerMove(g, src, dst, flight.count);
    for (int i = 1; i <= flight.count; ++i) {
        board_.canvas().clearSlot(src, flight.srcRow + i - 1);
        board_.drawBlock(dst, h + i, g.stacks[dst].blocks[h + i]);
    }
    state_ = DragState::idle;
}

void BoardDrag::cancelNow() {
    if (state_ != DragState::dragging && state_ != DragState::keyHeld) return;
    cancel();
    board_.flushBoard();
    board_.flushView();
}

// A flight started by a key while the mouse still holds blocks, or a lost pointer grab: the
// blocks go back unhatched, so that what is drawn next starts from a clean board.
void BoardDrag::cancel() {
    const Flight& flight = flight_;
    state_ = DragState::idle;
    board_.drawBlock(flight.srcStack, flight.srcRow, flight.color1);
    if (flight.count == 2) board_.drawBlock(flight.srcStack, flight.srcRow + 1, flight.color2);
    widget_.setCursor(Qt::ArrowCursor);
}

}  // namespace bt
