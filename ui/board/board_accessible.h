// The board for assistive technology: its stacks, each told by its colours.
#pragma once

#include <QString>

#include "core/game_state.h"
#include "ui/controls/items_accessible.h"

namespace bt {

class BoardView;

// A colour of the board in plain words: "red" for colour 1; colour 0 is "none".
QString colorName(int color);
// "stack 3 (green): red, blue, green; lifted: blue": the stack's number, its own colour, its
// blocks bottom first and, when the keys hold some of them, the `lifted` top ones again.
QString stackName(const Game& game, int stack, int lifted);

// One list item per stack of the level; the stack the keys hold blocks of is selected.
class BoardAccessible : public ItemsAccessible {
  public:
    explicit BoardAccessible(BoardView* board);

    int itemCount() const override;
    QString itemName(int index) const override;
    QAccessible::Role itemRole(int) const override { return QAccessible::ListItem; }
    QAccessible::State itemState(int index) const override;
    QRect itemRect(int index) const override;

  private:
    BoardView* board() const;
};

}  // namespace bt
