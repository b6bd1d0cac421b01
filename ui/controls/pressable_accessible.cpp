// A control that acts on a click, for assistive technology: a push button with a press action.
#include "ui/controls/pressable_accessible.h"

#include <QAbstractButton>
#include <QApplication>

namespace bt {

// Presents a widget to assistive technology as a push button. doAction queues the press for the
// widget's event loop and leaves other actions to the base class, while blockedByModal compares
// the active modal window with the widget's own.
bool blockedByModal(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != w->window();
}

PressableAccessible::PressableAccessible(QWidget* widget, std::function<void()> press)
    : QAccessibleWidget(widget, QAccessible::PushButton), press_(std::move(press)) {}

QString PressableAccessible::text(QAccessible::Text t) const {
    QString s = QAccessibleWidget::text(t);
    // The ampersand marks a shortcut letter, so "&Start" is read as "Start".
    if (t == QAccessible::Name && s.isEmpty())
        if (auto* button = qobject_cast<QAbstractButton*>(widget()))
            s = button->text().remove(QLatin1Char('&'));
    return s;
}

QStringList PressableAccessible::actionNames() const {
    return {pressAction(), setFocusAction()};
}

void PressableAccessible::doAction(const QString& action) {
    if (action == pressAction()) {
        // Enabled is tested at the request; a widget destroyed before the queued call runs drops
        // it.
        if (widget()->isEnabled())
            QMetaObject::invokeMethod(widget(), press_, Qt::QueuedConnection);
        return;
    }
    QAccessibleWidget::doAction(action);
}

}  // namespace bt
