// The blue frame around the file icon under the mouse, drawn on the form's surface.
#pragma once

#include <cstdint>

#include "ui/board/board_geometry.h"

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

    uint8_t highlightedTag() const { return highlightedTag_; }  // the icon's Tag; 0 without a frame
    // The outline in form coordinates, right and bottom exclusive.
    PixelRect highlightRect() const { return highlightRect_; }

  private:
    void repaintFrame();

    QWidget& form_;
    uint8_t highlightedTag_ = 0;
    PixelRect highlightRect_;
};

}  // namespace bt
