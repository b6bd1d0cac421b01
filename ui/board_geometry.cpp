// Where the board, its stacks and their slots lie in the board's paint box.
#include "ui/board_geometry.h"

#include "core/level_table.h"

namespace bt {

BoardBox boardBoxFor(int level, int boxWidth, int boxHeight) {
    const TLevelInfo& info = levelTable[level];
    const int width = 70 * info.colors + 10;
    const int height = 30 * info.rows + 60;
    BoardBox b;
    // A board 360 wide in a box of 680 starts at 160.
    b.left = (boxWidth - width) / 2;
    b.top = (boxHeight - height) / 2;
    b.right = b.left + width;
    b.bottom = b.top + height;
    return b;
}

TRect blockRect(const BoardBox& box, int rows, int stack, int row) {
    TRect r;
    r.left = box.left + 10 + 70 * (stack - 1);
    r.right = r.left + 60;
    // Rows count upward while y grows downward. With 8 rows, row 1 starts 220 below the box's top
    // and row 0 at 260, the extra 10 separating it from the well.
    r.top = box.top + 10 + 30 * (rows - row) + (row == 0 ? 10 : 0);
    r.bottom = r.top + 30;
    return r;
}

std::optional<Slot> hitTest(const BoardBox& box, int rows, int x, int y) {
    if (x < box.left + 10 || x > box.right - 10 || y < box.top + 10 || y > box.bottom - 50)
        return std::nullopt;
    const int dx = x - box.left - 10;
    const int mx = dx % 70;
    if (mx < 2 || mx > 58) return std::nullopt;
    const int dy = y - box.top - 10;
    // This also rejects the lowest y let through above, where the division would otherwise yield
    // row 0.
    if (dy % 30 == 0) return std::nullopt;
    return Slot{dx / 70 + 1, rows - dy / 30};
}

}  // namespace bt
