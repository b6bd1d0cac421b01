// A label that reports the mouse to its owner: enter, leave, moves and clicks.
#include "ui/controls/event_label.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/paint/device_pixels.h"

namespace bt {

EventLabel::EventLabel(QWidget* parent) : QLabel(parent) {}

void EventLabel::setPicture(const Picture& picture) {
    picture_ = picture;
    resize(picture.size());
    update();
}

// The picture is chosen as it is painted, so that it follows the window to a screen of another
// device pixel ratio.
void EventLabel::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(QPoint(0, 0), picture_.at(devicePixelRatioF()));
}

// A click is a left press and a release over the label, as with a button.
void EventLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void EventLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(logicalPixelAt(event->position()));
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

void EventLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit mouseMoved();
}

void EventLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void EventLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}

}  // namespace bt
