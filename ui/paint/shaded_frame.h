// Shaded five-pixel frames of the board and the moves panel.
#pragma once

class QPainter;

namespace bt {

// Five one-pixel rings on the outer edge of [x1, x2) x [y1, y2); the inside stays as it was.
// Raised: grey 96 at the outer ring up to 223 at the inner one. Sunken: 255 down to 127.
void drawRaisedFrame(QPainter& p, int x1, int y1, int x2, int y2);
void drawSunkenFrame(QPainter& p, int x1, int y1, int x2, int y2);

}  // namespace bt
