// A painted control's parts (buttons, stacks, rows) as children for assistive technology.
#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace bt {

// The control draws its parts itself, so they have no widgets of their own: each part becomes a
// child interface that asks the control for its name, role, state, place and actions. Children
// are made when first asked for and live as long as this interface.
class ItemsAccessible : public QAccessibleWidget {
  public:
    ItemsAccessible(QWidget* widget, QAccessible::Role role);
    ~ItemsAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The parts, numbered from 0.
    virtual int itemCount() const = 0;
    virtual QString itemName(int index) const = 0;
    virtual QAccessible::Role itemRole(int index) const = 0;
    virtual QAccessible::State itemState(int index) const;
    // In the control's coordinates.
    virtual QRect itemRect(int index) const = 0;
    virtual QStringList itemActions(int) const { return {}; }
    virtual void doItemAction(int, const QString&) {}
    // The part the keyboard is on while the control has the focus; -1 for none.
    virtual int focusedItem() const { return -1; }

    QWidget* control() const { return widget(); }

  private:
    class Item;
    mutable std::vector<QAccessible::Id> items_;
};

}  // namespace bt
