// A dotted frame around a painted control that has the keyboard focus, drawn over it.
#include "ui/controls/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

namespace bt {

// Watches focus events across the whole application and lays a frame over the child that took the
// focus by Tab or Shift+Tab. eventFilter picks the target, follow places and shows the ring, and
// paintEvent draws the dots. The filter returns false throughout, so the watched widgets still get
// their events.
FocusRing::FocusRing(QWidget* form) : QWidget(form) {
    setObjectName(QStringLiteral("focusring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing() {
    qApp->removeEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || !parentWidget()->isAncestorOf(w)) return false;
    if (type == QEvent::FocusOut) {
        if (w == target_) follow(nullptr);
        return false;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    // A button or a check box draws its own focus.
    const bool drawsOwn = qobject_cast<QAbstractButton*>(w) != nullptr;
    // Only direct children of the form qualify, because follow copies the target's geometry, which
    // is relative to the target's own parent. Other focus gains inside the form hide the ring.
    follow(byKeyboard && !drawsOwn && w->parentWidget() == parentWidget() ? w : nullptr);
    return false;
}

void FocusRing::follow(QWidget* target) {
    target_ = target;
    if (target == nullptr) {
        hide();
        return;
    }
    setGeometry(target->geometry());
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(Qt::black, 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace bt
