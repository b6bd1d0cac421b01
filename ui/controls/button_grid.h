// ButtonGrid: a grid of push buttons, one down button per group, captions given by the owner.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

class QPainter;

namespace bt {

// What a button shows: the text centred on its face, in the font made bold while the button is
// hot or down, in `color` while the control is enabled and `disabledColor` while it is not.
struct ButtonCaption {
    QString text;
    QFont font;
    QColor color;
    QColor disabledColor;
};

enum class ButtonShape : std::uint8_t { flat, raised };
enum class ButtonState : std::uint8_t { hidden = 0, flat = 1, down = 2, hot = 3 };

// One past the largest button number; its record is always 0, so its status reads
// ButtonState::hidden.
constexpr std::uint8_t kNoButton = 48;

// The control draws into its own RGB32 image (its canvas) and blits it in paintEvent. A button
// is redrawn into the image as soon as its look changes; the background, the frame and all
// buttons are drawn by repaintAll, which runs on the next paint event after the control was
// invalidated (size, shape, colour, enabled state, the screen's device pixel ratio) or when
// called directly. The image holds the screen's scale of device pixels per logical pixel:
// everything is placed in logical pixels, edges and faces enlarge exactly, and captions are
// drawn at the screen's resolution.
class ButtonGrid : public QWidget {
    Q_OBJECT

  public:
    explicit ButtonGrid(QWidget* parent = nullptr);

    std::uint8_t border() const { return border_; }
    void setBorder(std::uint8_t v);
    std::uint8_t buttonHeight() const { return buttonHeight_; }
    void setButtonHeight(std::uint8_t v);
    std::uint8_t buttonSpacing() const { return buttonSpacing_; }
    void setButtonSpacing(std::uint8_t v);
    ButtonShape buttonShape() const { return buttonShape_; }
    void setButtonShape(ButtonShape v);
    std::uint8_t buttonWidth() const { return buttonWidth_; }
    void setButtonWidth(std::uint8_t v);
    std::uint8_t buttonEdge() const { return buttonEdge_; }
    void setButtonEdge(std::uint8_t v);
    std::uint8_t columns() const { return columns_; }
    void setColumns(std::uint8_t v);
    std::uint8_t rows() const { return rows_; }
    void setRows(std::uint8_t v);
    // The background; it follows the parent's window colour until it is set.
    QColor color() const;
    void setColor(const QColor& c);

    // Makes a flat button the down one of its group without signalling buttonChanged; ignores down
    // and hidden buttons.
    void selectButton(std::uint8_t index);
    // Presses a flat button as the mouse does, with Qt::NoButton for a press by keys or by
    // assistive technology; a down or hidden button, or a disabled control, ignores it.
    void pressButton(std::uint8_t index, Qt::MouseButton button = Qt::NoButton);
    // The keyboard's button: arrows move it while the control has the focus, Space and Return
    // press it. It starts on the down button whenever the focus arrives; kNoButton before that.
    std::uint8_t focusButton() const { return focusButton_; }
    void pressFocusButton() { pressButton(focusButton_); }
    // Makes a down button flat without signalling buttonChanged: its group then has none down.
    void releaseButton(std::uint8_t index);
    // The button's rectangle in control coordinates; QRect::right() and bottom() are the last
    // pixels covered.
    QRect buttonRect(std::uint8_t index) const;
    // Draws the background, the frame and every button into the canvas and schedules the blit.
    void repaintAll();

    // Drawn with the button from the next time it is drawn; an empty text draws nothing.
    void setCaption(std::uint8_t index, const ButtonCaption& caption);
    // In device pixels.
    const QImage& canvasImage() const { return image_; }

    // What assistive technology calls a button; its caption is the owner's to draw.
    QString buttonName(std::uint8_t index) const;
    void setButtonName(std::uint8_t index, const QString& name);

    ButtonState buttonState(std::uint8_t index) const;
    // The status in bits 7-6 and the group in bits 3-0.
    std::uint8_t buttonRecord(std::uint8_t index) const;
    std::uint8_t hotButton() const { return hotButton_; }

  signals:
    // A flat button went down under a mouse press.
    void buttonChanged(std::uint8_t index, ButtonState status, Qt::MouseButton button);
    // The button was just drawn onto the canvas, its caption with it.
    void buttonDrawn(std::uint8_t index, ButtonState status);
    void entered();
    void left();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    struct ButtonColors {
        QColor face, downFace, shadow, light, dark;
    };
    static const ButtonColors standardColors;

    void initButtons();
    void fitSize();
    void drawButton(std::uint8_t n, ButtonState s);
    void drawCaption(QPainter& p, std::uint8_t n, ButtonState s, const QColor& face) const;
    void redrawButtons();
    void releaseGroup(std::uint8_t k);
    std::uint8_t hitTest(int x, int y) const;
    int buttonCount() const { return rows_ * columns_; }
    void setStatus(std::uint8_t n, ButtonState s);
    void invalidateControl();
    void newImage(int scale);
    void updateArea(const QRect& r);
    void moveFocusButton(int n);
    // Tells assistive technology about button n (its focus or its state).
    void tellButton(std::uint8_t n, QAccessible::Event what);

    std::uint8_t border_ = 10;
    std::uint8_t buttonHeight_ = 30;
    std::uint8_t buttonSpacing_ = 5;
    ButtonShape buttonShape_ = ButtonShape::raised;
    std::uint8_t buttonWidth_ = 40;
    std::uint8_t buttonEdge_ = 1;
    std::uint8_t columns_ = 2;
    std::uint8_t rows_ = 2;
    std::uint8_t buttonStates_[kNoButton + 1] = {};
    std::uint8_t hotButton_ = kNoButton;
    std::uint8_t focusButton_ = kNoButton;
    const ButtonColors* colors_ = &standardColors;
    bool paintPending_ = true;

    QString buttonNames_[kNoButton];
    ButtonCaption captions_[kNoButton];

    QImage image_;
};

}  // namespace bt
