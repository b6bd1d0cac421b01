// A painted control's parts (buttons, stacks, rows) as children for assistive technology.
#include "ui/controls/items_accessible.h"

#include <QWidget>

namespace bt {

// One part: every answer comes from the control's interface, so it is never out of date.
class ItemsAccessible::Item : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    Item(const ItemsAccessible* owner, int index) : owner_(owner), index_(index) {}

    // An item can outlast its part: when the count drops to 3, the item with index 3 turns
    // invalid, and it is valid again if the count grows back.
    bool isValid() const override { return owner_->isValid() && index_ < owner_->itemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return const_cast<ItemsAccessible*>(owner_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? owner_->itemName(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // itemRect is in the control's coordinates, but clients expect screen coordinates, so the
        // corner is mapped and the size kept.
        const QRect r = owner_->itemRect(index_);
        return QRect(owner_->control()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return owner_->itemRole(index_); }
    QAccessible::State state() const override {
        // A client may still hold an item whose part is gone; the invalid flag tells it so, and
        // itemState is not asked about an index past the end.
        if (!isValid()) {
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        return owner_->itemState(index_);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() ? owner_->itemActions(index_) : QStringList();
    }
    void doAction(const QString& name) override {
        // The name must be among the part's present actions, so a request for one it no longer
        // offers does nothing.
        if (isValid() && owner_->itemActions(index_).contains(name))
            const_cast<ItemsAccessible*>(owner_)->doItemAction(index_, name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }
    const ItemsAccessible* owner() const { return owner_; }

  private:
    const ItemsAccessible* owner_;
    int index_;
};

ItemsAccessible::ItemsAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

ItemsAccessible::~ItemsAccessible() {
    // The items hold a bare pointer to this interface, so they must go with it. An id of 0 marks a
    // slot whose part was never asked for.
    for (const QAccessible::Id id : items_)
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

int ItemsAccessible::childCount() const {
    return itemCount();
}

QAccessibleInterface* ItemsAccessible::child(int index) const {
    if (index < 0 || index >= itemCount()) return nullptr;
    // Grows only as far as the index asked for. If part 4 is asked for first, there are five
    // slots, and slots 0 to 3 stay 0 until their turn.
    if (static_cast<size_t>(index) >= items_.size()) items_.resize(static_cast<size_t>(index) + 1);
    QAccessible::Id& id = items_[static_cast<size_t>(index)];
    // Qt's registry manages the item from here on; keeping the id makes later calls return the
    // same interface for the same part.
    if (id == 0) id = QAccessible::registerAccessibleInterface(new Item(this, index));
    return QAccessible::accessibleInterface(id);
}

int ItemsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The cast rules out null and other kinds of interface. The owner test rules out another
    // control's item, whose index means nothing here.
    const auto* item = dynamic_cast<const Item*>(child);
    return item != nullptr && item->owner() == this && item->isValid() ? item->index() : -1;
}

QAccessibleInterface* ItemsAccessible::childAt(int x, int y) const {
    const QPoint p = control()->mapFromGlobal(QPoint(x, y));
    // Where parts overlap, the one with the lowest index is returned.
    for (int i = 0; i < itemCount(); ++i)
        if (itemRect(i).contains(p)) return child(i);
    return nullptr;
}

QAccessibleInterface* ItemsAccessible::focusChild() const {
    const int i = focusedItem();
    return i >= 0 ? child(i) : nullptr;
}

QAccessible::State ItemsAccessible::itemState(int) const {
    QAccessible::State s;
    // By default each part is as enabled and visible as the control; a subclass overrides this
    // where its parts differ.
    s.disabled = !control()->isEnabled();
    s.invisible = !control()->isVisible();
    return s;
}

}  // namespace bt
