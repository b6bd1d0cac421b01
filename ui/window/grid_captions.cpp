// The captions of the window's two button grids, drawn by the window onto the grids' canvas.
#include "ui/window/grid_captions.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/paint/cell_font.h"
#include "ui/window/window_layout.h"

namespace bt {

namespace {

// The caption of a button of a button grid, centred with whole-pixel halves. The text's height
// is the font's cell height (ascent + descent).
void drawBtnCaption(ButtonGrid& grid, uint8_t index, const QString& text) {
    QPainter& canvas = grid.painter();
    const QFontMetrics fm(canvas.font());
    const QRect r = grid.buttonRect(index);
    const int x = r.left() + (grid.buttonWidth() - fm.horizontalAdvance(text)) / 2;
    const int y = r.top() + (grid.buttonHeight() - (fm.ascent() + fm.descent())) / 2;
    canvas.drawText(x, y + fm.ascent(), text);
}

}  // namespace

void paintModeCaption(ButtonGrid& grid, uint8_t index, ButtonState status) {
    grid.painter().setFont(cellHeightFont(18, status != ButtonState::flat));
    drawBtnCaption(grid, index, QString::fromLatin1(kModeCaptions[index]));
}

void paintLevelCaption(ButtonGrid& grid, uint8_t index, ButtonState status) {
    QPainter& canvas = grid.painter();
    canvas.setFont(cellHeightFont(18, status != ButtonState::flat));
    canvas.setPen(grid.isEnabled() ? QColor(Qt::black) : kSilver);
    drawBtnCaption(grid, index, QString::number(index + 1));
}

}  // namespace bt
