// Blocks in the air: a move's flight, a refused drop's way home, the timer that moves them.
#pragma once

#include <QTimer>

#include "ui/board/board_canvas.h"
#include "ui/board/flight.h"
#include "ui/session/session.h"

namespace bt {

// What a tick did: nothing (no flight in the air), moved the blocks, or reached the landing.
enum class FlightStep : uint8_t { none, moved, landed };

// One flight at a time. While it is in the air the session is busy and input is ignored. The
// board drives it: it ends a blink and a held drag before a start, draws the blocks after a
// move, and draws them on the ground after the landing.
class BoardFlight {
  public:
    BoardFlight(BoardCanvas& canvas, Session& session);

    // The start routines read the stacks before the core changes them.
    void startForward(int moveNumber);
    void startBackward(int moveNumber);
    // The drag's blocks fly back to the slots they were lifted from.
    void startReturn();
    // One tick: the blocks move one step, or land when they are close.
    FlightStep step();
    // The flight is over: the timer stops; the blocks are the board's to draw on the ground.
    void land();
    // Whether the timer's ticks move the blocks; a flight waits in the air while they do not.
    void setTicks(bool ticks) { ticks_ = ticks; }
    bool ticks() const { return ticks_; }

    bool flying() const { return flying_; }
    Flight& flight() { return flight_; }
    const Flight& flight() const { return flight_; }
    QTimer& timer() { return timer_; }

  private:
    void startMove(int src, int dst, int count);
    void takeOff();

    BoardCanvas& canvas_;
    Session& session_;
    Flight flight_;
    QTimer timer_;
    bool flying_ = false;  // a flight is in the air (animating may also mean a print)
    bool ticks_ = false;
};

}  // namespace bt
