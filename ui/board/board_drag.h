// Moving blocks with the mouse: what lies under the pointer, lifting, following, dropping.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/board/board_geometry.h"
#include "ui/board/board_surface.h"
#include "ui/board/flight.h"
#include "ui/session/session.h"

class QWidget;

namespace bt {

// The drag's states: nothing held, blocks following the mouse, blocks of a refused drop flying
// back to their slots, blocks held by the keys (see KeySelection).
enum class DragState : uint8_t { idle = 0, dragging = 1, returning = 2, keyHeld = 3 };
enum class MouseEventKind : uint8_t { moved, pressed, released };
// What a mouse event ended in, for the board to follow up: a drop accepted (the move is on the
// board and in the move list), or refused (the blocks are to fly back to their slots).
enum class DragOutcome : uint8_t { none, dropped, refused };

// The drag's state machine, driven by the board. The blocks it holds are the board's flight,
// so that a refused drop flies back from where the mouse left them. It draws through the board's
// surface and sets the board widget's cursor.
class BoardDrag {
  public:
    BoardDrag(BoardSurface& board, QWidget& widget, Flight& flight, Session& session);

    // One mouse event at a point of the board. After a drop or a refusal the board has the
    // screen to bring up to date.
    DragOutcome handleMouse(MouseEventKind event, int x, int y);

    std::optional<Slot> hitTest(int x, int y) const;
    bool canLift(int stack, int row) const;
    bool floatInsideBoard(const Flight& flight) const;
    bool findDropStack(Flight& flight) const;
    bool canDrop(const Flight& flight) const;

    DragState state() const { return state_; }
    int grabDX() const { return grabDX_; }
    int grabDY() const { return grabDY_; }
    // No drag in progress: entering play mode, or the blocks in the air have landed.
    void reset() { state_ = DragState::idle; }
    // The flight's blocks are held by the keys: drawn lifted, no mouse follows them.
    void holdByKeys() { state_ = DragState::keyHeld; }
    // Held blocks go back to their slots unhatched, with the screen brought up to date;
    // nothing when no drag is held.
    void cancelNow();
    // Held blocks go back to their slots unhatched; the caller flushes.
    void cancel();

  private:
    bool hoverTest(int x, int y);
    void lift(int x, int y);
    void completeDrop();

    BoardSurface& board_;
    QWidget& widget_;
    Flight& flight_;
    Session& session_;
    DragState state_ = DragState::idle;
    int8_t grabDX_ = 0;
    int8_t grabDY_ = 0;
};

}  // namespace bt
