// Where the board, its stacks and their slots lie in the board's paint box.
#include "ui/board/board_geometry.h"

#include "core/level_table.h"

namespace bt {

BoardBox boardBoxFor(int level, int boxWidth, int boxHeight) {
    const LevelInfo& info = levelTable[level];
    const int width = kStackPitch * info.colors + kSlotInset;
    const int height = kSlotHeight * info.rows + 2 * kSlotInset + kBaseHeight;
    BoardBox b;
    b.left = (boxWidth - width) / 2;
    b.top = (boxHeight - height) / 2;
    b.right = b.left + width;
    b.bottom = b.top + height;
    return b;
}

namespace {

int slotLeft(const BoardBox& box, int stack) {
    return box.left + kSlotInset + kStackPitch * (stack - 1);
}

}  // namespace

// The home marker's slot lies below the well's lower frame and the base's upper one.
PixelRect slotRect(const BoardBox& box, int rows, int stack, int row) {
    PixelRect r;
    r.left = slotLeft(box, stack);
    r.right = r.left + kSlotWidth;
    r.top = box.top + kSlotInset + kSlotHeight * (rows - row) + (row == 0 ? kSlotInset : 0);
    r.bottom = r.top + kSlotHeight;
    return r;
}

QPoint slotCentre(const PixelRect& slot) {
    return {slot.left + kSlotWidth / 2, slot.top + kSlotHeight / 2};
}

PixelRect wellRect(const BoardBox& box, int rows, int stack) {
    const int left = slotLeft(box, stack);
    return {left, box.top + kSlotInset, left + kSlotWidth,
            box.top + kSlotInset + kSlotHeight * rows};
}

PixelRect wellFrameRect(const BoardBox& box, int rows, int stack) {
    const PixelRect inside = wellRect(box, rows, stack);
    return {inside.left - kFrameWidth, inside.top - kFrameWidth, inside.right + kFrameWidth,
            inside.bottom + kFrameWidth};
}

PixelRect baseFrameRect(const BoardBox& box, int rows, int stack) {
    const PixelRect well = wellFrameRect(box, rows, stack);
    return {well.left, well.bottom, well.right, well.bottom + kBaseHeight};
}

// The two outer pixel columns and the top pixel row of a slot, and the frames, do not hit.
std::optional<Slot> hitTest(const BoardBox& box, int rows, int x, int y) {
    if (x < box.left + kSlotInset || x > box.right - kSlotInset || y < box.top + kSlotInset ||
        y > box.bottom - kSlotInset - kBaseHeight)
        return std::nullopt;
    const int dx = x - box.left - kSlotInset;
    const int mx = dx % kStackPitch;
    if (mx < 2 || mx > kSlotWidth - 2) return std::nullopt;
    const int dy = y - box.top - kSlotInset;
    if (dy % kSlotHeight == 0) return std::nullopt;
    return Slot{dx / kStackPitch + 1, rows - dy / kSlotHeight};
}

}  // namespace bt
