// The moves panel: the moves of the list in rows, with a marker at the current position.
#include "ui/board/moves_panel.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "ui/board/board_colors.h"
#include "ui/board/moves_panel_accessible.h"
#include "ui/paint/cell_font.h"
#include "ui/paint/device_pixels.h"
#include "ui/paint/pixel_draw.h"
#include "ui/paint/shaded_frame.h"

namespace bt {

namespace {

const QColor kGridGrey(127, 127, 127);
const QColor kPlayerGreen(0, 128, 0);

int rowTop(int row) {
    return 20 * row + 10;
}

}  // namespace

MovesPanel::MovesPanel(const Game* game, QWidget* parent)
    : QWidget(parent),
      game_(game),
      canvas_(backingImage(QSize(kWidth, kHeight), renderScale(devicePixelRatioF()))),
      marker_(moveMarkerImage(scaleOf(canvas_))),
      font_(cellHeightFont(16, true)),
      rowsShown_((kHeight - 20 - 20) / 20) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    drawMovesFrame();
}

int MovesPanel::firstShownMove(int moveNr, int rowsShown) {
    return moveNr > rowsShown ? moveNr - rowsShown : 0;
}

// The triangle is the area right of x = 1 and left of min(y, 18 - y) + 1.5; a device pixel is
// red when its centre lies inside. At scale 1 these are the pixels x = 1 .. min(y, 17 - y) + 1
// of row y; at a larger scale the edges are drawn finer instead of in enlarged steps. In units
// of half a device pixel the test needs whole numbers only.
QImage MovesPanel::moveMarkerImage(int scale) {
    const int n = std::max(1, scale);
    QImage img = backingImage(QSize(10, 18), n);
    img.fill(Qt::white);
    for (int y = 0; y < img.height(); ++y) {
        const int cy = 2 * y + 1;
        const int right = std::min(cy, 36 * n - cy) + 3 * n;
        for (int x = 0; x < img.width(); ++x) {
            const int cx = 2 * x + 1;
            if (cx >= 2 * n && cx < right) img.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return img;
}

void MovesPanel::redrawPanel() {
    drawMovesFrame();
}

void MovesPanel::paintEvent(QPaintEvent* event) {
    matchScreenScale();
    QPainter p(this);
    const QWidget* parent = parentWidget();
    drawBacking(p, canvas_, event->rect(), devicePixelRatioF(),
                parent ? parent->palette().color(parent->backgroundRole()) : QColor());
}

void MovesPanel::matchScreenScale() {
    const int scale = renderScale(devicePixelRatioF());
    if (scale == scaleOf(canvas_)) return;
    canvas_ = backingImage(QSize(kWidth, kHeight), scale);
    marker_ = moveMarkerImage(scale);
    drawMovesFrame();
    update();
}

void MovesPanel::updateArea(int x, int y, int w, int h) {
    update(repaintRect(QRect(x, y, w, h), devicePixelRatioF()));
}

// The panel is drawn once and then only updated, so a frame left without its rows would hide
// the marker until the list next changes: the rows always follow the frame.
void MovesPanel::drawMovesFrame() {
    paintFrame();
    showMoveList();
}

void MovesPanel::paintFrame() {
    const int w = kWidth;
    const int h = kHeight;
    {
        QPainter p(&canvas_);
        fillHalfOpen(p, 0, 0, w, h, toQColor(colorTable[0]));
        drawRaisedFrame(p, 0, 0, w, h);
        drawSunkenFrame(p, 5, 5, w - 5, h - 5);
        for (int c = 1; c <= 4; ++c)
            verticalLine(p, columnEdges[c], 10, h - 10, c == 1 ? 2 : 1, kGridGrey);
        p.setFont(font_);
        drawTextAt(p, 15, 10, QStringLiteral("nr"), Qt::black);
        drawTextAt(p, columnEdges[1] + 5, 10, QStringLiteral("frm"), Qt::black);
        drawTextAt(p, columnEdges[2] + 10, 10, QStringLiteral("to"), Qt::black);
        drawTextAt(p, columnEdges[3] + 5, 10, QStringLiteral("cnt"), Qt::black);
        drawTextAt(p, columnEdges[4] + 5, 10, QStringLiteral("link"), Qt::black);
        horizontalLine(p, 10, w - 10, 30, 2, kGridGrey);
        for (int y = 50; y < h - 10; y += 20) horizontalLine(p, 10, w - 10, y, 1, kGridGrey);
    }
    update();
    // The parent draws the device pixels it shares with the right and bottom edges.
    if (parentWidget() && !wholeRatio(devicePixelRatioF())) {
        const QRect g = geometry();
        parentWidget()->update(QRect(g.right(), g.top(), 2, g.height() + 1));
        parentWidget()->update(QRect(g.left(), g.bottom(), g.width() + 1, 2));
    }
}

void MovesPanel::showMoveList() {
    if (!game_) return;
    const Game& g = *game_;
    const int first = firstShownMove(g.moveNr, rowsShown_);
    for (int r = 1; r <= rowsShown_; ++r) {
        const int k = first + r;
        if (k > g.lastMove)
            clearMoveRow(r);
        else
            drawMoveRow(r, k, g.moveList[k].moveIndex, g.moveList[k].link);
    }
    drawMoveMarker(g.moveNr - first);
    tellMoves();
}

// A move added is news, a move taken back too; the marker's place shows as the selection.
void MovesPanel::tellMoves() {
    if (!QAccessible::isActive() || !game_) return;
    const Game& g = *game_;
    const auto count = static_cast<size_t>(g.lastMove);
    const size_t before = toldMoves_.size();
    if (count < before) {
        QAccessibleEvent shrunk(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&shrunk);
    }
    toldMoves_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        QString name = moveName(g, static_cast<int>(i) + 1);
        if (i < before && name == toldMoves_[i]) continue;
        toldMoves_[i] = std::move(name);
        QAccessibleEvent told(this,
                              i < before ? QAccessible::NameChanged : QAccessible::ObjectCreated);
        told.setChild(static_cast<int>(i));
        QAccessible::updateAccessibility(&told);
    }
    QAccessibleEvent marker(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&marker);
}

void MovesPanel::drawMoveMarker(int row) {
    // The left edges of the two frames beside the header, stretched to twice their height,
    // restore the edge beside every row and so wipe out a marker drawn there.
    const int n = scaleOf(canvas_);
    const size_t bytes = static_cast<size_t>(10 * n) * sizeof(uint32_t);
    for (int i = 1; i <= rowsShown_; ++i)
        for (int y = 0; y < 20 * n; ++y) {
            const auto* src = canvas_.constScanLine((10 + y / n / 2) * n + y % n);
            std::memcpy(canvas_.scanLine(rowTop(i) * n + y), src, bytes);
        }
    if (row != 0) {
        const QRgb transparent = marker_.pixel(0, marker_.height() - 1);
        const int top = rowTop(row) * n;
        for (int y = 0; y < marker_.height() && top + y < canvas_.height(); ++y)
            for (int x = 0; x < marker_.width(); ++x)
                if (marker_.pixel(x, y) != transparent)
                    canvas_.setPixel(x, top + y, marker_.pixel(x, y));
    }
    updateArea(0, rowTop(1), 10, 20 * rowsShown_);
}

void MovesPanel::clearMoveRow(int row) {
    drawMoveMarker(0);
    {
        QPainter p(&canvas_);
        for (int c = 1; c <= 5; ++c)
            fillHalfOpen(p, columnEdges[c - 1] + 2, rowTop(row) + 1, columnEdges[c] - 2,
                         rowTop(row) + 19, toQColor(colorTable[0]));
    }
    updateArea(0, rowTop(row), kWidth, 20);
}

void MovesPanel::drawMoveRow(int row, int number, int moveIndex, int link) {
    clearMoveRow(row);
    if (!game_) return;
    const Game& g = *game_;
    const Move e = moveIndex >= 0 && moveIndex <= kMoveTableMax ? g.moveTable[moveIndex] : Move{};
    const QString texts[6] = {QString(),
                              QString::number(number),
                              QString::number(e.src),
                              QString::number(e.dst),
                              QString::number(e.count),
                              link != 0 ? QStringLiteral("L") : QString()};
    const QColor color = number < g.searchStart ? kPlayerGreen : QColor(Qt::black);
    QPainter p(&canvas_);
    p.setFont(font_);
    const QFontMetrics fm(font_);
    for (int c = 1; c <= 5; ++c)
        drawTextAt(p, columnEdges[c] - 5 - fm.horizontalAdvance(texts[c]), rowTop(row) + 2,
                   texts[c], color);
}

}  // namespace bt
