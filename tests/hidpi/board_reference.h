// The board of a game drawn at one pixel per logical pixel, to compare a larger scale with.
#pragma once

#include <QFontMetrics>
#include <QRegion>

#include "core/game_state.h"
#include "ui/board/board_canvas.h"
#include "ui/paint/cell_font.h"

// The board of a game as the board view draws it after a level's set-up or a redraw of the
// stacks, on a canvas that has drawn no board before.
inline void drawLikeTheBoard(bt::BoardCanvas& one, const bt::Game& g, bool numbers) {
    one.drawBoard(g.level);
    for (int s = 1; s <= g.colors(); ++s) {
        one.clearStackWell(s);
        for (int row = 1; row <= g.stacks[s].height; ++row)
            one.drawBlock(s, row, g.stacks[s].blocks[row], numbers);
    }
    one.markWholeBoardDirty();
    one.flushBoard();
}

// The cells where the numbers of the blocks stand, one pixel wider all round.
inline QRegion numberCells(const bt::BoardCanvas& c, const bt::Game& g, bool numbers) {
    const QFontMetrics fm(bt::cellHeightFont(16, false));
    QRegion cells;
    for (int s = 1; s <= g.colors(); ++s)
        for (int row = 0; row <= (numbers ? int(g.stacks[s].height) : 0); ++row) {
            const int color = row == 0 ? s : g.stacks[s].blocks[row];
            const QString text = QString::number(color);
            const bt::PixelRect slot = c.blockRect(s, row);
            const int tw = fm.horizontalAdvance(text);
            const int th = fm.ascent() + fm.descent();
            const int x = slot.left + 2 + (60 - tw) / 2;
            const int y = slot.top + 1 + (30 - th) / 2;
            cells += QRect(x - 1, y - 1, tw + 2, th + 2);
        }
    return cells;
}
