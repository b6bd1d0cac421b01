// A label that reports the mouse to its owner: enter, leave, moves and clicks.
#include "ui/event_label.h"

#include <QMouseEvent>

namespace bt {

EventLabel::EventLabel(QWidget* parent) : QLabel(parent) {}

// A click is a left press and a release over the label, as with a button.
void EventLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void EventLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && onClick) onClick(this);
}

void EventLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (onMouseMove) onMouseMove(this);
}

void EventLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (onMouseEnter) onMouseEnter(this);
}

void EventLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (onMouseLeave) onMouseLeave(this);
}

}  // namespace bt
