// The blue frame around the file icon under the mouse, drawn on the form's surface.
#pragma once

#include <cstdint>

#include "ui/board_geometry.h"

class QPainter;
class QWidget;

namespace bt {

class IconHighlight {
  public:
    explicit IconHighlight(QWidget& form) : form_(form) {}

    // The mouse over a file icon: the frame moves to it, unless it is there already.
    void hover(const QWidget& icon, int tag);
    // The mouse over the bare form: the frame goes.
    void clear();
    // Draws the frame, if one is shown; from the form's paint event.
    void paint(QPainter& p) const;

    uint8_t hiliteTag() const { return hiliteTag_; }  // the icon's Tag; 0 without a frame
    // The outline in form coordinates, right and bottom exclusive.
    TRect hiliteRect() const { return hiliteRect_; }

  private:
    void repaintFrame();

    QWidget& form_;
    uint8_t hiliteTag_ = 0;
    TRect hiliteRect_;
};

}  // namespace bt
