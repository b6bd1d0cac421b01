// The board's paint box: shows the view layer, lets the player drag blocks and flies moves.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "core/game_view.h"
#include "ui/board_canvas.h"
#include "ui/flight.h"
#include "ui/session.h"

namespace bt {

inline constexpr const char* kMsgMovesLimit = "moves limit reached, take move back";

enum DragState : uint8_t { dragIdle = 0, dragDragging = 1, dragReturning = 2 };
enum MouseEventKind : uint8_t { mouseMoved = 0, mousePressed = 1, mouseReleased = 2 };

class BoardView : public QWidget {
    Q_OBJECT

  public:
    explicit BoardView(Session& session, QWidget* parent = nullptr);

    // The view the drag hands to the core: moves panel refresh, messages, solved test.
    void setCoreView(GameView* view) { coreView_ = view ? view : &nullView_; }
    GameView* coreView() const { return coreView_ == &nullView_ ? nullptr : coreView_; }
    // The game the moves-limit guard reads; a search driver points it at its snapshot while
    // the live game is being searched. nullptr means the session's game.
    void setShownGame(const Game* game) { shownGame_ = game; }

    BoardCanvas& canvas() { return canvas_; }
    const BoardCanvas& canvas() const { return canvas_; }
    TRect blockRect(int stack, int row) const { return canvas_.blockRect(stack, row); }

    void markBoardDirty(const TRect& r) { canvas_.markBoardDirty(r); }
    void markViewDirty(const TRect& r) { canvas_.markViewDirty(r); }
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
    void gameboxMouseDown(int x, int y);
    void gameboxMouseMove(int x, int y);
    void gameboxMouseUp(int x, int y);
    void handleBoardMouse();

    std::optional<Slot> hitTest(int x, int y) const;
    bool canLift(int stack, int row) const;
    bool floatInsideBoard(const TFlight& flight) const;
    bool findDropStack(TFlight& flight) const;
    bool canDrop(const TFlight& flight) const;
    uint8_t dragState() const { return dragState_; }
    int grabDX() const { return grabDX_; }
    int grabDY() const { return grabDY_; }
    // Entering play mode: no drag in progress.
    void resetDrag() { dragState_ = dragIdle; }
    // A drag whose release never came (the pointer grab was lost) cannot go on where the board
    // takes no mouse: the lifted blocks go back to their slots. Nothing when no drag is held.
    void cancelDragNow();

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
    const TFlight& flight() const { return flight_; }
    QTimer& timer1() { return Timer1; }
    void Timer1Timer();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const Game& shownGame() const { return shownGame_ ? *shownGame_ : session_.game; }
    bool hoverTest();
    void lift();
    void completeDrop();
    void startMoveFlight(int src, int dst, int count);
    void takeOff();
    void cancelDrag();
    void land();

    Session& session_;
    BoardCanvas canvas_;
    NullView nullView_;
    GameView* coreView_ = &nullView_;
    const Game* shownGame_ = nullptr;
    CopyStats viewCopies_;

    TFlight flight_;
    uint8_t dragState_ = dragIdle;
    int8_t grabDX_ = 0;
    int8_t grabDY_ = 0;
    uint8_t mouseEvent_ = mouseMoved;
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;

    QTimer Timer1;
    bool flying_ = false;  // a flight is in the air (animating may also mean a print)
};

// A fresh game of `level` on the board, as a level change leaves it: the empty board drawn, the
// move table built, the start position set and drawn, the moves limit at its upper end.
// Bringing the picture to the screen is left to the caller.
void setUpLevel(Game& g, BoardView& board, GameView& view, int level);

}  // namespace bt
