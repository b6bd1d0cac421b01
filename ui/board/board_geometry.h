// Where the board, its stacks and their slots lie in the board's paint box.
#pragma once

#include <QRect>
#include <optional>

namespace bt {

inline constexpr int kGameboxWidth = 680;
inline constexpr int kGameboxHeight = 400;

// A block's slot; a stack's slots lie kStackPitch apart, so that the wells of neighbouring
// stacks, kSlotInset wider than their slots, touch.
inline constexpr int kSlotWidth = 60;
inline constexpr int kSlotHeight = 30;
inline constexpr int kStackPitch = 70;
inline constexpr int kFrameWidth = 5;   // every shaded frame of the board
inline constexpr int kSlotInset = 10;   // board box edge to the first slot: two frames
inline constexpr int kBaseHeight = 40;  // the base below a well, around the home marker

// Right and bottom edges are exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const PixelRect&) const = default;
};

// The board of a level, centred in the paint box: kStackPitch x colors + kSlotInset wide,
// kSlotHeight x rows + 60 high (the inset above, the well's lower frame and the base).
struct BoardBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const BoardBox&) const = default;
};

BoardBox boardBoxFor(int level, int boxWidth = kGameboxWidth, int boxHeight = kGameboxHeight);

// The slot of a stack (1..colors) and row (1..rows from the bottom; 0 is the home marker in the
// base below the well).
PixelRect slotRect(const BoardBox& box, int rows, int stack, int row);
QPoint slotCentre(const PixelRect& slot);
// The inside of a stack's well: the slots of rows 1..rows.
PixelRect wellRect(const BoardBox& box, int rows, int stack);
// The shaded frames around a well and around the base below it.
PixelRect wellFrameRect(const BoardBox& box, int rows, int stack);
PixelRect baseFrameRect(const BoardBox& box, int rows, int stack);

struct Slot {
    int stack = 0;
    int row = 0;
    bool operator==(const Slot&) const = default;
};

// The slot of rows 1..rows under a point. Frames, home markers and the two outer pixel
// columns and the top pixel row of a slot never hit; empty slots hit like full ones.
std::optional<Slot> hitTest(const BoardBox& box, int rows, int x, int y);

}  // namespace bt
