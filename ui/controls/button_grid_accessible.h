// The button grid for assistive technology: one radio button per button, pressed as a click.
#pragma once

#include "ui/controls/items_accessible.h"

namespace bt {

class ButtonGrid;

// The buttons of one grid form a group with one down button, as radio buttons do: the down
// button is checked and selected. A press through assistive technology is made after the call
// returns, so that whatever the press starts never holds the caller.
class ButtonGridAccessible : public ItemsAccessible {
  public:
    explicit ButtonGridAccessible(ButtonGrid* grid);

    int itemCount() const override;
    QString itemName(int index) const override;
    QAccessible::Role itemRole(int) const override { return QAccessible::RadioButton; }
    QAccessible::State itemState(int index) const override;
    QRect itemRect(int index) const override;
    QStringList itemActions(int index) const override;
    void doItemAction(int index, const QString& action) override;
    int focusedItem() const override;

  private:
    ButtonGrid* grid() const;
};

}  // namespace bt
