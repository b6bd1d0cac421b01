// The board's two off-screen layers, their pending rectangles and everything drawn on them.
#include "ui/board/board_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "core/level_table.h"
#include "ui/board/board_colors.h"
#include "ui/paint/cell_font.h"
#include "ui/paint/device_pixels.h"
#include "ui/paint/pixel_draw.h"
#include "ui/paint/shaded_frame.h"

namespace bt {

namespace {

// Qt keeps the unused high byte of an RGB32 pixel at 0xff.
constexpr uint32_t kOpaque = 0xFF000000u;

// Grows a pending rectangle to the smallest one holding both. While the flag is off, dirty still
// carries the corners of an earlier flush, so the first rectangle must replace it rather than be
// joined to it.
void widen(PixelRect& dirty, bool& set, const PixelRect& r) {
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

}  // namespace

// The layers are built from scale_, already raised to at least 1, which works because scale_ is
// declared before them. The box starts as level 1's, matching level_, so geometry can be asked for
// before any board is drawn.
BoardCanvas::BoardCanvas(int width, int height, int scale)
    : scale_(std::max(1, scale)),
      boardBitmap_(backingImage(QSize(width, height), scale_)),
      viewBitmap_(backingImage(QSize(width, height), scale_)),
      blockFont_(cellHeightFont(16, false)),
      box_(boardBoxFor(1, width, height)) {
    boardBitmap_.fill(Qt::black);
    viewBitmap_.fill(Qt::black);
    if (scale_ > 1) {
        boardPicture_ = QImage(width, height, QImage::Format_RGB32);
        boardPicture_.fill(Qt::black);
    }
}

void BoardCanvas::rescale(int scale) {
    // The logical size exists only in the old layer, so it is read before that layer is replaced.
    const QSize size = logicalSize(boardBitmap_);
    scale_ = std::max(1, scale);
    boardBitmap_ = backingImage(size, scale_);
    viewBitmap_ = backingImage(size, scale_);
    boardBitmap_.fill(Qt::black);
    viewBitmap_.fill(Qt::black);
    boardPicture_ = QImage();
    if (scale_ > 1) {
        boardPicture_ = QImage(size, QImage::Format_RGB32);
        boardPicture_.fill(Qt::black);
    }
    // Rectangles pending for the old layers mean nothing on the new ones. They are dropped before
    // drawBoard(), whose own marks must survive.
    boardDirtySet_ = false;
    viewDirtySet_ = false;
    if (!boardDrawn_) return;
    // The same texture again, and the sequence left where it was for the next level.
    const uint32_t next = textureSeed_;
    textureSeed_ = boardSeed_;
    drawBoard(level_);
    textureSeed_ = next;
}

int BoardCanvas::rows() const {
    return levelTable[level_].rows;
}

PixelRect BoardCanvas::blockRect(int stack, int row) const {
    return slotRect(box_, rows(), stack, row);
}

void BoardCanvas::markBoardDirty(const PixelRect& r) {
    widen(boardDirty_, boardDirtySet_, r);
}

void BoardCanvas::markViewDirty(const PixelRect& r) {
    widen(viewDirty_, viewDirtySet_, r);
}

void BoardCanvas::flushBoard() {
    if (!boardDirtySet_) return;
    const QRect r =
        boardDirty_.toQRect().intersected(QRect(QPoint(0, 0), logicalSize(boardBitmap_)));
    if (!r.isEmpty()) {
        copyLogicalRect(boardBitmap_, viewBitmap_, r);
        boardCopies_.add(r);
    }
    // The flag falls but boardDirty_ keeps its corners, which the next line hands on unclipped;
    // takeViewDirty() does the clipping for the view stage. A rectangle wholly off the layers is
    // thus passed on without being copied or counted.
    boardDirtySet_ = false;
    markViewDirty(boardDirty_);
}

QRect BoardCanvas::takeViewDirty() {
    if (!viewDirtySet_) return {};
    viewDirtySet_ = false;
    return viewDirty_.toQRect().intersected(QRect(QPoint(0, 0), logicalSize(viewBitmap_)));
}

void BoardCanvas::markWholeBoardDirty() {
    const QSize size = logicalSize(boardBitmap_);
    // Nothing pending needs joining here, since flushBoard() clips to the layer anyway and the
    // whole layer covers whatever would be left.
    boardDirty_ = {0, 0, size.width(), size.height()};
    boardDirtySet_ = true;
}

void BoardCanvas::drawBoard(int level) {
    level_ = level;
    boardDrawn_ = true;
    const int n = levelTable[level].colors;
    const int r = levelTable[level].rows;
    const QSize size = logicalSize(boardBitmap_);
    // The box must be set before the frames and markers, because their rectangles are worked out
    // from it, and level_ before drawBlock(), which asks rows() for the level's row count. The
    // texture comes first because it overwrites the entire layer.
    box_ = boardBoxFor(level, size.width(), size.height());
    paintTexture();
    onBoardLayers([&](QImage& layer) {
        QPainter p(&layer);
        drawRaisedFrame(p, box_.left, box_.top, box_.right, box_.bottom);
        for (int s = 1; s <= n; ++s) {
            const PixelRect f = wellFrameRect(box_, r, s);
            drawSunkenFrame(p, f.left, f.top, f.right, f.bottom);
        }
        for (int s = 1; s <= n; ++s) {
            const PixelRect f = baseFrameRect(box_, r, s);
            drawSunkenFrame(p, f.left, f.top, f.right, f.bottom);
        }
    });
    for (int s = 1; s <= n; ++s) drawBlock(s, 0, s, false);
    // This copy goes past the pending rectangles: it is not counted in boardCopies_, and the marks
    // drawBlock() made for the markers stay set for the next flushBoard().
    copyLogicalRect(boardBitmap_, viewBitmap_, QRect(QPoint(0, 0), size));
}

// One value of the sequence per logical pixel, row by row: at a larger scale each becomes a
// block of device pixels, so the texture is the same at every scale.
void BoardCanvas::paintTexture() {
    boardSeed_ = textureSeed_;
    const QSize size = logicalSize(boardBitmap_);
    const int w = size.width();
    const int h = size.height();
    const int n = scale_;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(boardBitmap_.scanLine(y * n));
        for (int x = 0; x < w; ++x) {
            // The unsigned product wraps at 32 bits, which the sequence relies on. Every pixel
            // takes exactly one step, so skipping or repeating one would shift the rest of the
            // texture.
            textureSeed_ = textureSeed_ * 134775813u + 1u;
            const uint32_t v = textureSeed_ >> 28;  // the top four bits: 0..15
            // Each channel drops by 2v without borrowing from its neighbour: v = 0 gives 0xF0F0F0
            // and v = 15 gives 0xF0 - 0x1E, so 0xD2D2D2.
            const uint32_t pixel = kOpaque | (0xF0F0F0u - v * 0x020202u);
            std::fill(row + x * n, row + (x + 1) * n, pixel);
            if (n > 1) reinterpret_cast<uint32_t*>(boardPicture_.scanLine(y))[x] = pixel;
        }
        // Only the first device row of a logical row is computed; the other n - 1 are copies of
        // it. At scale 3, row y = 2 fills device row 6 and is copied to 7 and 8.
        for (int dy = 1; dy < n; ++dy)
            std::memcpy(boardBitmap_.scanLine(y * n + dy), row,
                        static_cast<size_t>(w) * n * sizeof(uint32_t));
    }
    onBoardLayers([&](QImage& layer) {
        QPainter p(&layer);
        outlineRect(p, 0, 0, w, h, Qt::black);
    });
}

void BoardCanvas::clearStackWell(int stack) {
    const PixelRect r = wellRect(box_, rows(), stack);
    onBoardLayers([&](QImage& layer) {
        QPainter p(&layer);
        fillHalfOpen(p, r.left, r.top, r.right, r.bottom, toQColor(colorTable[0]));
    });
    markBoardDirty(r);
}

void BoardCanvas::clearSlot(int stack, int row) {
    const PixelRect r = blockRect(stack, row);
    // The whole slot is marked and filled, not just the smaller block inside it, so nothing of a
    // block's outline is left behind.
    markBoardDirty(r);
    onBoardLayers([&](QImage& layer) {
        QPainter p(&layer);
        fillHalfOpen(p, r.left, r.top, r.right, r.bottom, toQColor(colorTable[0]));
    });
}

// The number is placed by the font's metrics at one pixel per logical pixel, so that it stands
// where it stands at scale 1; a larger scale only draws its glyphs finer.
void BoardCanvas::drawBlock(int stack, int row, int color, bool showNumbers) {
    const PixelRect slot = blockRect(stack, row);
    markBoardDirty(slot);
    const PixelRect r{slot.left + 2, slot.top + 1, slot.right - 2, slot.bottom - 1};
    const QColor face = toQColor(colorTable[color]);
    const bool numbered = showNumbers || row == 0;
    const QString text = QString::number(color);
    const QFontMetrics fm(blockFont_);
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.ascent() + fm.descent();
    // The text is centred in a field 60 wide and 30 high from the block's corner: a number 10 wide
    // starts 25 pixels in, one 16 high starts 7 down.
    const int x = r.left + (60 - tw) / 2;
    const int y = r.top + (30 - th) / 2;
    onBoardLayers([&](QImage& layer) {
        QPainter p(&layer);
        filledRect(p, r.left, r.top, r.right, r.bottom, Qt::black, face);
        if (!numbered) return;
        p.setFont(blockFont_);
        fillHalfOpen(p, x, y, x + tw, y + th, face);  // the text's opaque cell
        drawTextAt(p, x, y, text, Qt::black);
    });
}

void BoardCanvas::hatchRect(const PixelRect& rect) {
    const uint32_t pixel = kOpaque | colorToPixel(colorTable[0]);
    const QSize size = logicalSize(boardBitmap_);
    // These are inclusive bounds with the insets of drawBlock(), so the hatching stays on the
    // block: a right edge of 80 ends at column 77. They are clamped because pixels are set one by
    // one; a rectangle off the layer leaves the loops empty.
    const int y1 = std::max(rect.top + 1, 0);
    const int y2 = std::min(rect.bottom - 2, size.height() - 1);
    const int x1 = std::max(rect.left + 2, 0);
    const int x2 = std::min(rect.right - 3, size.width() - 1);
    onBoardLayers([&](QImage& layer) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if ((x & 3) == (y & 3)) setLogicalPixel(layer, x, y, pixel);
    });
    markBoardDirty(rect);
}

