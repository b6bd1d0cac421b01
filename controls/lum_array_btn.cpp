// TLumArrayBtn: layout, drawing, hover and press handling of the button grid.
#include "controls/lum_array_btn.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include "ui/device_pixels.h"

namespace bt {

namespace {

// Record byte of a button: status in bits 7-6, press mode in bits 5-4, group in bits 3-0.
constexpr std::uint8_t statusShift = 6;
constexpr std::uint8_t statusMask = 0xC0;
constexpr std::uint8_t groupMask = 0x0F;
constexpr std::uint8_t freshRecord = (stFlat << statusShift) | (1 << 4);  // flat, mode 1, group 0

}  // namespace

const TLumArrayBtn::TBtnColors TLumArrayBtn::standardColors = {
    qRgb(192, 192, 192), qRgb(240, 240, 240), qRgb(128, 128, 128),
    qRgb(255, 255, 255), qRgb(32, 32, 32),
};

TLumArrayBtn::TLumArrayBtn(QWidget* parent) : QWidget(parent) {
    canvasFont = font();
    fontColor = palette().color(QPalette::WindowText);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    InitBtns();
    FitSize();
}

void TLumArrayBtn::setBorder(std::uint8_t v) {
    fBorder = v;
    FitSize();
}

void TLumArrayBtn::setBtnHeight(std::uint8_t v) {
    fBtnHeight = std::max<std::uint8_t>(v, 10);
    FitSize();
}

void TLumArrayBtn::setBtnSpacing(std::uint8_t v) {
    fBtnSpacing = v;
    FitSize();
}

void TLumArrayBtn::setBtnShape(TBtnShape v) {
    fBtnShape = v;
    invalidateControl();
}

void TLumArrayBtn::setBtnWidth(std::uint8_t v) {
    fBtnWidth = std::max<std::uint8_t>(v, 10);
    FitSize();
}

void TLumArrayBtn::setBtnEdge(std::uint8_t v) {
    fBtnEdge = std::clamp<std::uint8_t>(v, 1, 2);
    RedrawBtns();
}

void TLumArrayBtn::setRows(std::uint8_t v) {
    v = std::clamp<std::uint8_t>(v, 1, noBtn);
    if (v * fColumns > noBtn) fColumns = 1;
    fRows = v;
    InitBtns();
    FitSize();
}

void TLumArrayBtn::setColumns(std::uint8_t v) {
    v = std::clamp<std::uint8_t>(v, 1, noBtn);
    if (v * fRows > noBtn) fRows = 1;
    fColumns = v;
    InitBtns();
    FitSize();
}

QColor TLumArrayBtn::Color() const {
    return palette().color(QPalette::Window);
}

// Setting only the window role keeps the rest of the palette following the parent.
void TLumArrayBtn::setColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

TBtnStatus TLumArrayBtn::btnStatus(std::uint8_t BtnNr) const {
    if (BtnNr > noBtn) return stHidden;
    return static_cast<TBtnStatus>(btnState[BtnNr] >> statusShift);
}

std::uint8_t TLumArrayBtn::btnRecord(std::uint8_t BtnNr) const {
    return BtnNr > noBtn ? 0 : btnState[BtnNr];
}

void TLumArrayBtn::setStatus(std::uint8_t n, TBtnStatus s) {
    btnState[n] = static_cast<std::uint8_t>((btnState[n] & ~statusMask) | (s << statusShift));
}

void TLumArrayBtn::InitBtns() {
    for (int n = 0; n <= noBtn; ++n) btnState[n] = n < btnCount() ? freshRecord : 0;
}

// Every layout change repaints the whole control, also when the size stays the same: writing
// Rows or Columns resets the statuses, and the screen must show that.
void TLumArrayBtn::FitSize() {
    if (fRows == 0) fRows = 1;
    if (fColumns == 0) fColumns = 1;
    const int w = (fBtnWidth + fBtnSpacing) * fColumns + 2 * fBorder - fBtnSpacing;
    const int h = (fBtnHeight + fBtnSpacing) * fRows + 2 * fBorder - fBtnSpacing;
    setFixedSize(w, h);
    if (logicalSize(image) != QSize(w, h)) newImage(renderScale(devicePixelRatioF()));
    invalidateControl();
}

void TLumArrayBtn::newImage(int scale) {
    endCanvas();
    image = backingImage(size(), scale);
    image.fill(Color().rgb());
}

QRect TLumArrayBtn::GetBtnRect(std::uint8_t BtnNr) const {
    const int left = (BtnNr % fColumns) * (fBtnWidth + fBtnSpacing) + fBorder;
    const int top = (BtnNr / fColumns) * (fBtnHeight + fBtnSpacing) + fBorder;
    return QRect(left, top, fBtnWidth, fBtnHeight);
}

void TLumArrayBtn::DrawBtn(std::uint8_t n, TBtnStatus s) {
    const QRect r = GetBtnRect(n);
    const int L = r.left(), T = r.top(), R = L + r.width(), B = T + r.height();
    penWidth = 1;
    brushSolid = true;
    if (s == stHidden) {
        setBrushColor(Color().rgb());
        fillRect(L, T, R, B);
        updateArea(r);
        return;
    }
    QRgb faceColor = btnColors->face, first = btnColors->shadow, second = btnColors->shadow;
    if (s == stDown) {
        faceColor = btnColors->downFace;
        first = btnColors->dark;
        second = btnColors->light;
    } else if (s == stHI) {
        first = btnColors->light;
        second = btnColors->dark;
    }
    setBrushColor(faceColor);
    if (fBtnShape == bs3D) {
        fillRect(L, T, R, B);
        for (int c = 0; c < fBtnEdge; ++c) {
            penColor = first;
            moveTo(R - 1 - c, T + c);
            lineTo(L + c, T + c);
            lineTo(L + c, B - 1 - c);
            penColor = second;
            lineTo(R - 1 - c, B - 1 - c);
            lineTo(R - 1 - c, T + c);
        }
    } else {
        const int corner = std::clamp(fBtnHeight / 2, 10, 40);
        penWidth = fBtnEdge;
        penColor = first;
        roundRect(L + 1, T + 1, R, B, corner, corner);
    }
    updateArea(r);
    if (onBtnPaint) {
        const bool began = beginCanvas();
        onBtnPaint(this, n, s);
        if (began) endCanvas();
    }
}

void TLumArrayBtn::Paint() {
    paintPending = false;
    fHotBtn = noBtn;
    setBrushColor(Color().rgb());
    penWidth = 1;
    fillRect(0, 0, width(), height());
    if (fBorder > 0) {
        penColor = fBtnShape == bs3D ? btnColors->light : btnColors->shadow;
        moveTo(width() - 1, 0);
        lineTo(0, 0);
        lineTo(0, height() - 1);
        penColor = btnColors->shadow;
        lineTo(width() - 1, height() - 1);
        lineTo(width() - 1, 0);
    }
    update();
    // The parent draws the device pixels it shares with the right and bottom edges.
    if (parentWidget() && !wholeRatio(devicePixelRatioF())) {
        const QRect g = geometry();
        parentWidget()->update(QRect(g.right(), g.top(), 2, g.height() + 1));
        parentWidget()->update(QRect(g.left(), g.bottom(), g.width() + 1, 2));
    }
    for (int n = 0; n < btnCount(); ++n) {
        const TBtnStatus s = btnStatus(static_cast<std::uint8_t>(n));
        if (s != stHidden) DrawBtn(static_cast<std::uint8_t>(n), s);
    }
}

void TLumArrayBtn::RedrawBtns() {
    for (int n = 0; n < btnCount(); ++n) {
        DrawBtn(static_cast<std::uint8_t>(n), btnStatus(static_cast<std::uint8_t>(n)));
    }
}

void TLumArrayBtn::ReleaseGroup(std::uint8_t k) {
    const std::uint8_t group = btnState[k] & groupMask;
    for (int n = 0; n < btnCount(); ++n) {
        const auto nr = static_cast<std::uint8_t>(n);
        if (nr != k && (btnState[nr] & groupMask) == group && btnStatus(nr) == stDown) {
            setStatus(nr, stFlat);
            DrawBtn(nr, stFlat);
        }
    }
}

void TLumArrayBtn::SelectBtn(std::uint8_t BtnNr) {
    if (btnStatus(BtnNr) != stFlat) return;
    setStatus(BtnNr, stDown);
    DrawBtn(BtnNr, stDown);
    ReleaseGroup(BtnNr);
}

// C++ division truncates, so the remainders carry the sign of the dividend: a position left of
// or above the grid gives mx or my <= 0 and fails the edge test.
std::uint8_t TLumArrayBtn::hitTest(int x, int y) const {
    const int pitchX = fBtnWidth + fBtnSpacing;
    const int pitchY = fBtnHeight + fBtnSpacing;
    const int dx = x - fBorder;
    const int dy = y - fBorder;
    const int mx = dx % pitchX;
    const int my = dy % pitchY;
    if (dx < fColumns * pitchX && dy < fRows * pitchY && fBtnEdge < mx &&
        mx < fBtnWidth - fBtnEdge && fBtnEdge < my && my < fBtnHeight - fBtnEdge) {
        return static_cast<std::uint8_t>((dy / pitchY) * fColumns + dx / pitchX);
    }
    return noBtn;
}

void TLumArrayBtn::invalidateControl() {
    paintPending = true;
    update();
}

// A change of the screen's device pixel ratio needs the control drawn afresh at its scale.
void TLumArrayBtn::paintEvent(QPaintEvent* event) {
    const int scale = renderScale(devicePixelRatioF());
    if (scale != scaleOf(image)) {
        newImage(scale);
        invalidateControl();
    }
    if (paintPending) Paint();
    QPainter p(this);
    const QWidget* parent = parentWidget();
    drawBacking(p, image, event->rect(), devicePixelRatioF(),
                parent ? parent->palette().color(parent->backgroundRole()) : QColor());
}

void TLumArrayBtn::updateArea(const QRect& r) {
    update(repaintRect(r, devicePixelRatioF()));
}

void TLumArrayBtn::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
            invalidateControl();
            break;
        case QEvent::FontChange:
            canvasFont = font();
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

void TLumArrayBtn::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = logicalPixelAt(event->position());
    std::uint8_t n = hitTest(pos.x(), pos.y());
    if (btnStatus(n) == stHidden) n = noBtn;
    if (n == fHotBtn) return;
    setCursor(n == noBtn ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (fHotBtn != noBtn && btnStatus(fHotBtn) != stDown) DrawBtn(fHotBtn, stFlat);
    if (n != noBtn && btnStatus(n) != stDown) DrawBtn(n, stHI);
    fHotBtn = n;
}

// The press goes to the button under the mouse as the last move found it, whatever the
// position of the press itself.
void TLumArrayBtn::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const std::uint8_t n = fHotBtn;
    if (n == noBtn || btnStatus(n) != stFlat) return;
    setStatus(n, stDown);
    DrawBtn(n, stDown);
    ReleaseGroup(n);
    if (onBtnChange) onBtnChange(this, n, stDown, event->button());
}

