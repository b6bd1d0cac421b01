// ButtonGrid: layout, drawing, hover and press handling of the button grid.
#include "ui/controls/button_grid.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/paint/device_pixels.h"
#include "ui/paint/pixel_draw.h"

namespace bt {

namespace {

// Record byte of a button: status in bits 7-6, group in bits 3-0.
constexpr std::uint8_t statusShift = 6;
constexpr std::uint8_t statusMask = 0xC0;
constexpr std::uint8_t groupMask = 0x0F;
constexpr std::uint8_t freshRecord = static_cast<std::uint8_t>(ButtonState::flat)
                                     << statusShift;  // flat, group 0

// Edge ring `c` of [x1, x2) x [y1, y2): the top and left lines in `first`, the bottom and right
// ones in `second`. The top-right corner goes to the top line, the bottom-left to the bottom one.
void drawEdgeRing(QPainter& p, int x1, int y1, int x2, int y2, int c, const QColor& first,
                  const QColor& second) {
    horizontalLine(p, x1 + c + 1, x2 - c, y1 + c, 1, first);
    verticalLine(p, x1 + c, y1 + c, y2 - 1 - c, 1, first);
    horizontalLine(p, x1 + c, x2 - 1 - c, y2 - 1 - c, 1, second);
    verticalLine(p, x2 - 1 - c, y1 + c + 1, y2 - c, 1, second);
}

// A rounded rectangle over the logical pixels [r.left, r.right] x [r.top, r.bottom] with corner
// ellipses `corner` x `corner`: the outline, `penWidth` wide, lies inside that area and `brush`
// fills what it encloses. Both shapes are filled without antialiasing at one pixel per logical
// pixel and enlarged, so that a pixel belongs to one when its centre does, at every scale.
void drawRoundButton(QImage& image, const QRect& r, int corner, int penWidth, const QColor& pen,
                     const QColor& brush) {
    const QRectF outer(r.left(), r.top(), r.width(), r.height());
    const QRectF inner = outer.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    QPainterPath outerPath, innerPath;
    outerPath.addRoundedRect(outer, corner / 2.0, corner / 2.0);
    if (inner.isValid()) {
        const qreal radius = std::max(0.0, corner / 2.0 - penWidth);
        innerPath.addRoundedRect(inner, radius, radius);
    }
    QImage shape(r.right() + 1, r.bottom() + 1, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.fillPath(outerPath, pen);
        if (!innerPath.isEmpty()) p.fillPath(innerPath, brush);
    }
    for (int y = std::max(r.top(), 0); y <= r.bottom(); ++y)
        for (int x = std::max(r.left(), 0); x <= r.right(); ++x) {
            const QRgb px = shape.pixel(x, y);
            if (qAlpha(px) != 0) setLogicalPixel(image, x, y, px | 0xFF000000u);
        }
}

}  // namespace

const ButtonGrid::ButtonColors ButtonGrid::standardColors = {
    qRgb(192, 192, 192), qRgb(240, 240, 240), qRgb(128, 128, 128),
    qRgb(255, 255, 255), qRgb(32, 32, 32),
};

ButtonGrid::ButtonGrid(QWidget* parent) : QWidget(parent) {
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

void ButtonGrid::setCaption(std::uint8_t index, const ButtonCaption& caption) {
    if (index < kNoButton) captions_[index] = caption;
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
    image_ = backingImage(size(), scale);
    image_.fill(color().rgb());
}

QRect ButtonGrid::buttonRect(std::uint8_t index) const {
    const int left = (index % columns_) * (buttonWidth_ + buttonSpacing_) + border_;
    const int top = (index / columns_) * (buttonHeight_ + buttonSpacing_) + border_;
    return QRect(left, top, buttonWidth_, buttonHeight_);
}

// The flat shape's outline is drawn into the image directly, before a painter is opened on it.
void ButtonGrid::drawButton(std::uint8_t n, ButtonState s) {
    if (image_.isNull()) return;
    const QRect r = buttonRect(n);
    const int L = r.left(), T = r.top(), R = L + r.width(), B = T + r.height();
    if (s == ButtonState::hidden) {
        QPainter p(&image_);
        fillHalfOpen(p, L, T, R, B, QColor(color().rgb()));
        p.end();
        updateArea(r);
        return;
    }
    QColor faceColor = colors_->face, first = colors_->shadow, second = colors_->shadow;
    if (s == ButtonState::down) {
        faceColor = colors_->downFace;
        first = colors_->dark;
        second = colors_->light;
    } else if (s == ButtonState::hot) {
        first = colors_->light;
        second = colors_->dark;
    }
    if (buttonShape_ == ButtonShape::flat) {
        const int corner = std::clamp(buttonHeight_ / 2, 10, 40);
        drawRoundButton(image_, QRect(L + 1, T + 1, R - L - 1, B - T - 1), corner, buttonEdge_,
                        first, faceColor);
    }
    QPainter p(&image_);
    if (buttonShape_ == ButtonShape::raised) {
        fillHalfOpen(p, L, T, R, B, faceColor);
        for (int c = 0; c < buttonEdge_; ++c) drawEdgeRing(p, L, T, R, B, c, first, second);
    }
    drawCaption(p, n, s, faceColor);
    p.end();
    updateArea(r);
    emit buttonDrawn(n, s);
}

// Centred with whole-pixel halves; the text's height is the font's cell height (ascent +
// descent). It sits on the face: its background is the face's colour.
void ButtonGrid::drawCaption(QPainter& p, std::uint8_t n, ButtonState s, const QColor& face) const {
    const ButtonCaption& caption = captions_[n];
    if (caption.text.isEmpty()) return;
    QFont font = caption.font;
    font.setBold(s != ButtonState::flat);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
    const QFontMetrics fm(p.font());
    const QRect r = buttonRect(n);
    const int x = r.left() + (buttonWidth_ - fm.horizontalAdvance(caption.text)) / 2;
    const int y = r.top() + (buttonHeight_ - (fm.ascent() + fm.descent())) / 2;
    p.setPen(isEnabled() ? caption.color : caption.disabledColor);
    p.setBackground(face);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.drawText(x, y + fm.ascent(), caption.text);
}

void ButtonGrid::repaintAll() {
    paintPending_ = false;
    hotButton_ = kNoButton;
    if (!image_.isNull()) {
        QPainter p(&image_);
        fillHalfOpen(p, 0, 0, width(), height(), QColor(color().rgb()));
        if (border_ > 0) {
            const QColor first =
                buttonShape_ == ButtonShape::raised ? colors_->light : colors_->shadow;
            drawEdgeRing(p, 0, 0, width(), height(), 0, first, colors_->shadow);
        }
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

}  // namespace bt
