// The board's paint box: the screen side of the layers, the window's mouse guards and the
// blocks in the air kept in view whoever draws.
#include "ui/board/board_view.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/game_state.h"
#include "core/level_table.h"
#include "core/move_list.h"
#include "ui/board/board_accessible.h"
#include "ui/paint/device_pixels.h"

namespace bt {

namespace {

// Blocks held by the keys float this far above their hatched slots, so that both show.
constexpr int kKeyLift = 20;

// The slot lies among the `count` slots from (atStack, atRow) upwards.
bool amongSlots(int stack, int row, int atStack, int atRow, int count) {
    return stack == atStack && row >= atRow && row < atRow + count;
}

}  // namespace

BoardView::BoardView(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      canvas_(kGameboxWidth, kGameboxHeight, renderScale(devicePixelRatioF())),
      flight_(canvas_, session),
      drag_(*this, *this, flight_.flight(), session),
      blink_(*this, session) {
    setFixedSize(kGameboxWidth, kGameboxHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(&flight_.timer(), &QTimer::timeout, this, [this] { onFlightTimer(); });
}

// A press ends a blink; a drop is announced before the screen is brought up to date, a refused
// one flies home first.
void BoardView::handleBoardMouse(MouseEventKind event, int x, int y) {
    if (event == MouseEventKind::pressed) blink_.end();
    switch (drag_.handleMouse(event, x, y)) {
        case DragOutcome::none:
            return;
        case DragOutcome::dropped:
            emit playerMoved();
            break;
        case DragOutcome::refused:
            flight_.startReturn();
            break;
    }
    flushBoard();
    flushView();
}

void BoardView::blink(int stack, int count) {
    if (session_.animating || drag_.state() != DragState::idle) {
        blink_.end();
        return;
    }
    blink_.start(stack, count);
}

void BoardView::startForwardFlight(int moveNumber) {
    clearForFlight();
    flight_.startForward(moveNumber);
}

void BoardView::startBackwardFlight(int moveNumber) {
    if (takesInput_) keys_.redoList().tookBack(session_.game);
    clearForFlight();
    flight_.startBackward(moveNumber);
}

void BoardView::clearForFlight() {
    blink_.end();
    const DragState held = drag_.state();
    if (held == DragState::dragging || held == DragState::keyHeld) drag_.cancel();
}

void BoardView::onFlightTimer() {
    if (flight_.ticks()) flightStep();
}

void BoardView::flightStep() {
    switch (flight_.step()) {
        case FlightStep::none:
            break;
        case FlightStep::moved:
            flushBoard();
            canvas_.drawFloating(flight_.flight());
            flushView();
            break;
        case FlightStep::landed:
            landFlight();
            emit flightLanded();
            break;
    }
}

void BoardView::landFlightNow() {
    if (!flight_.flying()) return;
    flight_.land();
    landFlight();
}

// The blocks are on the ground before they are drawn there.
void BoardView::landFlight() {
    drag_.reset();
    const Flight& f = flight_.flight();
    drawBlock(f.dstStack, f.dstRow, f.color1);
    if (f.count == 2) drawBlock(f.dstStack, f.dstRow + 1, f.color2);
    flushBoard();
    flushView();
    session_.animating = false;
}

void BoardView::drawBlock(int stack, int row, int color) {
    const Flight& f = flight_.flight();
    const DragState drag = drag_.state();
    // A flight of a move lands in its destination slots; a refused drop returns to its source.
    const bool moveFlight = flight_.flying() && drag == DragState::idle;
    if (moveFlight && amongSlots(stack, row, f.dstStack, f.dstRow, f.count)) return;
    canvas_.drawBlock(stack, row, color, session_.showNumbers);
    if (drag != DragState::idle && amongSlots(stack, row, f.srcStack, f.srcRow, f.count))
        canvas_.hatchRect(blockRect(stack, row));
}

void BoardView::flushView() {
    const QRect r = canvas_.takeViewDirty();
    if (r.isEmpty()) return;
    viewCopies_.add(r);
    repaint(repaintRect(r, devicePixelRatioF()));
    tellStacks();
}

// Whatever changes a stack or lifts a block reaches the screen through flushView.
void BoardView::tellStacks() {
    if (!QAccessible::isActive()) return;  // the names are not worth making for nobody
    const Game& g = session_.game;
    for (int stack = 1; stack <= g.colors(); ++stack) {
        QString name = stackName(g, stack, keys_.stack() == stack ? keys_.count() : 0);
        if (name == toldStacks_[stack]) continue;
        toldStacks_[stack] = std::move(name);
        QAccessibleEvent event(this, QAccessible::NameChanged);
        event.setChild(stack - 1);
        QAccessible::updateAccessibility(&event);
    }
    for (int stack = g.colors() + 1; stack <= kMaxStacks; ++stack) toldStacks_[stack].clear();
}

void BoardView::showWholeBoard() {
    canvas_.markWholeBoardDirty();
    flushBoard();
    // Blocks held by the keys stay in the air: no mouse move will draw them again.
    if (drag_.state() == DragState::keyHeld) canvas_.drawFloating(flight_.flight());
    flushView();
}

// gameboxPaint: the view layer is what the screen shows, at the screen's resolution.
void BoardView::paintEvent(QPaintEvent* event) {
    matchScreenScale();
    QPainter p(this);
    drawBacking(p, canvas_.viewBitmap(), event->rect(), devicePixelRatioF());
}

// A window moved to a screen of another ratio: the layers are drawn afresh from the game the
// board shows, the blocks of a drag or a flight where they are, and the whole board repainted.
bool BoardView::matchScreenScale() {
    const int scale = renderScale(devicePixelRatioF());
    if (scale == canvas_.scale()) return false;
    canvas_.rescale(scale);
    const Game& g = session_.game;  // what the board shows, a snapshot during a search
    const int rows = canvas_.rows();
    for (int s = 1; s <= levelTable[canvas_.level()].colors; ++s) {
        clearStackWell(s);
        for (int row = 1; row <= std::min<int>(g.stacks[s].height, rows); ++row)
            if (g.stacks[s].blocks[row] != 0) drawBlock(s, row, g.stacks[s].blocks[row]);
    }
    canvas_.markWholeBoardDirty();
    canvas_.flushBoard();
    canvas_.takeViewDirty();  // the whole board is repainted below
    const Flight& f = flight_.flight();
    const DragState drag = drag_.state();
    if (flight_.flying() || drag == DragState::keyHeld ||
        (drag == DragState::dragging && drag_.floatInsideBoard(f)))
        canvas_.drawFloating(f);
    canvas_.takeViewDirty();
    update();
    return true;
}

void BoardView::mousePressedAt(int x, int y) {
    if (session_.animating) return;
    keys_.cancel();
    const Game& g = session_.game;
    if (g.moveNr > g.maxMoves) {
        emit messageRequested(QString::fromLatin1(kMsgMovesLimit));
        return;
    }
    if (!takesInput_) return;
    handleBoardMouse(MouseEventKind::pressed, x, y);
}

void BoardView::mouseMovedTo(int x, int y) {
    if (session_.animating || !takesInput_) return;
    handleBoardMouse(MouseEventKind::moved, x, y);
}

void BoardView::mouseReleasedAt(int x, int y) {
    if (session_.animating || !takesInput_) return;
    handleBoardMouse(MouseEventKind::released, x, y);
}

// Any button drags.
void BoardView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = logicalPixelAt(event->position());
    mousePressedAt(p.x(), p.y());
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = logicalPixelAt(event->position());
    mouseMovedTo(p.x(), p.y());
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = logicalPixelAt(event->position());
    mouseReleasedAt(p.x(), p.y());
}

void setUpLevel(Game& g, BoardView& board, GameView& view, int level, uint32_t deal) {
    board.drawBoard(level);
    bt::setUpLevel(g, view, level, deal);
}

// Playing with the keys: blocks held without the mouse, and moves that fly.
void BoardView::holdForKeys(int stack, int count) {
    blink_.end();
    if (drag_.state() == DragState::keyHeld) drag_.cancel();  // another count of the same stack
    const Stack& st = session_.game.stacks[stack];
    Flight& held = flight_.flight();
    held.srcStack = static_cast<uint8_t>(stack);
    held.srcRow = static_cast<uint8_t>(st.height - count + 1);
    held.count = static_cast<uint8_t>(count);
    held.color1 = st.blocks[held.srcRow];
    held.color2 = count == 2 ? st.blocks[held.srcRow + 1] : 0;
    const PixelRect slot = blockRect(stack, held.srcRow);
    // The floating picture reaches 5 pixels above its slot, one slot more for a pair.
    const int topMargin = 5 + (count == 2 ? kSlotHeight + 5 : 0);
    held.x = slot.left;
    held.y = std::max(slot.top - kKeyLift, topMargin);
    drag_.holdByKeys();
    canvas_.hatchLifted(held);
    flushBoard();
    canvas_.drawFloating(held);
    flushView();
}

// Recorded first, since a forward flight reads its move from the list; the core's bookkeeping
// follows as for a drop.
void BoardView::flyPlayerMove(int src, int dst, int count) {
    Game& g = session_.game;
    const bool held = drag_.state() == DragState::keyHeld;
    Flight& flight = flight_.flight();
    const int x = flight.x;
    const int y = flight.y;
    recordPlayerMove(g, src, dst, count);
    startForwardFlight(g.moveNr);
    if (held) {
        flight.x = x;  // the flight starts where the held blocks float
        flight.y = y;
    }
    commitPlayerMove(g, src, dst, count);
    emit playerMoved();
}

}  // namespace bt
