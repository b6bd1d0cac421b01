// The button grid for assistive technology: one radio button per button, pressed as a click.
#include "ui/controls/button_grid_accessible.h"

#include "ui/controls/button_grid.h"
#include "ui/controls/pressable_accessible.h"

namespace bt {

// Answers queries about the grid's buttons from the live ButtonGrid and keeps no state of its own.
// An item index is the button number, counted row by row from 0, so hidden buttons keep their
// place and are only marked invisible. Presses are queued to the grid's pressButton.
ButtonGridAccessible::ButtonGridAccessible(ButtonGrid* grid)
    : ItemsAccessible(grid, QAccessible::Grouping) {}

ButtonGrid* ButtonGridAccessible::grid() const {
    return static_cast<ButtonGrid*>(control());
}

int ButtonGridAccessible::itemCount() const {
    return grid()->rows() * grid()->columns();
}

QString ButtonGridAccessible::itemName(int index) const {
    const QString name = grid()->buttonName(static_cast<std::uint8_t>(index));
    // An unnamed button goes by its one-based number: index 0 gives "1".
    return name.isEmpty() ? QString::number(index + 1) : name;
}

QAccessible::State ButtonGridAccessible::itemState(int index) const {
    QAccessible::State s = ItemsAccessible::itemState(index);
    const auto n = static_cast<std::uint8_t>(index);
    const bool down = grid()->buttonState(n) == ButtonState::down;
    s.checkable = true;
    // Checked and selected stay equal, as ButtonGrid::tellButton reports both as changed together.
    s.checked = down;
    s.selectable = true;
    s.selected = down;
    s.focusable = (grid()->focusPolicy() & Qt::TabFocus) != 0;
    s.focused = grid()->hasFocus() && grid()->focusButton() == n;
    s.hotTracked = grid()->hotButton() == n;
    s.invisible = s.invisible || grid()->buttonState(n) == ButtonState::hidden;
    return s;
}

QRect ButtonGridAccessible::itemRect(int index) const {
    return grid()->buttonRect(static_cast<std::uint8_t>(index));
}

QStringList ButtonGridAccessible::itemActions(int) const {
    return {QAccessibleActionInterface::pressAction()};
}

// The press is the grid's own, with its rules: a down button or a disabled grid ignores it.
void ButtonGridAccessible::doItemAction(int index, const QString&) {
    ButtonGrid* g = grid();
    const auto n = static_cast<std::uint8_t>(index);
    // With g as context, Qt drops the queued call if the grid is destroyed first. The modal check
    // runs at delivery, not at the request.
    QMetaObject::invokeMethod(
        g,
        [g, n] {
            if (!blockedByModal(g)) g->pressButton(n);
        },
        Qt::QueuedConnection);
}

int ButtonGridAccessible::focusedItem() const {
    // kNoButton (48) is not an item, so it becomes -1.
    return grid()->hasFocus() && grid()->focusButton() != kNoButton ? grid()->focusButton() : -1;
}

}  // namespace bt
