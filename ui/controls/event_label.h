// A label that reports the mouse by signals: enter, leave, moves and clicks.
#pragma once

#include <QLabel>

#include "ui/paint/picture.h"

namespace bt {

// A picture or text on the form that reports the mouse. `tag` tells several labels apart that
// share one handler.
class EventLabel : public QLabel {
    Q_OBJECT

  public:
    explicit EventLabel(QWidget* parent = nullptr);

    // Shows a picture, at the resolution of the screen the label is on, in a label of the
    // picture's logical size.
    void setPicture(const Picture& picture);
    const Picture& picture() const { return picture_; }

    int tag = 0;

  public slots:
    // A click by other means than the mouse: a key or assistive technology.
    void activate() { emit clicked(); }

  signals:
    void clicked();
    void mouseMoved();  // needs mouse tracking
    void entered();
    void left();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool pressed_ = false;
    Picture picture_;
};

}  // namespace bt
