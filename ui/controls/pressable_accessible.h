// A control that acts on a click, for assistive technology: a push button with a press action.
#pragma once

#include <QAccessibleWidget>
#include <functional>

namespace bt {

// True while a modal window other than `w`'s own is open: a press by assistive technology is
// then refused, as a click is.
bool blockedByModal(const QWidget* w);

// The press runs after the call that asked for it has returned: a press that opens a modal
// window or a dialog would otherwise hold the caller (a screen reader) until it closes.
class PressableAccessible : public QAccessibleWidget {
  public:
    PressableAccessible(QWidget* widget, std::function<void()> press);

    // The control's accessible name, else a button's caption.
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

  private:
    std::function<void()> press_;
};

}  // namespace bt
