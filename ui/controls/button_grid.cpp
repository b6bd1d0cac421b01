// ButtonGrid: layout, drawing, hover and press handling of the button grid.
#include "ui/controls/button_grid.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include "ui/paint/device_pixels.h"

namespace bt {

namespace {

// Record byte of a button: status in bits 7-6, press mode in bits 5-4, group in bits 3-0.
constexpr std::uint8_t statusShift = 6;
constexpr std::uint8_t statusMask = 0xC0;
constexpr std::uint8_t groupMask = 0x0F;
constexpr std::uint8_t freshRecord = (static_cast<std::uint8_t>(ButtonState::flat) << statusShift) |
                                     (1 << 4);  // flat, mode 1, group 0

}  // namespace

const ButtonGrid::ButtonColors ButtonGrid::standardColors = {
    qRgb(192, 192, 192), qRgb(240, 240, 240), qRgb(128, 128, 128),
    qRgb(255, 255, 255), qRgb(32, 32, 32),
};

ButtonGrid::ButtonGrid(QWidget* parent) : QWidget(parent) {
    canvasFont_ = font();
    fontColor_ = palette().color(QPalette::WindowText);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    initButtons();
    fitSize();
}

void ButtonGrid::setBorder(std::uint8_t v) {
    border_ = v;
    fitSize();
}

void ButtonGrid::setButtonHeight(std::uint8_t v) {
    buttonHeight_ = std::max<std::uint8_t>(v, 10);
    fitSize();
}

void ButtonGrid::setButtonSpacing(std::uint8_t v) {
    buttonSpacing_ = v;
    fitSize();
}

void ButtonGrid::setButtonShape(ButtonShape v) {
    buttonShape_ = v;
    invalidateControl();
}

void ButtonGrid::setButtonWidth(std::uint8_t v) {
    buttonWidth_ = std::max<std::uint8_t>(v, 10);
    fitSize();
}

void ButtonGrid::setButtonEdge(std::uint8_t v) {
    buttonEdge_ = std::clamp<std::uint8_t>(v, 1, 2);
    redrawButtons();
}

void ButtonGrid::setRows(std::uint8_t v) {
    v = std::clamp<std::uint8_t>(v, 1, kNoButton);
    if (v * columns_ > kNoButton) columns_ = 1;
    rows_ = v;
    initButtons();
    fitSize();
}

void ButtonGrid::setColumns(std::uint8_t v) {
    v = std::clamp<std::uint8_t>(v, 1, kNoButton);
    if (v * rows_ > kNoButton) rows_ = 1;
    columns_ = v;
    initButtons();
    fitSize();
}

QColor ButtonGrid::color() const {
    return palette().color(QPalette::Window);
}

// Setting only the window role keeps the rest of the palette following the parent.
void ButtonGrid::setColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

ButtonState ButtonGrid::buttonState(std::uint8_t index) const {
    if (index > kNoButton) return ButtonState::hidden;
    return static_cast<ButtonState>(buttonStates_[index] >> statusShift);
}

QString ButtonGrid::buttonName(std::uint8_t index) const {
    return index < kNoButton ? buttonNames_[index] : QString();
}

void ButtonGrid::setButtonName(std::uint8_t index, const QString& name) {
    if (index < kNoButton) buttonNames_[index] = name;
}

std::uint8_t ButtonGrid::buttonRecord(std::uint8_t index) const {
    return index > kNoButton ? 0 : buttonStates_[index];
}

void ButtonGrid::setStatus(std::uint8_t n, ButtonState s) {
    const bool changed = buttonState(n) != s;
    buttonStates_[n] = static_cast<std::uint8_t>((buttonStates_[n] & ~statusMask) |
                                                 (static_cast<std::uint8_t>(s) << statusShift));
    if (changed) tellButton(n, QAccessible::StateChanged);
}

void ButtonGrid::initButtons() {
    for (int n = 0; n <= kNoButton; ++n) buttonStates_[n] = n < buttonCount() ? freshRecord : 0;
}

// Every layout change repaints the whole control, also when the size stays the same: writing
// rows or columns resets the statuses, and the screen must show that.
void ButtonGrid::fitSize() {
    if (rows_ == 0) rows_ = 1;
    if (columns_ == 0) columns_ = 1;
    const int w = (buttonWidth_ + buttonSpacing_) * columns_ + 2 * border_ - buttonSpacing_;
    const int h = (buttonHeight_ + buttonSpacing_) * rows_ + 2 * border_ - buttonSpacing_;
    setFixedSize(w, h);
    if (logicalSize(image_) != QSize(w, h)) newImage(renderScale(devicePixelRatioF()));
    invalidateControl();
}

void ButtonGrid::newImage(int scale) {
    endCanvas();
    image_ = backingImage(size(), scale);
    image_.fill(color().rgb());
}

QRect ButtonGrid::buttonRect(std::uint8_t index) const {
    const int left = (index % columns_) * (buttonWidth_ + buttonSpacing_) + border_;
    const int top = (index / columns_) * (buttonHeight_ + buttonSpacing_) + border_;
    return QRect(left, top, buttonWidth_, buttonHeight_);
}

void ButtonGrid::drawButton(std::uint8_t n, ButtonState s) {
    const QRect r = buttonRect(n);
    const int L = r.left(), T = r.top(), R = L + r.width(), B = T + r.height();
    penWidth_ = 1;
    brushSolid_ = true;
    if (s == ButtonState::hidden) {
        setBrushColor(color().rgb());
        fillRect(L, T, R, B);
        updateArea(r);
        return;
    }
    QRgb faceColor = colors_->face, first = colors_->shadow, second = colors_->shadow;
    if (s == ButtonState::down) {
        faceColor = colors_->downFace;
        first = colors_->dark;
        second = colors_->light;
    } else if (s == ButtonState::hot) {
        first = colors_->light;
        second = colors_->dark;
    }
    setBrushColor(faceColor);
    if (buttonShape_ == ButtonShape::raised) {
        fillRect(L, T, R, B);
        for (int c = 0; c < buttonEdge_; ++c) {
            penColor_ = first;
            moveTo(R - 1 - c, T + c);
            lineTo(L + c, T + c);
            lineTo(L + c, B - 1 - c);
            penColor_ = second;
            lineTo(R - 1 - c, B - 1 - c);
            lineTo(R - 1 - c, T + c);
        }
    } else {
        const int corner = std::clamp(buttonHeight_ / 2, 10, 40);
        penWidth_ = buttonEdge_;
        penColor_ = first;
        roundRect(L + 1, T + 1, R, B, corner, corner);
    }
    updateArea(r);
    if (isSignalConnected(QMetaMethod::fromSignal(&ButtonGrid::captionPainting))) {
        const bool began = beginCanvas();
        emit captionPainting(n, s);
        if (began) endCanvas();
    }
}

void ButtonGrid::repaintAll() {
    paintPending_ = false;
    hotButton_ = kNoButton;
    setBrushColor(color().rgb());
    penWidth_ = 1;
    fillRect(0, 0, width(), height());
    if (border_ > 0) {
        penColor_ = buttonShape_ == ButtonShape::raised ? colors_->light : colors_->shadow;
        moveTo(width() - 1, 0);
        lineTo(0, 0);
        lineTo(0, height() - 1);
        penColor_ = colors_->shadow;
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
    for (int n = 0; n < buttonCount(); ++n) {
        const ButtonState s = buttonState(static_cast<std::uint8_t>(n));
        if (s != ButtonState::hidden) drawButton(static_cast<std::uint8_t>(n), s);
    }
}

void ButtonGrid::redrawButtons() {
    for (int n = 0; n < buttonCount(); ++n) {
        drawButton(static_cast<std::uint8_t>(n), buttonState(static_cast<std::uint8_t>(n)));
    }
}

void ButtonGrid::releaseGroup(std::uint8_t k) {
    const std::uint8_t group = buttonStates_[k] & groupMask;
    for (int n = 0; n < buttonCount(); ++n) {
        const auto nr = static_cast<std::uint8_t>(n);
        if (nr != k && (buttonStates_[nr] & groupMask) == group &&
            buttonState(nr) == ButtonState::down) {
            setStatus(nr, ButtonState::flat);
            drawButton(nr, ButtonState::flat);
        }
    }
}

void ButtonGrid::selectButton(std::uint8_t index) {
    if (buttonState(index) != ButtonState::flat) return;
    setStatus(index, ButtonState::down);
    drawButton(index, ButtonState::down);
    releaseGroup(index);
}

void ButtonGrid::releaseButton(std::uint8_t index) {
    if (buttonState(index) != ButtonState::down) return;
    setStatus(index, ButtonState::flat);
    drawButton(index, ButtonState::flat);
}

// C++ division truncates, so the remainders carry the sign of the dividend: a position left of
// or above the grid gives mx or my <= 0 and fails the edge test.
std::uint8_t ButtonGrid::hitTest(int x, int y) const {
    const int pitchX = buttonWidth_ + buttonSpacing_;
    const int pitchY = buttonHeight_ + buttonSpacing_;
    const int dx = x - border_;
    const int dy = y - border_;
    const int mx = dx % pitchX;
    const int my = dy % pitchY;
    if (dx < columns_ * pitchX && dy < rows_ * pitchY && buttonEdge_ < mx &&
        mx < buttonWidth_ - buttonEdge_ && buttonEdge_ < my && my < buttonHeight_ - buttonEdge_) {
        return static_cast<std::uint8_t>((dy / pitchY) * columns_ + dx / pitchX);
    }
    return kNoButton;
}

void ButtonGrid::invalidateControl() {
    paintPending_ = true;
    update();
}

// A change of the screen's device pixel ratio needs the control drawn afresh at its scale.
void ButtonGrid::paintEvent(QPaintEvent* event) {
    const int scale = renderScale(devicePixelRatioF());
    if (scale != scaleOf(image_)) {
        newImage(scale);
        invalidateControl();
    }
    if (paintPending_) repaintAll();
    QPainter p(this);
    const QWidget* parent = parentWidget();
    drawBacking(p, image_, event->rect(), devicePixelRatioF(),
                parent ? parent->palette().color(parent->backgroundRole()) : QColor());
    // The keyboard's button, marked over the canvas so that the canvas keeps its own pixels; the
    // control takes the focus only from the keyboard.
    if (hasFocus() && focusButton_ != kNoButton) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const int inset = buttonEdge_ + 1;
        p.drawRect(buttonRect(focusButton_).adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

void ButtonGrid::updateArea(const QRect& r) {
    update(repaintRect(r, devicePixelRatioF()));
}

void ButtonGrid::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
            invalidateControl();
            break;
        case QEvent::FontChange:
            canvasFont_ = font();
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

void ButtonGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = logicalPixelAt(event->position());
    std::uint8_t n = hitTest(pos.x(), pos.y());
    if (buttonState(n) == ButtonState::hidden) n = kNoButton;
    if (n == hotButton_) return;
    setCursor(n == kNoButton ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (hotButton_ != kNoButton && buttonState(hotButton_) != ButtonState::down)
        drawButton(hotButton_, ButtonState::flat);
    if (n != kNoButton && buttonState(n) != ButtonState::down) drawButton(n, ButtonState::hot);
    hotButton_ = n;
}

// The press goes to the button under the mouse as the last move found it, whatever the
// position of the press itself.
void ButtonGrid::mousePressEvent(QMouseEvent* event) {
    event->accept();
    pressButton(hotButton_, event->button());
}

void ButtonGrid::pressButton(std::uint8_t n, Qt::MouseButton button) {
    if (!isEnabled() || n >= kNoButton || buttonState(n) != ButtonState::flat) return;
    setStatus(n, ButtonState::down);
    drawButton(n, ButtonState::down);
    releaseGroup(n);
    emit buttonChanged(n, ButtonState::down, button);
}

// Arrows move within the rows and columns without wrapping; Home and End go to the ends.
void ButtonGrid::keyPressEvent(QKeyEvent* event) {
    const int n = focusButton_ == kNoButton ? 0 : focusButton_;
    switch (event->key()) {
        case Qt::Key_Left:
            if (n % columns_ > 0) moveFocusButton(n - 1);
            break;
        case Qt::Key_Right:
            if (n % columns_ < columns_ - 1) moveFocusButton(n + 1);
            break;
        case Qt::Key_Up:
            moveFocusButton(n - columns_);
            break;
        case Qt::Key_Down:
            moveFocusButton(n + columns_);
            break;
        case Qt::Key_Home:
            moveFocusButton(0);
            break;
        case Qt::Key_End:
            moveFocusButton(buttonCount() - 1);
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pressFocusButton();
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void ButtonGrid::moveFocusButton(int n) {
    if (n < 0 || n >= buttonCount() ||
        buttonState(static_cast<std::uint8_t>(n)) == ButtonState::hidden)
        return;
    if (focusButton_ != kNoButton) updateArea(buttonRect(focusButton_));
    focusButton_ = static_cast<std::uint8_t>(n);
    updateArea(buttonRect(focusButton_));
    if (hasFocus()) tellButton(focusButton_, QAccessible::Focus);
}

void ButtonGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    int down = 0;
    while (down < buttonCount() &&
           buttonState(static_cast<std::uint8_t>(down)) != ButtonState::down)
        ++down;
    moveFocusButton(down < buttonCount() ? down : 0);
}

void ButtonGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (focusButton_ != kNoButton) updateArea(buttonRect(focusButton_));
}

void ButtonGrid::tellButton(std::uint8_t n, QAccessible::Event what) {
    if (what == QAccessible::StateChanged) {
        QAccessible::State changed;
        changed.checked = true;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(n);
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleEvent event(this, what);
    event.setChild(n);
    QAccessible::updateAccessibility(&event);
}

void ButtonGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ButtonGrid::enterEvent(QEnterEvent*) {
    emit entered();
}

void ButtonGrid::leaveEvent(QEvent*) {
    if (hotButton_ != kNoButton) {
        if (buttonState(hotButton_) != ButtonState::down) drawButton(hotButton_, ButtonState::flat);
        hotButton_ = kNoButton;
    }
    emit left();
}

void ButtonGrid::setBrushColor(QRgb c) {
    brushColor_ = c;
    brushSolid_ = true;
    if (painter_.isActive()) {
        painter_.setBrush(QColor(c));
        painter_.setBackground(QColor(c));
        painter_.setBackgroundMode(Qt::OpaqueMode);
    }
}

// The primitives take logical pixels; each is a block of scale x scale device pixels.
void ButtonGrid::plot(int x, int y, QRgb c) {
    setLogicalPixel(image_, x, y, c);
}

void ButtonGrid::fillRect(int x1, int y1, int x2, int y2) {
    const int n = scaleOf(image_);
    x1 = std::max(x1, 0) * n;
    y1 = std::max(y1, 0) * n;
    x2 = std::min(x2 * n, image_.width());
    y2 = std::min(y2 * n, image_.height());
    for (int y = y1; y < y2; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(row + x1, row + std::max(x1, x2), brushColor_);
    }
}

void ButtonGrid::moveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

// A one-pixel Bresenham line from the current point that leaves out the end point.
void ButtonGrid::lineTo(int x, int y) {
    int x0 = penPos_.x(), y0 = penPos_.y();
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        plot(x0, y0, penColor_);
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
    penPos_ = QPoint(x, y);
}

// A rounded rectangle over the pixels x1..x2-1, y1..y2-1 with corner ellipses w x h: the
// outline, penWidth wide, lies inside that area and the brush fills what it encloses. Both
// shapes are filled without antialiasing, so a pixel belongs to one when its centre does.
void ButtonGrid::roundRect(int x1, int y1, int x2, int y2, int w, int h) {
    const QRectF outer(x1, y1, x2 - x1, y2 - y1);
    const QRectF inner = outer.adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_);
    QPainterPath outerPath, innerPath;
    outerPath.addRoundedRect(outer, w / 2.0, h / 2.0);
    if (inner.isValid()) {
        innerPath.addRoundedRect(inner, std::max(0.0, w / 2.0 - penWidth_),
                                 std::max(0.0, h / 2.0 - penWidth_));
    }
    // Filled at one pixel per logical pixel and enlarged, so that the shape is the same at
    // every scale.
    QImage shape(x2, y2, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.fillPath(outerPath, QColor(penColor_));
        if (brushSolid_ && !innerPath.isEmpty()) p.fillPath(innerPath, QColor(brushColor_));
    }
    for (int y = std::max(y1, 0); y < y2; ++y)
        for (int x = std::max(x1, 0); x < x2; ++x) {
            const QRgb px = shape.pixel(x, y);
            if (qAlpha(px) != 0) plot(x, y, px | 0xFF000000u);
        }
}

// Opens the canvas painter with the kept state; false when it was already open (a handler
// that draws buttons itself), in which case the caller leaves it open too.
bool ButtonGrid::beginCanvas() {
    if (painter_.isActive() || image_.isNull()) return false;
    if (!painter_.begin(&image_)) return false;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setFont(canvasFont_);
    painter_.setPen(fontColor_);
    if (brushSolid_) {
        painter_.setBrush(QColor(brushColor_));
        painter_.setBackground(QColor(brushColor_));
        painter_.setBackgroundMode(Qt::OpaqueMode);
    } else {
        painter_.setBrush(Qt::NoBrush);
        painter_.setBackgroundMode(Qt::TransparentMode);
    }
    return true;
}

void ButtonGrid::endCanvas() {
    if (!painter_.isActive()) return;
    canvasFont_ = painter_.font();
    fontColor_ = painter_.pen().color();
    const QBrush& b = painter_.brush();
    brushSolid_ = b.style() != Qt::NoBrush;
    if (brushSolid_) brushColor_ = b.color().rgb();
    painter_.end();
}

}  // namespace bt
