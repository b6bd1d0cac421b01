// The moves-limit selector: an up-down pair of arrow buttons and the number it shows.
#include "ui/controls/moves_limit_selector.h"

#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace bt {

MovesLimitSelector::MovesLimitSelector(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void MovesLimitSelector::setAssociate(QLabel* label) {
    associate_ = label;
    setPosition(position_);
}

void MovesLimitSelector::setRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    setPosition(position_);
}

void MovesLimitSelector::setPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    if (associate_) associate_->setText(QString::number(position_));
}

void MovesLimitSelector::step(int delta) {
    setPosition(position_ + delta);
    emit stepped(delta > 0);
}

// The upper half is the up arrow; an odd height gives the extra pixel to the lower one.
void MovesLimitSelector::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace bt
