// Flights: blocks flying from slot to slot on the timer's ticks.
#include <cstdlib>

#include "core/game_state.h"
#include "ui/board/board_view.h"

namespace bt {

namespace {

// The slot lies among the `count` slots from (atStack, atRow) upwards.
bool amongSlots(int stack, int row, int atStack, int atRow, int count) {
    return stack == atStack && row >= atRow && row < atRow + count;
}

}  // namespace

void BoardView::startForwardFlight(int moveNumber) {
    const Move e = session_.game.moveOf(moveNumber);
    startMoveFlight(e.src, e.dst, e.count);
}

void BoardView::startBackwardFlight(int moveNumber) {
    // Every take-back in play comes through here, whichever key or button asked for it.
    if (session_.gameMode == GameMode::play) keys_.redoList().tookBack(session_.game);
    const Move e = session_.game.moveOf(moveNumber);
    startMoveFlight(e.dst, e.src, e.count);
}

void BoardView::startMoveFlight(int src, int dst, int count) {
    endBlink();
    if (dragState_ == DragState::dragging || dragState_ == DragState::keyHeld) cancelDrag();
    const Game& g = session_.game;
    flight_.speed = 5;
    flight_.srcStack = static_cast<uint8_t>(src);
    flight_.dstStack = static_cast<uint8_t>(dst);
    flight_.count = static_cast<uint8_t>(count);
    flight_.srcRow = static_cast<uint8_t>(g.stacks[src].height - count + 1);
    flight_.dstRow = static_cast<uint8_t>(g.stacks[dst].height + 1);
    canvas_.clearSlot(src, flight_.srcRow);
    if (count == 2) canvas_.clearSlot(src, flight_.srcRow + 1);
    flight_.color1 = g.stacks[src].blocks[flight_.srcRow];
    flight_.color2 = count == 2 ? g.stacks[src].blocks[flight_.srcRow + 1] : 0;
    const PixelRect from = blockRect(src, flight_.srcRow);
    const PixelRect to = blockRect(dst, flight_.dstRow);
    flight_.x = from.left;
    flight_.y = from.top;
    flight_.dstX = to.left;
    flight_.dstY = to.top;
    takeOff();
}

void BoardView::startReturnFlight() {
    flight_.speed = 10;
    const PixelRect home = blockRect(flight_.srcStack, flight_.srcRow);
    flight_.dstX = home.left;
    flight_.dstY = home.top;
    flight_.dstStack = flight_.srcStack;
    flight_.dstRow = flight_.srcRow;
    takeOff();
}

// From here the timer's ticks move the blocks, and the window ignores input until they land.
void BoardView::takeOff() {
    session_.animating = true;
    flying_ = true;
    flightTimer_.start();
}

void BoardView::onFlightTimer() {
    if (session_.gameMode == GameMode::play || session_.gameMode == GameMode::replay) flightStep();
}

void BoardView::flightStep() {
    if (!flying_) return;
    const int dx = std::abs(flight_.x - flight_.dstX);
    const int dy = std::abs(flight_.y - flight_.dstY);
    const int s = flight_.speed;
    if (dx < s && dy < s) {
        land();
        return;
    }
    // The minor axis moves by a single-precision quotient; the sum is exact in double, and the
    // conversion truncates toward zero.
    float stepX;
    float stepY;
    if (dy < dx) {
        stepX = static_cast<float>(flight_.x < flight_.dstX ? s : -s);
        stepY = static_cast<float>(s * (flight_.dstY - flight_.y)) / static_cast<float>(dx);
    } else {
        stepY = static_cast<float>(flight_.y < flight_.dstY ? s : -s);
        stepX = static_cast<float>(s * (flight_.dstX - flight_.x)) / static_cast<float>(dy);
    }
    flight_.x = static_cast<int32_t>(static_cast<double>(flight_.x) + stepX);
    flight_.y = static_cast<int32_t>(static_cast<double>(flight_.y) + stepY);
    flushBoard();
    canvas_.drawFloating(flight_);
    flushView();
}

void BoardView::landFlightNow() {
    if (flying_) land();
}

// The blocks are on the ground before they are drawn there.
void BoardView::land() {
    flightTimer_.stop();
    dragState_ = DragState::idle;
    flying_ = false;
    drawBlock(flight_.dstStack, flight_.dstRow, flight_.color1);
    if (flight_.count == 2) drawBlock(flight_.dstStack, flight_.dstRow + 1, flight_.color2);
    flushBoard();
    flushView();
    session_.animating = false;
}

void BoardView::drawBlock(int stack, int row, int color) {
    // A flight of a move lands in its destination slots; a refused drop returns to its source.
    const bool moveFlight = flying_ && dragState_ == DragState::idle;
    if (moveFlight && amongSlots(stack, row, flight_.dstStack, flight_.dstRow, flight_.count))
        return;
    canvas_.drawBlock(stack, row, color, session_.showNumbers);
    if (dragState_ != DragState::idle &&
        amongSlots(stack, row, flight_.srcStack, flight_.srcRow, flight_.count))
        canvas_.hatchRect(blockRect(stack, row));
}

}  // namespace bt
