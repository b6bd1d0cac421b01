// The board for assistive technology: its stacks, each told by its colours.
#include "ui/board/board_accessible.h"

#include <QStringList>

#include "ui/board/board_view.h"

namespace bt {

namespace {

// In the order of the colour table: colour k belongs to stack k.
constexpr const char* kColorNames[] = {"none", "red",     "orange",   "yellow", "green",
                                       "blue", "magenta", "sky blue", "brown",  "white"};

}  // namespace

// A number outside the table's 0 to 9 comes back as digits, so 10 gives "10".
QString colorName(int color) {
    return color >= 0 && color < static_cast<int>(std::size(kColorNames))
               ? QString::fromLatin1(kColorNames[color])
               : QString::number(color);
}

// Blocks are listed from row 1, the bottom, upwards. Stack 2 holding colours 1 and 3 with one
// lifted gives "stack 2 (orange): red, yellow; lifted: yellow": lifted blocks are named twice.
QString stackName(const Game& game, int stack, int lifted) {
    const Stack& st = game.stacks[stack];
    QStringList blocks;
    for (int row = 1; row <= st.height; ++row) blocks << colorName(st.blocks[row]);
    QString name = QStringLiteral("stack %1 (%2): %3")
                       .arg(stack)
                       .arg(colorName(st.home),
                            blocks.isEmpty() ? QStringLiteral("empty") : blocks.join(u", "));
    // The upper bound keeps the start passed to mid() from going negative.
    if (lifted > 0 && lifted <= blocks.size())
        name += QStringLiteral("; lifted: ") + blocks.mid(blocks.size() - lifted).join(u", ");
    return name;
}

BoardAccessible::BoardAccessible(BoardView* board) : ItemsAccessible(board, QAccessible::List) {}

BoardView* BoardAccessible::board() const {
    // The cast is unchecked; it relies on the constructor accepting only a BoardView.
    return static_cast<BoardView*>(control());
}

int BoardAccessible::itemCount() const {
    return board()->shownGame().colors();
}

QString BoardAccessible::itemName(int index) const {
    BoardView* b = board();
    const int stack = index + 1;
    // Item indices start at 0, stacks at 1. Only the stack the keys are on passes its lifted
    // count.
    return stackName(b->shownGame(), stack, b->keys().stack() == stack ? b->keys().count() : 0);
}

QAccessible::State BoardAccessible::itemState(int index) const {
    QAccessible::State s = ItemsAccessible::itemState(index);
    s.selectable = true;
    // If the keys' stack is 0, no item is selected, since index + 1 starts at 1.
    s.selected = board()->keys().stack() == index + 1;
    return s;
}

// The stack's well, from its top slot to its bottom one.
QRect BoardAccessible::itemRect(int index) const {
    const int stack = index + 1;
    const Game& g = board()->shownGame();
    // Uses the game's row count, not the stack's height, so an empty stack keeps its full area.
    return board()
        ->blockRect(stack, g.rows())
        .toQRect()
        .united(board()->blockRect(stack, 1).toQRect());
}

}  // namespace bt
