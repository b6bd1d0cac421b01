// The board's two off-screen layers, their pending rectangles and everything drawn on them.
#pragma once

#include <QFont>
#include <QImage>
#include <cstdint>

#include "ui/board/board_geometry.h"
#include "ui/board/flight.h"

namespace bt {

// Copies made by one flush stage, so that tests and benchmarks can see what moved.
struct CopyStats {
    int64_t copies = 0;
    int64_t area = 0;  // pixels copied, summed
    QRect last;        // the last rectangle copied

    void add(const QRect& r) {
        ++copies;
        area += static_cast<int64_t>(r.width()) * r.height();
        last = r;
    }
};

// boardBitmap holds the board without floating blocks; viewBitmap is a copy of it with the
// floating blocks on top, and is what the screen shows. Drawing marks what it changed; the
// flushes copy the pending rectangle, clipped to the layers, one stage further.
//
// Everything is placed in logical pixels. The layers hold `scale` x `scale` device pixels per
// logical pixel: flat areas, frames, hatching and the texture are the one-pixel design
// enlarged exactly, and only the text gains detail.
class BoardCanvas {
  public:
    explicit BoardCanvas(int width = kGameboxWidth, int height = kGameboxHeight, int scale = 1);

    int scale() const { return scale_; }
    // The layers at another scale, with the board of the last level drawn again (the same
    // texture) and the copies up to date; the stacks are the caller's to draw.
    void rescale(int scale);

    // In device pixels: scale x the logical size, the device pixel ratio set to the scale.
    const QImage& boardBitmap() const { return boardBitmap_; }
    const QImage& viewBitmap() const { return viewBitmap_; }
    // The board layer at one device pixel per logical pixel, as the printed report takes it:
    // the board layer itself at scale 1, else a copy drawn alongside it.
    const QImage& boardPicture() const { return scale_ == 1 ? boardBitmap_ : boardPicture_; }

    // The level whose board was drawn last; geometry follows it, not the live game.
    int level() const { return level_; }
    int rows() const;
    const BoardBox& box() const { return box_; }
    PixelRect blockRect(int stack, int row) const;

    void markBoardDirty(const PixelRect& r);
    void markViewDirty(const PixelRect& r);
    void flushBoard();
    // Ends the view stage's pending rectangle and returns it clipped to the layers, or an
    // empty rectangle when nothing is pending or nothing of it lies on the layers.
    QRect takeViewDirty();
    // Replaces the pending board rectangle with the whole layer.
    void markWholeBoardDirty();

    bool boardDirtySet() const { return boardDirtySet_; }
    const PixelRect& boardDirty() const { return boardDirty_; }
    bool viewDirtySet() const { return viewDirtySet_; }
    const PixelRect& viewDirty() const { return viewDirty_; }
    const CopyStats& boardCopies() const { return boardCopies_; }

    // Texture, frames and home markers of a level; copies the whole board layer to the view.
    void drawBoard(int level);
    void paintTexture();
    void clearStackWell(int stack);
    void clearSlot(int stack, int row);
    // Home markers (row 0) always carry their number, blocks in the wells only with showNumbers.
    void drawBlock(int stack, int row, int color, bool showNumbers);
    void hatchRect(const PixelRect& rect);
    void hatchLifted(const Flight& flight);
    // Draws on the view layer only and marks the area for both stages.
    void drawFloating(const Flight& flight);

  private:
    // Runs a drawing on the board layer and, above scale 1, on the one-pixel copy.
    template <typename Draw>
    void onBoardLayers(Draw draw) {
        draw(boardBitmap_);
        if (scale_ > 1) draw(boardPicture_);
    }

    int scale_;
    QImage boardBitmap_;
    QImage viewBitmap_;
    QImage boardPicture_;
    QFont blockFont_;
    int level_ = 1;
    bool boardDrawn_ = false;
    BoardBox box_;
    uint32_t textureSeed_ = 0;  // never from the clock: the first board is the same every run
    uint32_t boardSeed_ = 0;    // the seed the texture on show started from

    PixelRect boardDirty_;
    bool boardDirtySet_ = false;
    PixelRect viewDirty_;
    bool viewDirtySet_ = false;
    CopyStats boardCopies_;
};

}  // namespace bt
