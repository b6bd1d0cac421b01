// The "arial" face at a given character-cell height.
#include "ui/paint/cell_font.h"

#include <QFontMetrics>

namespace bt {

int cellPixelSize(int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    int px = cellHeight;
    for (; px > 1; --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        if (fm.ascent() + fm.descent() <= cellHeight) break;
    }
    return px;
}

QFont cellHeightFont(int cellHeight, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(QFont::NoAntialias);  // glyphs in the text colour only
    font.setBold(bold);
    font.setPixelSize(cellPixelSize(cellHeight));
    return font;
}

}  // namespace bt
