// The moves panel for assistive technology: one list item per move of the list.
#pragma once

#include <QString>

#include "core/game_state.h"
#include "ui/controls/items_accessible.h"

namespace bt {

class MovesPanel;

// "move 2: 3 to 1, 2 blocks", with ", linked" when the move carries on the one before.
QString moveName(const Game& game, int number);

// Every move of the list, also those scrolled out of the panel; the move the marker points at
// (the next of a replay) is selected.
class MovesPanelAccessible : public ItemsAccessible {
  public:
    explicit MovesPanelAccessible(MovesPanel* panel);

    int itemCount() const override;
    QString itemName(int index) const override;
    QAccessible::Role itemRole(int) const override { return QAccessible::ListItem; }
    QAccessible::State itemState(int index) const override;
    QRect itemRect(int index) const override;

  private:
    MovesPanel* panel() const;
};

}  // namespace bt
