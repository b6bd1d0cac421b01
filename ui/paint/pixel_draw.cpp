// Pixel-exact rectangles, lines and text placed by their top-left corner.
#include "ui/paint/pixel_draw.h"

#include <QFontMetrics>
#include <QPainter>

namespace bt {

// Draws rectangles and lines as solid fills of half-open integer rectangles, which all pass
// through this function and its test for empty ones, and sets text by its top edge.
void fillHalfOpen(QPainter& p, int x1, int y1, int x2, int y2, const QColor& color) {
    if (x2 > x1 && y2 > y1) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), color);
}

void outlineRect(QPainter& p, int x1, int y1, int x2, int y2, const QColor& pen) {
    if (x2 <= x1 || y2 <= y1) return;
    fillHalfOpen(p, x1, y1, x2, y1 + 1, pen);
    fillHalfOpen(p, x1, y2 - 1, x2, y2, pen);
    fillHalfOpen(p, x1, y1, x1 + 1, y2, pen);
    fillHalfOpen(p, x2 - 1, y1, x2, y2, pen);
}

void filledRect(QPainter& p, int x1, int y1, int x2, int y2, const QColor& pen,
                const QColor& brush) {
    // A rectangle two pixels wide has no inside: x1 + 1 equals x2 - 1, so only the outline shows.
    fillHalfOpen(p, x1 + 1, y1 + 1, x2 - 1, y2 - 1, brush);
    outlineRect(p, x1, y1, x2, y2, pen);
}

void horizontalLine(QPainter& p, int x1, int x2, int y, int width, const QColor& color) {
    // With y = 10 and width 2 this fills rows 9 and 10.
    fillHalfOpen(p, x1, y - width + 1, x2, y + 1, color);
}

void verticalLine(QPainter& p, int x, int y1, int y2, int width, const QColor& color) {
    fillHalfOpen(p, x - width + 1, y1, x + 1, y2, color);
}

void drawTextAt(QPainter& p, int x, int y, const QString& text, const QColor& color) {
    p.setPen(color);
    // drawText takes the baseline, so the ascent moves y down from the cell's top.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

}  // namespace bt
