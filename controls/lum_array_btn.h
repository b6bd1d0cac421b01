// TLumArrayBtn: a grid of push buttons, one down button per group, captions drawn by the owner.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace bt {

class TLumArrayBtn;

enum TBtnShape { bsFlat, bs3D };
enum TBtnStatus { stHidden = 0, stFlat = 1, stDown = 2, stHI = 3 };

// One past the largest button number; its record is always 0, so its status reads stHidden.
constexpr std::uint8_t noBtn = 48;

using TBtnChangeProc = std::function<void(TLumArrayBtn* sender, std::uint8_t BtnNr,
                                          TBtnStatus status, Qt::MouseButton button)>;
using TBtnPaintProc =
    std::function<void(TLumArrayBtn* sender, std::uint8_t BtnNr, TBtnStatus status)>;
using TNotifyEvent = std::function<void(QObject* sender)>;

// The control draws into its own RGB32 image (its canvas) and blits it in paintEvent. A button
// is redrawn into the image as soon as its look changes; the background, the frame and all
// buttons are drawn by Paint, which runs on the next paint event after the control was
// invalidated (size, shape, colour, enabled state, the screen's device pixel ratio) or when
// called directly. The image holds the screen's scale of device pixels per logical pixel:
// everything is placed in logical pixels, edges and faces enlarge exactly, and captions are
// drawn at the screen's resolution.
class TLumArrayBtn : public QWidget {
    Q_OBJECT

  public:
    explicit TLumArrayBtn(QWidget* parent = nullptr);

    std::uint8_t Border() const { return fBorder; }
    void setBorder(std::uint8_t v);
    std::uint8_t BtnHeight() const { return fBtnHeight; }
    void setBtnHeight(std::uint8_t v);
    std::uint8_t BtnSpacing() const { return fBtnSpacing; }
    void setBtnSpacing(std::uint8_t v);
    TBtnShape BtnShape() const { return fBtnShape; }
    void setBtnShape(TBtnShape v);
    std::uint8_t BtnWidth() const { return fBtnWidth; }
    void setBtnWidth(std::uint8_t v);
    std::uint8_t BtnEdge() const { return fBtnEdge; }
    void setBtnEdge(std::uint8_t v);
    std::uint8_t Columns() const { return fColumns; }
    void setColumns(std::uint8_t v);
    std::uint8_t Rows() const { return fRows; }
    void setRows(std::uint8_t v);
    // The background; it follows the parent's window colour until it is set.
    QColor Color() const;
    void setColor(const QColor& c);

    // Makes a flat button the down one of its group without firing onBtnChange; ignores down
    // and hidden buttons.
    void SelectBtn(std::uint8_t BtnNr);
    // The button's rectangle in control coordinates; QRect::right() and bottom() are the last
    // pixels covered.
    QRect GetBtnRect(std::uint8_t BtnNr) const;
    // Draws the background, the frame and every button into the canvas and schedules the blit.
    void Paint();

    // The canvas painter, active only while onBtnPaint runs. It comes with the canvas font, the
    // text colour as its pen, and the brush the control left (the face just drawn) as both brush
    // and opaque background, so drawn text sits on the face. The font, pen and brush a handler
    // leaves are kept for the next handler call. Outside onBtnPaint it is inactive.
    QPainter& Canvas() { return canvas; }
    // In device pixels.
    const QImage& canvasImage() const { return image; }

    TBtnStatus btnStatus(std::uint8_t BtnNr) const;
    std::uint8_t btnRecord(std::uint8_t BtnNr) const;
    std::uint8_t hotBtn() const { return fHotBtn; }

    TBtnChangeProc onBtnChange;
    TBtnPaintProc onBtnPaint;
    TNotifyEvent OnEnter;
    TNotifyEvent OnLeave;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    struct TBtnColors {
        QRgb face, downFace, shadow, light, dark;
    };
    static const TBtnColors standardColors;

    void InitBtns();
    void FitSize();
    void DrawBtn(std::uint8_t n, TBtnStatus s);
    void RedrawBtns();
    void ReleaseGroup(std::uint8_t k);
    std::uint8_t hitTest(int x, int y) const;
    int btnCount() const { return fRows * fColumns; }
    void setStatus(std::uint8_t n, TBtnStatus s);
    void invalidateControl();
    void newImage(int scale);
    void updateArea(const QRect& r);

    // The drawing primitives of the canvas, with half-open rectangles and lines that leave out
    // their end point.
    void setBrushColor(QRgb c);
    void fillRect(int x1, int y1, int x2, int y2);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void roundRect(int x1, int y1, int x2, int y2, int w, int h);
    void plot(int x, int y, QRgb c);
    bool beginCanvas();
    void endCanvas();

    std::uint8_t fBorder = 10;
    std::uint8_t fBtnHeight = 30;
    std::uint8_t fBtnSpacing = 5;
    TBtnShape fBtnShape = bs3D;
    std::uint8_t fBtnWidth = 40;
    std::uint8_t fBtnEdge = 1;
    std::uint8_t fColumns = 2;
    std::uint8_t fRows = 2;
    std::uint8_t btnState[noBtn + 1] = {};
    std::uint8_t fHotBtn = noBtn;
    const TBtnColors* btnColors = &standardColors;
    bool paintPending = true;

    QImage image;
    QPainter canvas;
    QRgb penColor = qRgb(0, 0, 0);
    int penWidth = 1;
    QPoint penPos;
    QRgb brushColor = qRgb(255, 255, 255);
    bool brushSolid = true;
    QFont canvasFont;
    QColor fontColor;
};

}  // namespace bt
