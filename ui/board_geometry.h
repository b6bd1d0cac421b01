// Where the board, its stacks and their slots lie in the board's paint box.
#pragma once

#include <QRect>
#include <optional>

namespace bt {

inline constexpr int kGameboxWidth = 680;
inline constexpr int kGameboxHeight = 400;

// Right and bottom edges are exclusive.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const TRect&) const = default;
};

// The board of a level, centred in the paint box: 70 x colors + 10 wide, 30 x rows + 60 high.
struct BoardBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const BoardBox&) const = default;
};

BoardBox boardBoxFor(int level, int boxWidth = kGameboxWidth, int boxHeight = kGameboxHeight);

// The 60 x 30 slot of a stack (1..colors) and row (1..rows from the bottom; 0 is the home
// marker in the base below the well).
TRect blockRect(const BoardBox& box, int rows, int stack, int row);

struct Slot {
    int stack = 0;
    int row = 0;
    bool operator==(const Slot&) const = default;
};

// The slot of rows 1..rows under a point. Frames, home markers and the two outer pixel
// columns and the top pixel row of a slot never hit; empty slots hit like full ones.
std::optional<Slot> hitTest(const BoardBox& box, int rows, int x, int y);

}  // namespace bt
