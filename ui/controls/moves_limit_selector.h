// The moves-limit selector: an up-down pair of arrow buttons and the number it shows.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace bt {

// Two arrow buttons stacked in one narrow control. Its position stays within minimum..maximum and
// is shown by the associated label.
class MovesLimitSelector : public QWidget {
    Q_OBJECT

  public:
    explicit MovesLimitSelector(QWidget* parent = nullptr);

    void setAssociate(QLabel* label);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int position() const { return position_; }
    void setRange(int min, int max);
    void setPosition(int position);  // clamped to the range

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    // After an arrow has moved the position (or tried to, at an end of the range).
    void stepped(bool up);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void step(int delta);

    QToolButton* up_;
    QToolButton* down_;
    QLabel* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

}  // namespace bt
