// Drawing of one help line, written in the help mark-up, on the help page's canvas.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <cstdint>
#include <string_view>

class QLabel;
class QPainter;

namespace bt {

inline const QColor pageColor{240, 240, 192};
inline const QColor markColor{216, 216, 216};
inline const QColor boxColor{96, 96, 96};

inline constexpr int helpLineSpacing = 24;
inline constexpr int helpTextLeft = 10;
inline constexpr int helpTabWidth = 150;

// "Arial" for a cell height (20, 17 or 24 in the help text), without antialiasing.
QFont helpFont(int cellHeight, bool bold, bool italic);

// Holds the style of the line being drawn and the open box; draws with the painter given,
// which stands on the help page's canvas.
class HelpLineRenderer {
  public:
    // subtitle receives the title lines; it may be null.
    HelpLineRenderer(QPainter& canvas, QLabel* subtitle);

    void resetLineStyle();
    // kind 0 closes the box, 1 draws a bar at x and advances x by 5, 2 extends the rules to x.
    void drawBoxMark(uint8_t kind, uint16_t& x, uint16_t y);
    // Line 0 of a page is its title; lines 1..24 are drawn at y = 24 x lineNr.
    void renderLine(std::string_view stored, uint8_t lineNr);

  private:
    void setFontHeight(int cellHeight);
    void applyFont();
    void penLine(int x1, int y1, int x2, int y2);
    void applyEscape(char letter, uint16_t& x, uint16_t y, int& yShift);
    void drawCharacter(uint16_t x, int top, char ch);

    QPainter& canvas;
    QLabel* subtitle;
    int fontHeight = 20;
    bool bold = false;
    bool italic = false;
    bool brushSolid = false;
    QColor brushColor = pageColor;
    QFontMetrics metrics;
    bool boxOpen = false;
    uint16_t boxX = 0;
};

}  // namespace bt