void TLumArrayBtn::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TLumArrayBtn::enterEvent(QEnterEvent*) {
    if (OnEnter) OnEnter(this);
}

void TLumArrayBtn::leaveEvent(QEvent*) {
    if (fHotBtn != noBtn) {
        if (btnStatus(fHotBtn) != stDown) DrawBtn(fHotBtn, stFlat);
        fHotBtn = noBtn;
    }
    if (OnLeave) OnLeave(this);
}

void TLumArrayBtn::setBrushColor(QRgb c) {
    brushColor = c;
    brushSolid = true;
    if (canvas.isActive()) {
        canvas.setBrush(QColor(c));
        canvas.setBackground(QColor(c));
        canvas.setBackgroundMode(Qt::OpaqueMode);
    }
}

// The primitives take logical pixels; each is a block of scale x scale device pixels.
void TLumArrayBtn::plot(int x, int y, QRgb c) {
    setLogicalPixel(image, x, y, c);
}

void TLumArrayBtn::fillRect(int x1, int y1, int x2, int y2) {
    const int n = scaleOf(image);
    x1 = std::max(x1, 0) * n;
    y1 = std::max(y1, 0) * n;
    x2 = std::min(x2 * n, image.width());
    y2 = std::min(y2 * n, image.height());
    for (int y = y1; y < y2; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + x1, row + std::max(x1, x2), brushColor);
    }
}

