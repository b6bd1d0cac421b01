// The board's two off-screen layers, their pending rectangles and everything drawn on them.
#include "ui/board_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "core/level_table.h"
#include "ui/board_colors.h"
#include "ui/cell_font.h"
#include "ui/pixel_draw.h"
#include "ui/shaded_frame.h"

namespace bt {

namespace {

// Qt keeps the unused high byte of an RGB32 pixel at 0xff.
constexpr uint32_t kOpaque = 0xFF000000u;

// Grows the pending rectangle to the bounding box of both. The area between them is included: left
// to right 0..10 and 50..60 become 0..60. While the flag is off the old coordinates are stale and
// are overwritten, not merged.
void widen(TRect& dirty, bool& set, const TRect& r) {
    if (!set) {
        dirty = r;
        set = true;
        return;
    }
    dirty.left = std::min(dirty.left, r.left);
    dirty.top = std::min(dirty.top, r.top);
    dirty.right = std::max(dirty.right, r.right);
    dirty.bottom = std::max(dirty.bottom, r.bottom);
}

// Copies to the same position in the other layer. Nothing is clipped here, so the rectangle must
// lie inside both images. QRect's bottom is inclusive, hence the <= in the loop.
void copyRect(const QImage& from, QImage& to, const QRect& r) {
    const size_t bytes = static_cast<size_t>(r.width()) * sizeof(uint32_t);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(from.constScanLine(y)) + r.left();
        auto* dst = reinterpret_cast<uint32_t*>(to.scanLine(y)) + r.left();
        std::memcpy(dst, src, bytes);
    }
}

}  // namespace

BoardCanvas::BoardCanvas(int width, int height)
    : boardBitmap_(width, height, QImage::Format_RGB32),
      viewBitmap_(width, height, QImage::Format_RGB32),
      blockFont_(cellHeightFont(16, false)),
      box_(boardBoxFor(1, width, height)) {
    // A new QImage holds undefined pixels until it is filled.
    boardBitmap_.fill(Qt::black);
    viewBitmap_.fill(Qt::black);
}

int BoardCanvas::rows() const {
    return levelTable[level_].rows;
}

TRect BoardCanvas::blockRect(int stack, int row) const {
    return slotRect(box_, rows(), stack, row);
}

void BoardCanvas::markBoardDirty(const TRect& r) {
    widen(boardDirty_, boardDirtySet_, r);
}

void BoardCanvas::markViewDirty(const TRect& r) {
    widen(viewDirty_, viewDirtySet_, r);
}

// Moves the pending part of the board layer to the view layer, then passes the rectangle on as
// pending for the screen. A floating block inside it is overwritten, so it has to be drawn after
// this call.
void BoardCanvas::flushBoard() {
    if (!boardDirtySet_) return;
    // Floating blocks may mark areas beyond the bitmap; the raw copy needs them cut off.
    const QRect r = boardDirty_.toQRect().intersected(boardBitmap_.rect());
    if (!r.isEmpty()) {
        copyRect(boardBitmap_, viewBitmap_, r);
        boardCopies_.add(r);
    }
    boardDirtySet_ = false;
    markViewDirty(boardDirty_);
}

// Hands out the pending area once: the flag is cleared, so a second call without new marks returns
// an empty rectangle.
QRect BoardCanvas::takeViewDirty() {
    if (!viewDirtySet_) return {};
    viewDirtySet_ = false;
    return viewDirty_.toQRect().intersected(viewBitmap_.rect());
}

void BoardCanvas::markWholeBoardDirty() {
    boardDirty_ = {0, 0, boardBitmap_.width(), boardBitmap_.height()};
    boardDirtySet_ = true;
}

void BoardCanvas::drawBoard(int level) {
    // Level and box are set first, because the slot positions used by drawBlock below depend on
    // both.
    level_ = level;
    const int n = levelTable[level].colors;
    const int r = levelTable[level].rows;
    box_ = boardBoxFor(level, boardBitmap_.width(), boardBitmap_.height());
    paintTexture();
    {
        // The scope ends this painter before drawBlock opens its own; a bitmap takes only one
        // active painter at a time.
        QPainter p(&boardBitmap_);
        drawRaisedFrame(p, box_.left, box_.top, box_.right, box_.bottom);
        for (int s = 1; s <= n; ++s) {
            const TRect f = wellFrameRect(box_, r, s);
            drawSunkenFrame(p, f.left, f.top, f.right, f.bottom);
        }
        for (int s = 1; s <= n; ++s) {
            const TRect f = baseFrameRect(box_, r, s);
            drawSunkenFrame(p, f.left, f.top, f.right, f.bottom);
        }
    }
    for (int s = 1; s <= n; ++s) drawBlock(s, 0, s, false);
    // Texture and frames were never marked as pending, so the whole layer is copied here directly.
    copyRect(boardBitmap_, viewBitmap_, boardBitmap_.rect());
}

