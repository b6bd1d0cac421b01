// A label that reports the mouse to its owner: enter, leave, moves and clicks.
#pragma once

#include <QLabel>
#include <functional>

namespace bt {

// A picture or text on the form that acts on the mouse through the owner's handlers. `Tag`
// tells several labels apart that share one handler.
class EventLabel : public QLabel {
    Q_OBJECT

  public:
    explicit EventLabel(QWidget* parent = nullptr);

    int Tag = 0;
    std::function<void(EventLabel* sender)> onClick;
    std::function<void(EventLabel* sender)> onMouseMove;  // needs mouse tracking
    std::function<void(EventLabel* sender)> onMouseEnter;
    std::function<void(EventLabel* sender)> onMouseLeave;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace bt
