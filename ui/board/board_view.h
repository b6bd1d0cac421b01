// The board's paint box: shows the view layer, lets the player drag blocks and flies moves.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "core/game_view.h"
#include "ui/board/board_canvas.h"
#include "ui/board/flight.h"
#include "ui/board/key_selection.h"
#include "ui/session/session.h"

namespace bt {

inline constexpr const char* kMsgMovesLimit = "moves limit reached, take move back";

// The drag's states: nothing held, blocks following the mouse, blocks of a refused drop flying
// back to their slots, blocks held by the keys (see KeySelection).
enum class DragState : uint8_t { idle = 0, dragging = 1, returning = 2, keyHeld = 3 };
enum class MouseEventKind : uint8_t { moved, pressed, released };

class BoardView : public QWidget {
    Q_OBJECT

  public:
    explicit BoardView(Session& session, QWidget* parent = nullptr);

    BoardCanvas& canvas() { return canvas_; }
    const BoardCanvas& canvas() const { return canvas_; }
    PixelRect blockRect(int stack, int row) const { return canvas_.blockRect(stack, row); }

    void markBoardDirty(const PixelRect& r) { canvas_.markBoardDirty(r); }
    void markViewDirty(const PixelRect& r) { canvas_.markViewDirty(r); }
    void flushBoard() { canvas_.flushBoard(); }
    // The pending rectangle is on the screen when this returns.
    void flushView();
    void showWholeBoard();
    const CopyStats& viewCopies() const { return viewCopies_; }

    // Drawing the core asks for. The stacks come from the caller (a snapshot will do): these
    // read nothing of the live game.
    void drawBoard(int level) { canvas_.drawBoard(level); }
    void clearStackWell(int stack) { canvas_.clearStackWell(stack); }
    // Blocks in the air keep their look whoever redraws the stacks under them: a flight's
    // landing slots stay empty until it lands, and lifted blocks stay hatched.
    void drawBlock(int stack, int row, int color);

    // Mouse, with the window's guards: busy, mode, moves limit.
    void mousePressedAt(int x, int y);
    void mouseMovedTo(int x, int y);
    void mouseReleasedAt(int x, int y);
    // The drag's state machine: one mouse event at a point of the board.
    void handleBoardMouse(MouseEventKind event, int x, int y);

    std::optional<Slot> hitTest(int x, int y) const;
    bool canLift(int stack, int row) const;
    bool floatInsideBoard(const Flight& flight) const;
    bool findDropStack(Flight& flight) const;
    bool canDrop(const Flight& flight) const;
    DragState dragState() const { return dragState_; }
    int grabDX() const { return grabDX_; }
    int grabDY() const { return grabDY_; }
    // Entering play mode: no drag in progress, nothing to redo.
    void resetDrag() {
        dragState_ = DragState::idle;
        keys_.redoList().forget();
    }
    // A drag whose release never came (the pointer grab was lost) cannot go on where the board
    // takes no mouse: the lifted blocks go back to their slots. Nothing when no drag is held.
    // Blocks held by the keys go back too.
    void cancelDragNow();

    // Playing with the keys.
    KeySelection& keys() { return keys_; }
    // The top `count` blocks of `stack` lifted and hatched as by a drag, floating above their
    // slots; the caller has checked that the drag could lift them.
    void holdForKeys(int stack, int count);
    // An allowed player's move made as a flight (from where held blocks float), then playerMoved.
    void flyPlayerMove(int src, int dst, int count);

    // Flights: the start routines read the stacks before the core changes them.
    void startForwardFlight(int moveNumber);
    void startBackwardFlight(int moveNumber);
    void startReturnFlight();
    void flightStep();
    // Lands a flight at once, as its landing tick would; nothing when none is in the air.
    void landFlightNow();
    // Layers at the scale of the screen the board is on, redrawn from the shown game with the
    // blocks in the air where they are; false when the scale was right already.
    bool matchScreenScale();
    bool flying() const { return flying_; }
    const Flight& flight() const { return flight_; }
    QTimer& flightTimer() { return flightTimer_; }
    void onFlightTimer();

    // The top `count` blocks of `stack` vanish for a moment and come back, to point out a hint's
    // move. Nothing while blocks are held or in the air. Anything that changes the board ends
    // it early.
    void blink(int stack, int count);
    bool blinking() const { return blinkCount_ != 0; }
    static constexpr int kBlinkMs = 400;

  signals:
    // A drop was accepted: the move is on the board and in the move list.
    void playerMoved();
    // A text for the message line.
    void messageRequested(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool hoverTest(int x, int y);
    void lift(int x, int y);
    void completeDrop();
    void startMoveFlight(int src, int dst, int count);
    void takeOff();
    void cancelDrag();
    void land();
    void endBlink();

    Session& session_;
    BoardCanvas canvas_;
    CopyStats viewCopies_;

    Flight flight_;
    DragState dragState_ = DragState::idle;
    int8_t grabDX_ = 0;
    int8_t grabDY_ = 0;

    QTimer flightTimer_;
    bool flying_ = false;  // a flight is in the air (animating may also mean a print)

    KeySelection keys_{*this, session_};

    QTimer blinkTimer_;
    int blinkStack_ = 0;
    int blinkRow_ = 0;    // the lower of the blocks
    int blinkCount_ = 0;  // 0: no blink
};

// A fresh game of `level` on the board, as a level change leaves it: the empty board drawn, the
// move table built, the start position set and drawn, the moves limit at its upper end.
// Bringing the picture to the screen is left to the caller.
void setUpLevel(Game& g, BoardView& board, GameView& view, int level);

}  // namespace bt