void BoardCanvas::paintTexture() {
    const int w = boardBitmap_.width();
    const int h = boardBitmap_.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(boardBitmap_.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The seed is carried on from pixel to pixel and from one drawing to the next, so a
            // redrawn board gets a different grain.
            textureSeed_ = textureSeed_ * 134775813u + 1u;
            const uint32_t v = textureSeed_ >> 28;  // the top four bits: 0..15
            // Each channel drops by 2 per step: 0 gives 240 and 15 gives 210. No channel can
            // borrow from its neighbour.
            row[x] = kOpaque | (0xF0F0F0u - v * 0x020202u);
        }
    }
    QPainter p(&boardBitmap_);
    outlineRect(p, 0, 0, w, h, Qt::black);
}

void BoardCanvas::clearStackWell(int stack) {
    const TRect r = wellRect(box_, rows(), stack);
    QPainter p(&boardBitmap_);
    fillHalfOpen(p, r.left, r.top, r.right, r.bottom, toQColor(colorTable[0]));
    markBoardDirty(r);
}

void BoardCanvas::clearSlot(int stack, int row) {
    const TRect r = blockRect(stack, row);
    markBoardDirty(r);
    QPainter p(&boardBitmap_);
    fillHalfOpen(p, r.left, r.top, r.right, r.bottom, toQColor(colorTable[0]));
}

void BoardCanvas::drawBlock(int stack, int row, int color, bool showNumbers) {
    const TRect slot = blockRect(stack, row);
    markBoardDirty(slot);
    // The face stays inside the slot, leaving a strip of background around it; hatchRect uses the
    // same insets.
    const TRect r{slot.left + 2, slot.top + 1, slot.right - 2, slot.bottom - 1};
    const QColor face = toQColor(colorTable[color]);
    QPainter p(&boardBitmap_);
    filledRect(p, r.left, r.top, r.right, r.bottom, Qt::black, face);
    // Row 0 is the home marker and carries its number whatever the setting.
    if (showNumbers || row == 0) {
        p.setFont(blockFont_);
        const QString text = QString::number(color);
        const QFontMetrics fm = p.fontMetrics();
        const int tw = fm.horizontalAdvance(text);
        const int th = fm.ascent() + fm.descent();
        const int x = r.left + (60 - tw) / 2;
        const int y = r.top + (30 - th) / 2;
        fillHalfOpen(p, x, y, x + tw, y + th, face);  // the text's opaque cell
        drawTextAt(p, x, y, text, Qt::black);
    }
}

void BoardCanvas::hatchRect(const TRect& rect) {
    const uint32_t pixel = kOpaque | colorToPixel(colorTable[0]);
    // The limits are inclusive and clamped, since the pixels are written without a painter. A
    // rectangle wholly outside gives an empty loop.
    const int y1 = std::max(rect.top + 1, 0);
    const int y2 = std::min(rect.bottom - 2, boardBitmap_.height() - 1);
    const int x1 = std::max(rect.left + 2, 0);
    const int x2 = std::min(rect.right - 3, boardBitmap_.width() - 1);
    for (int y = y1; y <= y2; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(boardBitmap_.scanLine(y));
        for (int x = x1; x <= x2; ++x)
            if ((x & 3) == (y & 3)) line[x] = pixel;
    }
    markBoardDirty(rect);
}

void BoardCanvas::hatchLifted(const TFlight& flight) {
    hatchRect(blockRect(flight.srcStack, flight.srcRow));
    if (flight.count == 2) hatchRect(blockRect(flight.srcStack, flight.srcRow + 1));
}

// Draws on the view layer only, so the board layer keeps what lies beneath. Marking the area on
// both layers shows the block now and lets the next flushBoard restore the background.
void BoardCanvas::drawFloating(const TFlight& flight) {
    const int x = flight.x;
    const int y = flight.y;
    QPainter p(&viewBitmap_);
    filledRect(p, x - 8, y - 4, x + 68, y + 29, Qt::black, toQColor(colorTable[flight.color1]));
    const TRect lower{x - 10, y - 5, x + 70, y + 30};
    markBoardDirty(lower);
    markViewDirty(lower);
    // The second block sits directly above: with y = 200 the areas are 195..230 and 160..195.
    if (flight.count == 2) {
        filledRect(p, x - 8, y - 39, x + 68, y - 6, Qt::black, toQColor(colorTable[flight.color2]));
        const TRect upper{x - 10, y - 40, x + 70, y - 5};
        markBoardDirty(upper);
        markViewDirty(upper);
    }
}

}  // namespace bt
