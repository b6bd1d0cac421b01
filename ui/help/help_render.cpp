// The help mark-up: escapes for size, style, marking, tabs and boxes, drawn one character at a
// time.
#include "ui/help/help_render.h"

#include <QLabel>
#include <QPainter>
#include <string>

#include "ui/help/line_scramble.h"
#include "ui/paint/cell_font.h"

namespace bt {

// The mark-up's heights are cell heights; text stands with its cell's top at the given y.
QFont helpFont(int cellHeight, bool bold, bool italic) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(cellPixelSize(cellHeight));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    return font;
}

HelpLineRenderer::HelpLineRenderer(QPainter& canvas, QLabel* subtitle)
    : canvas(canvas), subtitle(subtitle), metrics(helpFont(20, false, false)) {
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setRenderHint(QPainter::TextAntialiasing, false);
    canvas.setBackgroundMode(Qt::TransparentMode);
}

void HelpLineRenderer::resetLineStyle() {
    brushColor = pageColor;
    brushSolid = false;
    canvas.setPen(Qt::black);
    bold = false;
    italic = false;
    fontHeight = 20;
    applyFont();
}

void HelpLineRenderer::setFontHeight(int cellHeight) {
    fontHeight = cellHeight;
    applyFont();
}

void HelpLineRenderer::applyFont() {
    const QFont font = helpFont(fontHeight, bold, italic);
    canvas.setFont(font);
    metrics = QFontMetrics(font);
}

// A line of the 2-pixel box pen: the pixels of the path and, across it, those of the row above
// (a horizontal line) or the column to the left (a vertical one); the end point is left out.
// So MoveTo(10, 67) LineTo(10, 97) covers columns 9..10, rows 67..96, and
// MoveTo(10, 67) LineTo(15, 67) covers columns 10..14, rows 66..67.
void HelpLineRenderer::penLine(int x1, int y1, int x2, int y2) {
    if (y1 == y2 && x1 != x2) {
        const int left = x1 < x2 ? x1 : x2 + 1;
        const int right = x1 < x2 ? x2 - 1 : x1;
        canvas.fillRect(left, y1 - 1, right - left + 1, 2, boxColor);
    } else if (x1 == x2 && y1 != y2) {
        const int top = y1 < y2 ? y1 : y2 + 1;
        const int bottom = y1 < y2 ? y2 - 1 : y1;
        canvas.fillRect(x1 - 1, top, 2, bottom - top + 1, boxColor);
    }
}

void HelpLineRenderer::drawBoxMark(uint8_t kind, uint16_t& x, uint16_t y) {
    if (kind == 0) {
        boxOpen = false;
        return;
    }
    if (kind == 2 && !boxOpen) return;
    const int top = y - 5;
    const int bottom = y + 25;
    if (kind == 1) {
        if (boxOpen) {
            penLine(boxX, top, x, top);
            penLine(boxX, bottom, x, bottom);
        }
        boxOpen = true;
        boxX = x;
        penLine(boxX, top, boxX, bottom);
        x = static_cast<uint16_t>(x + 5);
    } else if (kind == 2) {
        penLine(boxX, top, x, top);
        penLine(boxX, bottom, x, bottom);
        boxX = x;
    }
}

void HelpLineRenderer::drawCharacter(uint16_t x, int top, char ch) {
    const QChar glyph = QChar::fromLatin1(ch);
    if (brushSolid) {
        canvas.fillRect(x, top, metrics.horizontalAdvance(glyph), fontHeight, brushColor);
    }
    canvas.drawText(x, top + metrics.ascent(), QString(glyph));
}

// One escape letter of the help text: a font, a mark colour, a tab stop or a key box.
void HelpLineRenderer::applyEscape(char letter, uint16_t& x, uint16_t y, int& yShift) {
    switch (letter) {
        case 'B':
            setFontHeight(17);
            yShift = 7;
            break;
        case 'F':
            bold = true;
            italic = false;
            applyFont();
            break;
        case 'I':
            italic = true;
            bold = false;
            applyFont();
            break;
        case 'L':
            setFontHeight(24);
            yShift = 0;
            break;
        case 'M':
            brushColor = markColor;
            brushSolid = true;
            break;
        case 'N':
            bold = false;
            italic = false;
            brushColor = pageColor;
            brushSolid = false;
            setFontHeight(20);
            drawBoxMark(0, x, y);
            yShift = 0;
            break;
        case 'P':
            setFontHeight(17);
            yShift = -5;
            break;
        case 'S':
            setFontHeight(17);
            yShift = 0;
            break;
        case 'T':
            x = static_cast<uint16_t>(x / helpTabWidth * helpTabWidth + helpTabWidth);
            break;
        case '[':
            drawBoxMark(1, x, y);
            break;
        default:
            break;
    }
}

void HelpLineRenderer::renderLine(std::string_view stored, uint8_t lineNr) {
    const std::string text = descramble(stored);
    if (lineNr == 0) {
        if (subtitle != nullptr) subtitle->setText(QString::fromLatin1(text.data(), text.size()));
        return;
    }
    int yShift = 0;
    uint16_t x = helpTextLeft;
    const auto y = static_cast<uint16_t>(helpLineSpacing * lineNr);
    drawBoxMark(0, x, y);
    resetLineStyle();
    bool escapePending = false;
    for (const char ch : text) {
        if (ch == '\\') {
            escapePending = true;
        } else if (escapePending) {
            escapePending = false;
            applyEscape((ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch, x, y,
                        yShift);
        } else {
            drawCharacter(x, y + yShift, ch);
            drawBoxMark(2, x, y);
            x = static_cast<uint16_t>(x + metrics.horizontalAdvance(QChar::fromLatin1(ch)));
        }
    }
}

}  // namespace bt
