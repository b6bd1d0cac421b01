// The blue frame around the file icon under the mouse, drawn on the form's surface.
#include "ui/icon_highlight.h"

#include <QPainter>
#include <QWidget>

namespace bt {

namespace {

const QColor kBlue(0, 0, 255);

}  // namespace

void IconHighlight::hover(const QWidget& icon, int tag) {
    if (tag == hiliteTag_) return;
    clear();
    const QRect g = icon.geometry();
    hiliteRect_ = {g.left() - 2, g.top() - 2, g.left() + g.width() + 1, g.top() + g.height() + 1};
    hiliteTag_ = static_cast<uint8_t>(tag);
    repaintFrame();
}

void IconHighlight::clear() {
    if (hiliteTag_ != 0) repaintFrame();
    hiliteTag_ = 0;
}

// The frame's two-pixel edges reach one pixel beyond the outline's exclusive edges.
void IconHighlight::repaintFrame() {
    form_.update(hiliteRect_.left, hiliteRect_.top, hiliteRect_.width() + 1,
                 hiliteRect_.height() + 1);
}

// The frame is two pixels wide: each edge of the outline and the pixel to the right of or
// below it.
void IconHighlight::paint(QPainter& p) const {
    if (hiliteTag_ == 0) return;
    const TRect& r = hiliteRect_;
    const int w = r.width() + 1;
    const int h = r.height() + 1;
    p.fillRect(r.left, r.top, w, 2, kBlue);
    p.fillRect(r.left, r.bottom - 1, w, 2, kBlue);
    p.fillRect(r.left, r.top, 2, h, kBlue);
    p.fillRect(r.right - 1, r.top, 2, h, kBlue);
}

}  // namespace bt