void BoardCanvas::hatchLifted(const Flight& flight) {
    hatchRect(blockRect(flight.srcStack, flight.srcRow));
    // srcRow is the lower of two lifted blocks, so the second lies one row above it.
    if (flight.count == 2) hatchRect(blockRect(flight.srcStack, flight.srcRow + 1));
}

void BoardCanvas::drawFloating(const Flight& flight) {
    const int x = flight.x;
    const int y = flight.y;
    QPainter p(&viewBitmap_);
    filledRect(p, x - 8, y - 4, x + 68, y + 29, Qt::black, toQColor(colorTable[flight.color1]));
    const PixelRect lower{x - 10, y - 5, x + 70, y + 30};
    // The board layer has not changed here. The mark makes the next flushBoard() copy clean board
    // over these blocks, which wipes them from the view before they are drawn at their next place;
    // without it they would leave a trail.
    markBoardDirty(lower);
    markViewDirty(lower);
    if (flight.count == 2) {
        // The second block is the first one's rectangle moved up by 35 pixels, and so is its mark.
        filledRect(p, x - 8, y - 39, x + 68, y - 6, Qt::black, toQColor(colorTable[flight.color2]));
        const PixelRect upper{x - 10, y - 40, x + 70, y - 5};
        markBoardDirty(upper);
        markViewDirty(upper);
    }
}

}  // namespace bt
