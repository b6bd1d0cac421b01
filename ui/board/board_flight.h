// Blocks in the air: a move's flight, a refused drop's way home, the timer that moves them.
#pragma once

#include <QTimer>

#include "ui/board/flight.h"
#include "ui/session/session.h"

namespace bt {

class BoardView;

// One flight at a time. While it is in the air the session is busy and input is ignored.
class BoardFlight {
  public:
    BoardFlight(BoardView& board, Session& session);

    // The start routines read the stacks before the core changes them.
    void startForward(int moveNumber);
    void startBackward(int moveNumber);
    // The drag's blocks fly back to the slots they were lifted from.
    void startReturn();
    // One tick: the blocks move one step, or land when they are close.
    void step();
    // The timer's tick: a step only while flights tick.
    void onTimer();
    // Lands the flight at once, as its landing tick would; nothing when none is in the air.
    void landNow();
    // Whether the timer's ticks move the blocks; a flight waits in the air while they do not.
    void setTicks(bool ticks) { ticks_ = ticks; }

    bool flying() const { return flying_; }
    Flight& flight() { return flight_; }
    const Flight& flight() const { return flight_; }
    QTimer& timer() { return timer_; }

  private:
    void startMove(int src, int dst, int count);
    void takeOff();
    void land();

    BoardView& board_;
    Session& session_;
    Flight flight_;
    QTimer timer_;
    bool flying_ = false;  // a flight is in the air (animating may also mean a print)
    bool ticks_ = false;
};

}  // namespace bt
