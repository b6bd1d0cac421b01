// The blue frame around the file icon under the mouse, drawn on the form's surface.
#include "ui/window/icon_highlight.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "ui/paint/device_pixels.h"

namespace bt {

namespace {

const QColor kBlue(0, 0, 255);

}  // namespace

void IconHighlight::hover(const QWidget& icon, int tag) {
    if (tag == highlightedTag_) return;
    clear();
    const QRect g = icon.geometry();
    highlightRect_ = {g.left() - 2, g.top() - 2, g.left() + g.width() + 1,
                      g.top() + g.height() + 1};
    highlightedTag_ = static_cast<uint8_t>(tag);
    repaintFrame();
}

void IconHighlight::clear() {
    if (highlightedTag_ != 0) repaintFrame();
    highlightedTag_ = 0;
}

// The frame's two-pixel edges reach one pixel beyond the outline's exclusive edges.
void IconHighlight::repaintFrame() {
    form_.update(repaintRect(QRect(highlightRect_.left, highlightRect_.top,
                                   highlightRect_.width() + 1, highlightRect_.height() + 1),
                             form_.devicePixelRatioF()));
}

// The frame is two pixels wide: each edge of the outline and the pixel to the right of or
// below it. Filled by coverage, the edges stay whole device pixels at a whole device pixel
// ratio and carry equal ink at any other.
void IconHighlight::paint(QPainter& p) const {
    if (highlightedTag_ == 0) return;
    p.setRenderHint(QPainter::Antialiasing);
    const PixelRect& r = highlightRect_;
    const QRectF outside(r.left, r.top, r.width() + 1, r.height() + 1);
    QPainterPath frame;
    frame.addRect(outside);
    frame.addRect(outside.adjusted(2, 2, -2, -2));
    p.fillPath(frame, kBlue);
}

}  // namespace bt
