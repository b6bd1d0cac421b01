// A control whose text assistive technology can read, and hear change.
#include "ui/controls/text_accessible.h"

#include <QWidget>

namespace bt {

// Gives clients read access to a widget's text, calling text_ afresh for each question so that no
// copy can go stale. The widget announces a change itself through tellTextChanged.
TextAccessible::TextAccessible(QWidget* widget, QAccessible::Role role,
                               std::function<QString()> text)
    : QAccessibleWidget(widget, role), text_(std::move(text)) {}

void* TextAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString TextAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return text_();
    return QAccessibleWidget::text(t);
}

QString TextAccessible::text(int start, int end) const {
    const QString all = text_();
    // A negative end means up to the last character. The end is settled first because start is
    // clamped to it: with 5 characters, (3, 99) gives the last two and (4, 2) gives nothing.
    if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
    start = std::clamp(start, 0, end);
    return all.mid(start, end - start);
}

int TextAccessible::characterCount() const {
    return static_cast<int>(text_().size());
}

// One run without attributes over the whole text.
QString TextAccessible::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

void tellTextChanged(QWidget* widget, const QString& before, const QString& now) {
    QAccessibleTextUpdateEvent event(widget, 0, before, now);
    QAccessible::updateAccessibility(&event);
}

}  // namespace bt
