// Flights: blocks flying from slot to slot on the timer's ticks.
#include "ui/board/board_flight.h"

#include <cstdlib>

#include "core/game_state.h"

namespace bt {

// Carries one or two blocks in a straight line between slots. A start routine fills in the flight
// and ends in takeOff(), which marks the session busy and starts the timer; step() then advances
// the position until it is close and calls land(). Nothing here changes the stacks or clears the
// session's animating flag.
BoardFlight::BoardFlight(BoardCanvas& canvas, Session& session)
    : canvas_(canvas), session_(session) {
    timer_.setInterval(10);
}

void BoardFlight::startForward(int moveNumber) {
    const Move e = session_.game.moveOf(moveNumber);
    startMove(e.src, e.dst, e.count);
}

void BoardFlight::startBackward(int moveNumber) {
    const Move e = session_.game.moveOf(moveNumber);
    startMove(e.dst, e.src, e.count);
}

void BoardFlight::startMove(int src, int dst, int count) {
    const Game& g = session_.game;
    flight_.speed = 5;
    flight_.srcStack = static_cast<uint8_t>(src);
    flight_.dstStack = static_cast<uint8_t>(dst);
    flight_.count = static_cast<uint8_t>(count);
    // Both rows name the lower block: two blocks from a stack of 5 leave from row 4 and, over a
    // stack of 3, land from row 4.
    flight_.srcRow = static_cast<uint8_t>(g.stacks[src].height - count + 1);
    flight_.dstRow = static_cast<uint8_t>(g.stacks[dst].height + 1);
    canvas_.clearSlot(src, flight_.srcRow);
    if (count == 2) canvas_.clearSlot(src, flight_.srcRow + 1);
    // Clearing the slots touched only the picture, so the colours can still be read from the
    // stack.
    flight_.color1 = g.stacks[src].blocks[flight_.srcRow];
    flight_.color2 = count == 2 ? g.stacks[src].blocks[flight_.srcRow + 1] : 0;
    const PixelRect from = canvas_.blockRect(src, flight_.srcRow);
    const PixelRect to = canvas_.blockRect(dst, flight_.dstRow);
    flight_.x = from.left;
    flight_.y = from.top;
    flight_.dstX = to.left;
    flight_.dstY = to.top;
    takeOff();
}

void BoardFlight::startReturn() {
    // Position, colours and count stay as the drag left them; only speed and destination are new.
    flight_.speed = 10;
    const PixelRect home = canvas_.blockRect(flight_.srcStack, flight_.srcRow);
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

FlightStep BoardFlight::step() {
    if (!flying_) return FlightStep::none;
    const int dx = std::abs(flight_.x - flight_.dstX);
    const int dy = std::abs(flight_.y - flight_.dstY);
    const int s = flight_.speed;
    // Past this test the larger distance is at least the speed, so the divisions below never meet
    // zero.
    if (dx < s && dy < s) {
        land();
        return FlightStep::landed;
    }
    // The minor axis moves by a single-precision quotient; the sum is exact in double, and the
    // conversion truncates toward zero.
    float stepX;
    float stepY;
    if (dy < dx) {
        stepX = static_cast<float>(flight_.x < flight_.dstX ? s : -s);
        // With dx = 100, dy = 40 and speed 5, x moves by 5 and y by 2.
        stepY = static_cast<float>(s * (flight_.dstY - flight_.y)) / static_cast<float>(dx);
    } else {
        stepY = static_cast<float>(flight_.y < flight_.dstY ? s : -s);
        stepX = static_cast<float>(s * (flight_.dstX - flight_.x)) / static_cast<float>(dy);
    }
    flight_.x = static_cast<int32_t>(static_cast<double>(flight_.x) + stepX);
    flight_.y = static_cast<int32_t>(static_cast<double>(flight_.y) + stepY);
    return FlightStep::moved;
}

void BoardFlight::land() {
    timer_.stop();
    flying_ = false;
}

}  // namespace bt
