// The board's paint box: the screen side of the layers and the window's mouse guards.
#include "ui/board/board_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/puzzle.h"
#include "ui/paint/device_pixels.h"

namespace bt {

BoardView::BoardView(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      canvas_(kGameboxWidth, kGameboxHeight, renderScale(devicePixelRatioF())) {
    setFixedSize(kGameboxWidth, kGameboxHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    flightTimer_.setInterval(10);
    connect(&flightTimer_, &QTimer::timeout, this, &BoardView::onFlightTimer);
    blinkTimer_.setSingleShot(true);
    connect(&blinkTimer_, &QTimer::timeout, this, &BoardView::endBlink);
}

void BoardView::flushView() {
    const QRect r = canvas_.takeViewDirty();
    if (r.isEmpty()) return;
    viewCopies_.add(r);
    repaint(repaintRect(r, devicePixelRatioF()));
}

void BoardView::showWholeBoard() {
    canvas_.markWholeBoardDirty();
    flushBoard();
    // Blocks held by the keys stay in the air: no mouse move will draw them again.
    if (dragState_ == DragState::keyHeld) canvas_.drawFloating(flight_);
    flushView();
}

// gameboxPaint: the view layer is what the screen shows, at the screen's resolution.
void BoardView::paintEvent(QPaintEvent* event) {
    matchScreenScale();
    QPainter p(this);
    drawBacking(p, canvas_.viewBitmap(), event->rect(), devicePixelRatioF());
}

void BoardView::mousePressedAt(int x, int y) {
    if (session_.animating) return;
    keys_.cancel();
    const Game& g = session_.game;
    if (g.moveNr > g.maxMoves) {
        emit messageRequested(QString::fromLatin1(kMsgMovesLimit));
        return;
    }
    if (session_.gameMode != GameMode::play) return;
    handleBoardMouse(MouseEventKind::pressed, x, y);
}

void BoardView::mouseMovedTo(int x, int y) {
    if (session_.animating || session_.gameMode != GameMode::play) return;
    handleBoardMouse(MouseEventKind::moved, x, y);
}

void BoardView::mouseReleasedAt(int x, int y) {
    if (session_.animating || session_.gameMode != GameMode::play) return;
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

void setUpLevel(Game& g, BoardView& board, GameView& view, int level) {
    board.drawBoard(level);
    bt::setUpLevel(g, view, level);
}

}  // namespace bt
