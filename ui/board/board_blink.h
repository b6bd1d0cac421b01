// A hint's blocks blink once: they vanish for a moment and come back.
#pragma once

#include <QTimer>

#include "ui/board/board_surface.h"
#include "ui/session/session.h"

namespace bt {

// Driven by the board, which starts it only while no blocks are held or in the air.
class BoardBlink {
  public:
    static constexpr int kBlinkMs = 400;

    BoardBlink(BoardSurface& board, Session& session);

    // The top `count` blocks of `stack` vanish until the timer or end() brings them back.
    void start(int stack, int count);
    // The slots show what the stack holds now, whatever happened to it meanwhile.
    void end();
    bool blinking() const { return count_ != 0; }

  private:
    BoardSurface& board_;
    Session& session_;
    QTimer timer_;
    int stack_ = 0;
    int row_ = 0;    // the lower of the blocks
    int count_ = 0;  // 0: no blink
};

}  // namespace bt
