// A control whose text assistive technology can read, and hear change.
#pragma once

#include <QAccessibleWidget>
#include <functional>

namespace bt {

// The text comes from the control when asked; the control calls tellTextChanged after each
// change, also when the new text is the old one again (a second refusal is news too).
class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    TextAccessible(QWidget* widget, QAccessible::Role role, std::function<QString()> text);

    void* interface_cast(QAccessible::InterfaceType t) override;
    // The text as the value too: clients that read no text interface still get it.
    QString text(QAccessible::Text t) const override;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

  private:
    std::function<QString()> text_;
};

// Tells assistive technology that `widget`'s text went from `before` to what it is now.
void tellTextChanged(QWidget* widget, const QString& before, const QString& now);

}  // namespace bt
