// A dotted frame around a painted control that has the keyboard focus, drawn over it.
#pragma once

#include <QPointer>
#include <QWidget>

namespace bt {

// Standard controls draw their own focus; the painted ones (the board, the moves panel, the
// button grids, the pictures and the link) get this frame instead, only while the focus came
// by the keyboard: a click or the start leaves the window as it looks without it.
class FocusRing : public QWidget {
    Q_OBJECT

  public:
    explicit FocusRing(QWidget* form);
    ~FocusRing() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow(QWidget* target);

    QPointer<QWidget> target_;
};

}  // namespace bt