void TLumArrayBtn::moveTo(int x, int y) {
    penPos = QPoint(x, y);
}

// A one-pixel Bresenham line from the current point that leaves out the end point.
void TLumArrayBtn::lineTo(int x, int y) {
    int x0 = penPos.x(), y0 = penPos.y();
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        plot(x0, y0, penColor);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    penPos = QPoint(x, y);
}

// A rounded rectangle over the pixels x1..x2-1, y1..y2-1 with corner ellipses w x h: the
// outline, penWidth wide, lies inside that area and the brush fills what it encloses. Both
// shapes are filled without antialiasing, so a pixel belongs to one when its centre does.
void TLumArrayBtn::roundRect(int x1, int y1, int x2, int y2, int w, int h) {
    const QRectF outer(x1, y1, x2 - x1, y2 - y1);
    const QRectF inner = outer.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    QPainterPath outerPath, innerPath;
    outerPath.addRoundedRect(outer, w / 2.0, h / 2.0);
    if (inner.isValid()) {
        innerPath.addRoundedRect(inner, std::max(0.0, w / 2.0 - penWidth),
                                 std::max(0.0, h / 2.0 - penWidth));
    }
    // Filled at one pixel per logical pixel and enlarged, so that the shape is the same at
    // every scale.
    QImage shape(x2, y2, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.fillPath(outerPath, QColor(penColor));
        if (brushSolid && !innerPath.isEmpty()) p.fillPath(innerPath, QColor(brushColor));
    }
    for (int y = std::max(y1, 0); y < y2; ++y)
        for (int x = std::max(x1, 0); x < x2; ++x) {
            const QRgb px = shape.pixel(x, y);
            if (qAlpha(px) != 0) plot(x, y, px | 0xFF000000u);
        }
}

// Opens the canvas painter with the kept state; false when it was already open (a handler
// that draws buttons itself), in which case the caller leaves it open too.
bool TLumArrayBtn::beginCanvas() {
    if (canvas.isActive() || image.isNull()) return false;
    if (!canvas.begin(&image)) return false;
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setFont(canvasFont);
    canvas.setPen(fontColor);
    if (brushSolid) {
        canvas.setBrush(QColor(brushColor));
        canvas.setBackground(QColor(brushColor));
        canvas.setBackgroundMode(Qt::OpaqueMode);
    } else {
        canvas.setBrush(Qt::NoBrush);
        canvas.setBackgroundMode(Qt::TransparentMode);
    }
    return true;
}

void TLumArrayBtn::endCanvas() {
    if (!canvas.isActive()) return;
    canvasFont = canvas.font();
    fontColor = canvas.pen().color();
    const QBrush& b = canvas.brush();
    brushSolid = b.style() != Qt::NoBrush;
    if (brushSolid) brushColor = b.color().rgb();
    canvas.end();
}

}  // namespace bt
