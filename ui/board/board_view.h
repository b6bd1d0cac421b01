// The board's paint box: shows the view layer, lets the player drag blocks and flies moves.
#pragma once

#include <QWidget>
#include <optional>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "ui/board/board_blink.h"
#include "ui/board/board_canvas.h"
#include "ui/board/board_drag.h"
#include "ui/board/board_flight.h"
#include "ui/board/board_surface.h"
#include "ui/board/flight.h"
#include "ui/board/key_selection.h"
#include "ui/session/session.h"

namespace bt {

// The box owns the drag, the flight, the blink and the key selection and drives them: it ends
// a blink on a press and when a flight starts, ends a held drag when a flight starts, flies a
// refused drop home, and draws what a flight's ticks leave. The drag and the blink draw through
// it as a BoardSurface, the key selection plays on it as a KeyPlayBoard,
// and it paints what they leave in the view layer.
class BoardView : public QWidget, public BoardSurface, public KeyPlayBoard {
    Q_OBJECT

  public:
    explicit BoardView(Session& session, QWidget* parent = nullptr);

    BoardCanvas& canvas() override { return canvas_; }
    const BoardCanvas& canvas() const { return canvas_; }
    PixelRect blockRect(int stack, int row) const { return canvas_.blockRect(stack, row); }

    void markBoardDirty(const PixelRect& r) { canvas_.markBoardDirty(r); }
    void markViewDirty(const PixelRect& r) { canvas_.markViewDirty(r); }
    void flushBoard() override { canvas_.flushBoard(); }
    // The pending rectangle is on the screen when this returns.
    void flushView() override;
    void showWholeBoard();
    const CopyStats& viewCopies() const { return viewCopies_; }

    // Drawing the core asks for. The stacks come from the caller (a snapshot will do): these
    // read nothing of the live game.
    void drawBoard(int level) { canvas_.drawBoard(level); }
    void clearStackWell(int stack) { canvas_.clearStackWell(stack); }
    // Blocks in the air keep their look whoever redraws the stacks under them: a flight's
    // landing slots stay empty until it lands, and lifted blocks stay hatched.
    void drawBlock(int stack, int row, int color) override;

    // Whether drags and presses are taken: the window's mode, told by the window.
    void setTakesInput(bool takesInput) { takesInput_ = takesInput; }
    // Whether the flight timer's ticks move the blocks; a flight waits in the air while not.
    void setFlightsTick(bool tick) { flight_.setTicks(tick); }

    // Mouse, with the window's guards: busy, moves limit, input taken.
    void mousePressedAt(int x, int y);
    void mouseMovedTo(int x, int y);
    void mouseReleasedAt(int x, int y);
    // The drag's state machine: one mouse event at a point of the board.
    void handleBoardMouse(MouseEventKind event, int x, int y);

    std::optional<Slot> hitTest(int x, int y) const { return drag_.hitTest(x, y); }
    bool canLift(int stack, int row) const override { return drag_.canLift(stack, row); }
    bool floatInsideBoard(const Flight& flight) const { return drag_.floatInsideBoard(flight); }
    bool findDropStack(Flight& flight) const { return drag_.findDropStack(flight); }
    bool canDrop(const Flight& flight) const { return drag_.canDrop(flight); }
    DragState dragState() const override { return drag_.state(); }
    int grabDX() const { return drag_.grabDX(); }
    int grabDY() const { return drag_.grabDY(); }
    // Entering play mode: no drag in progress.
    void resetDrag() {
        drag_.reset();
        keys_.redoList().forget();
    }
    // A drag whose release never came (the pointer grab was lost) cannot go on where the board
    // takes no mouse: the lifted blocks go back to their slots. Nothing when no drag is held.
    // Blocks held by the keys go back too.
    void cancelDragNow() override { drag_.cancelNow(); }

    // Playing with the keys.
    KeySelection& keys() { return keys_; }
    const KeySelection& keys() const { return keys_; }
    // The game the board shows: the live one, or a running search's snapshot.
    const Game& shownGame() const { return session_.game; }
    // The top `count` blocks of `stack` lifted and hatched as by a drag, floating above their
    // slots; the caller has checked that the drag could lift them.
    void holdForKeys(int stack, int count) override;
    // An allowed player's move made as a flight (from where held blocks float), then playerMoved.
    void flyPlayerMove(int src, int dst, int count) override;

    // Flights: the start routines read the stacks before the core changes them.
    void startForwardFlight(int moveNumber);
    // Every take-back in play comes through here, whichever key or button asked for it.
    void startBackwardFlight(int moveNumber);
    void startReturnFlight() { flight_.startReturn(); }
    // One tick: the blocks move one step, or land when they are close.
    void flightStep();
    // Lands a flight at once, as its landing tick would; nothing when none is in the air.
    void landFlightNow();
    bool flying() const { return flight_.flying(); }
    const Flight& flight() const override { return flight_.flight(); }
    QTimer& flightTimer() { return flight_.timer(); }
    // The timer's tick: a step only while flights tick.
    void onFlightTimer();

    // Layers at the scale of the screen the board is on, redrawn from the shown game with the
    // blocks in the air where they are; false when the scale was right already.
    bool matchScreenScale();

    // The top `count` blocks of `stack` vanish for a moment and come back, to point out a hint's
    // move. Nothing while blocks are held or in the air. Anything that changes the board ends
    // it early.
    void blink(int stack, int count);
    bool blinking() const { return blink_.blinking(); }
    static constexpr int kBlinkMs = BoardBlink::kBlinkMs;

  signals:
    // A drop was accepted: the move is on the board and in the move list.
    void playerMoved();
    // A text for the message line.
    void messageRequested(const QString& text);
    // A flight landed on a tick of its own; not sent when a command lands it at once.
    void flightLanded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Tells assistive technology of each stack whose name has changed since it was last told.
    void tellStacks();
    void say(const QString& text) override { emit messageRequested(text); }
    // A flight starts: a blink ends and held blocks go back to their slots.
    void clearForFlight();
    // The flight is over: the drag ends and the blocks are drawn where they landed.
    void landFlight();

    Session& session_;
    BoardCanvas canvas_;
    CopyStats viewCopies_;
    bool takesInput_ = false;

    BoardFlight flight_;
    BoardDrag drag_;  // holds the flight's blocks
    BoardBlink blink_;
    KeySelection keys_{*this, session_};
    QString toldStacks_[kMaxStacks + 1];
};

// A fresh game of `level` on the board, as a level change leaves it: the empty board drawn, the
// move table built, the start position (the level's own, or deal `deal`) set and drawn, the
// moves limit at its upper end. Bringing the picture to the screen is left to the caller.
void setUpLevel(Game& g, BoardView& board, GameView& view, int level, uint32_t deal = 0);

}  // namespace bt
