// Flights: blocks flying from slot to slot on the timer's ticks.
#include "ui/board/board_flight.h"

#include <cstdlib>

#include "core/game_state.h"
#include "ui/board/board_view.h"

namespace bt {

BoardFlight::BoardFlight(BoardView& board, Session& session) : board_(board), session_(session) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { onTimer(); });
}

void BoardFlight::startForward(int moveNumber) {
    const Move e = session_.game.moveOf(moveNumber);
    startMove(e.src, e.dst, e.count);
}

void BoardFlight::startBackward(int moveNumber) {
    // Every take-back in play comes through here, whichever key or button asked for it.
    if (board_.takesInput_) board_.keys_.redoList().tookBack(session_.game);
    const Move e = session_.game.moveOf(moveNumber);
    startMove(e.dst, e.src, e.count);
}

void BoardFlight::startMove(int src, int dst, int count) {
    board_.blink_.end();
    const DragState held = board_.drag_.state();
    if (held == DragState::dragging || held == DragState::keyHeld) board_.drag_.cancel();
    const Game& g = session_.game;
    BoardCanvas& canvas = board_.canvas();
    flight_.speed = 5;
    flight_.srcStack = static_cast<uint8_t>(src);
    flight_.dstStack = static_cast<uint8_t>(dst);
    flight_.count = static_cast<uint8_t>(count);
    flight_.srcRow = static_cast<uint8_t>(g.stacks[src].height - count + 1);
    flight_.dstRow = static_cast<uint8_t>(g.stacks[dst].height + 1);
    canvas.clearSlot(src, flight_.srcRow);
    if (count == 2) canvas.clearSlot(src, flight_.srcRow + 1);
    flight_.color1 = g.stacks[src].blocks[flight_.srcRow];
    flight_.color2 = count == 2 ? g.stacks[src].blocks[flight_.srcRow + 1] : 0;
    const PixelRect from = board_.blockRect(src, flight_.srcRow);
    const PixelRect to = board_.blockRect(dst, flight_.dstRow);
    flight_.x = from.left;
    flight_.y = from.top;
    flight_.dstX = to.left;
    flight_.dstY = to.top;
    takeOff();
}

void BoardFlight::startReturn() {
    flight_.speed = 10;
    const PixelRect home = board_.blockRect(flight_.srcStack, flight_.srcRow);
    flight_.dstX = home.left;
    flight_.dstY = home.top;
    flight_.dstStack = flight_.srcStack;
    flight_.dstRow = flight_.srcRow;
    takeOff();
}

// From here the timer's ticks move the blocks, and the window ignores input until they land.
void BoardFlight::takeOff() {
    session_.animating = true;
    flying_ = true;
    timer_.start();
}

void BoardFlight::onTimer() {
    if (ticks_) step();
}

void BoardFlight::step() {
    if (!flying_) return;
    const int dx = std::abs(flight_.x - flight_.dstX);
    const int dy = std::abs(flight_.y - flight_.dstY);
    const int s = flight_.speed;
    if (dx < s && dy < s) {
        land();
        emit board_.flightLanded();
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
    board_.flushBoard();
    board_.canvas().drawFloating(flight_);
    board_.flushView();
}

void BoardFlight::landNow() {
    if (flying_) land();
}

// The blocks are on the ground before they are drawn there.
void BoardFlight::land() {
    timer_.stop();
    board_.drag_.reset();
    flying_ = false;
    board_.drawBlock(flight_.dstStack, flight_.dstRow, flight_.color1);
    if (flight_.count == 2) board_.drawBlock(flight_.dstStack, flight_.dstRow + 1, flight_.color2);
    board_.flushBoard();
    board_.flushView();
    session_.animating = false;
}

}  // namespace bt
