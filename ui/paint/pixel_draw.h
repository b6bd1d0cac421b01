// Pixel-exact rectangles, lines and text placed by their top-left corner.
#pragma once

#include <QColor>
#include <QString>

class QPainter;

namespace bt {

// Rectangles are half-open: [x1, x2) x [y1, y2). Nothing is drawn for an empty one.
void fillHalfOpen(QPainter& p, int x1, int y1, int x2, int y2, const QColor& color);
// A one-pixel outline on the outermost ring of the rectangle; the inside stays as it was.
void outlineRect(QPainter& p, int x1, int y1, int x2, int y2, const QColor& pen);
// Outline with `pen`, inside filled with `brush`.
void filledRect(QPainter& p, int x1, int y1, int x2, int y2, const QColor& pen,
                const QColor& brush);
// Lines leave out their end point. A two-pixel line covers the coordinate and the one before it.
void horizontalLine(QPainter& p, int x1, int x2, int y, int width, const QColor& color);
void verticalLine(QPainter& p, int x, int y1, int y2, int width, const QColor& color);
// Text in the painter's font with its cell's top-left corner at (x, y), no background.
void drawTextAt(QPainter& p, int x, int y, const QString& text, const QColor& color);

}  // namespace bt
