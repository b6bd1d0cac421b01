// Shaded five-pixel frames of the board and the moves panel.
#include "ui/paint/shaded_frame.h"

#include <QPainter>

#include "ui/paint/pixel_draw.h"

namespace bt {

namespace {

// The greys step by (255 - 96) / 5 held as a single float, truncated per ring.
constexpr float kStep = (255 - 96) / 5.0f;

void drawRings(QPainter& p, int x1, int y1, int x2, int y2, bool raised) {
    for (int i = 0; i < 5; ++i) {
        const float g =
            raised ? 96 + static_cast<float>(i) * kStep : 255 - static_cast<float>(i) * kStep;
        const int grey = static_cast<int>(g);
        outlineRect(p, x1 + i, y1 + i, x2 - i, y2 - i, QColor(grey, grey, grey));
    }
}

}  // namespace

void drawRaisedFrame(QPainter& p, int x1, int y1, int x2, int y2) {
    drawRings(p, x1, y1, x2, y2, true);
}

void drawSunkenFrame(QPainter& p, int x1, int y1, int x2, int y2) {
    drawRings(p, x1, y1, x2, y2, false);
}

}  // namespace bt
