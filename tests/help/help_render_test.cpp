// Drawing of help lines: every escape of the mark-up, checked on the pixels of the page canvas.
#include "ui/help/help_render.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>
#include <set>
#include <string>
#include <utility>

#include "ui/help/line_scramble.h"

namespace {

const QRgb page = bt::pageColor.rgb();
const QRgb mark = bt::markColor.rgb();
const QRgb box = bt::boxColor.rgb();
// Comparisons with ink are exact, so a blended edge pixel would count as neither ink nor page.
const QRgb ink = qRgb(0, 0, 0);

// Draws one plain line (scrambled first, as the store holds it) on a fresh page canvas.
QImage render(const std::string& plain, uint8_t lineNr, QLabel* subtitle = nullptr,
              int width = 800) {
    // RGB32 has no alpha, so pixel() returns opaque values that compare directly with the colours
    // above.
    QImage canvas(width, 610, QImage::Format_RGB32);
    canvas.fill(bt::pageColor);
    QPainter painter(&canvas);
    bt::HelpLineRenderer renderer(painter, subtitle);
    renderer.renderLine(bt::scramble(plain), lineNr);
    return canvas;
}

// Expected positions come from the metrics of the installed font instead of fixed numbers, so the
// tests do not depend on one font's widths. Both style flags are off, so this suits unstyled text
// only.
int advance(char ch, int cellHeight = 20) {
    return QFontMetrics(bt::helpFont(cellHeight, false, false))
        .horizontalAdvance(QChar::fromLatin1(ch));
}

// The page with the ink of the given image moved by (dx, dy).
QImage shifted(const QImage& image, int dx, int dy) {
    QImage moved(image.size(), image.format());
    moved.fill(bt::pageColor);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint to(x + dx, y + dy);
            // Only pure black is carried over; box and mark pixels are dropped, and so is ink that
            // would land outside the image.
            if (image.pixel(x, y) == ink && moved.rect().contains(to)) moved.setPixel(to, ink);
        }
    }
    return moved;
}

// Page-coloured pixels of the upper image count as transparent. It must be at least as large as
// the lower one, whose size drives the loops; the lower one is taken by value and changed as a
// copy.
QImage overlay(QImage under, const QImage& over) {
    for (int y = 0; y < under.height(); ++y) {
        for (int x = 0; x < under.width(); ++x) {
            if (over.pixel(x, y) != page) under.setPixel(x, y, over.pixel(x, y));
        }
    }
    return under;
}

QRect inkBounds(const QImage& image) {
    // A null rectangle united with a pixel gives just that pixel, so no start value is needed. An
    // image without ink returns the null rectangle, which titleLineIsNotInterpreted relies on.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == ink) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

}  // namespace

class HelpRenderTest : public QObject {
    Q_OBJECT
  private slots:
    void cellHeightsGiveFontsOfThatCell();
    void tabsGoToTheNextMultipleOf150();
    void boxBarsAndRulesAtExactPixels();
    void boxStaysOpenUntilNormalOrLineEnd();
    void markedTextHasGreyCellsUntilNormal();
    void raisedAndLoweredTextSitAtTheirRows();
    void equivalentMarkUpDrawsTheSame_data();
    void equivalentMarkUpDrawsTheSame();
    void styleAndSizeEscapesChangeTheText();
    void titleLineIsNotInterpreted();
    void emptyLinesDrawNothing();
};

void HelpRenderTest::cellHeightsGiveFontsOfThatCell() {
    for (int cell : {17, 20, 24}) {
        const QFontMetrics fm(bt::helpFont(cell, false, false));
        // Ascent plus descent has to fill the cell, with at most one pixel to spare: a cell of 20
        // accepts 19 or 20. A font merely given pixel size 20 could be taller and run out of its
        // cell.
        QVERIFY2(fm.ascent() + fm.descent() <= cell, qPrintable(QString::number(cell)));
        QVERIFY(fm.ascent() + fm.descent() >= cell - 1);
    }
}

void HelpRenderTest::tabsGoToTheNextMultipleOf150() {
    // Single letters drawn at the left margin, x 10, serve as stamps from which the expected
    // pictures are put together.
    const QImage a = render("a", 1);
    const QImage b = render("b", 1);
    // a at x 10, b at x 150; a tab met at x 150 goes on to 300.
    QCOMPARE(render("a\\Tb", 1), overlay(a, shifted(b, 140, 0)));
    QCOMPARE(render("\\Tb", 1), shifted(b, 140, 0));
    // The first tab goes from 10 to 150 and the second from 150 to 300, so b moves by 300 - 10 =
    // 290.
    QCOMPARE(render("\\T\\Tb", 1), shifted(b, 290, 0));
}

// Line 3 (y 72): the box pen is 2 pixels wide; a line covers its path and the row above it
// (horizontal) or the column left of it (vertical), and leaves out its end point.
void HelpRenderTest::boxBarsAndRulesAtExactPixels() {
    const QImage image = render("\\[ok\\[", 3);
    // The opening bar stands at x 10 and text resumes 5 pixels to its right, hence 15. xe, after
    // the k, is where the closing bar stands.
    const int xk = 15 + advance('o');
    const int xe = xk + advance('k');

    std::set<std::pair<int, int>> boxPixels;
    // The line's top is 72, and the bars run from 67 down to 97 with the end point left out, so 96
    // is their last row.
    for (int y = 67; y <= 96; ++y) {
        for (int x : {9, 10, xe - 1, xe}) boxPixels.insert({x, y});
    }
    // The rules lie at y 67 and 97, each with the row above it, and stop before xe.
    for (int x = 10; x <= xe - 1; ++x) {
        for (int y : {66, 67, 96, 97}) boxPixels.insert({x, y});
    }
    // The scanned area is larger than the box, and the comparison works both ways: a missing box
    // pixel fails, and so does a stray one outside.
    for (int y = 50; y < 110; ++y) {
        for (int x = 0; x < xe + 20; ++x) {
            const bool expected = boxPixels.count({x, y}) != 0;
            QVERIFY2((image.pixel(x, y) == box) == expected,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    // o stands at x 15 and k right after it, both at the line's top.
    const QRect inside(11, 68, xe - 12, 28);
    // The inside rectangle leaves out the bar and rule pixels, so it can be compared with letters
    // drawn without a box. The o moves from 10 to 15, the k from 10 to xk.
    const QImage letters =
        overlay(shifted(render("o", 3), 5, 0), shifted(render("k", 3), xk - 10, 0));
    QCOMPARE(image.copy(inside), letters.copy(inside));
}

void HelpRenderTest::boxStaysOpenUntilNormalOrLineEnd() {
    const int xe = 15 + advance('o') + advance('k');
    const int xm = xe + 5;  // the next character starts 5 pixels right of the closing bar
    const int xn = xm + advance('m');
    // The second bar does not end the box: the rules at y 67 and 97 go on over the m until the
    // line ends.
    const QImage open = render("\\[ok\\[mn", 3);
    for (int x = xe + 1; x < xn; ++x) {
        QCOMPARE(open.pixel(x, 67), box);
        QCOMPARE(open.pixel(x, 97), box);
    }
    QCOMPARE(open.pixel(xn, 67), page);  // the rules end at the last character's left edge

    const QImage closed = render("\\[ok\\[m\\Nn", 3);
    // The rules again reach the left edge of the last character before the end. With \N after the
    // m that edge is xm, so the m itself is not covered.
    QCOMPARE(closed.pixel(xm - 1, 67), box);
    QCOMPARE(closed.pixel(xm, 67), page);
}

void HelpRenderTest::markedTextHasGreyCellsUntilNormal() {
    const QImage image = render("\\Mab\\Nc", 1);
    const int xb = 10 + advance('a');
    const int xc = xb + advance('b');
    const int xEnd = xc + advance('c');
    for (int y = 20; y < 50; ++y) {
        for (int x = 5; x < xEnd + 5; ++x) {
            const bool inMarkedCells = x >= 10 && x < xc && y >= 24 && y < 44;
            const QRgb pixel = image.pixel(x, y);
            // Letters may cover either background. Each remaining pixel must be exactly mark or
            // page, which also rules out smoothed glyph edges.
            if (pixel == ink) continue;
            QVERIFY2(pixel == (inMarkedCells ? mark : page),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    // The loop skips ink, so the first and last pixel of the grey area are pinned separately.
    QCOMPARE(image.pixel(10, 24), mark);
    QCOMPARE(image.pixel(xc - 1, 43), mark);
}

void HelpRenderTest::raisedAndLoweredTextSitAtTheirRows() {
    const QImage small = render("\\SH", 2);
    const QRect smallInk = inkBounds(small);
    QVERIFY(smallInk.top() >= 48 && smallInk.bottom() < 48 + 17);
    // \P and \B use the same small font as \S, moved up 5 pixels and down 7.
    QCOMPARE(render("\\PH", 2), shifted(small, 0, -5));
    QCOMPARE(render("\\BH", 2), shifted(small, 0, 7));
}

void HelpRenderTest::equivalentMarkUpDrawsTheSame_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("same");
    // The pairs fix these rules: case does not matter; an unknown escape vanishes with its letter,
    // as does a lone backslash at the end; a doubled backslash acts as one. A later style replaces
    // an earlier one, and so does a later size, but style and size are independent, so their order
    // is free. \N resets them together with the marking.
    const std::pair<const char*, const char*> cases[] = {
        {"\\fa\\nb", "\\Fa\\Nb"},
        {"\\ia", "\\Ia"},
        {"\\la", "\\La"},
        {"\\sa", "\\Sa"},
        {"\\pa", "\\Pa"},
        {"\\ba", "\\Ba"},
        {"\\ma", "\\Ma"},
        {"a\\tb", "a\\Tb"},
        {"\\Xab", "ab"},
        {"a\\qb", "ab"},
        {"a\\1b", "ab"},
        {"ab\\", "ab"},
        {"\\\\Fa", "\\Fa"},
        {"\\F\\Ia", "\\Ia"},
        {"\\I\\Fa", "\\Fa"},
        {"\\L\\Sa", "\\Sa"},
        {"\\P\\Sa", "\\Sa"},
        {"\\S\\Fa", "\\F\\Sa"},
        {"\\F\\I\\L\\P\\M\\Nab", "ab"},
        {"\\B\\S\\Nab", "ab"},
    };
    for (const auto& [line, same] : cases) {
        QTest::newRow(line) << QString::fromLatin1(line) << QString::fromLatin1(same);
    }
}

void HelpRenderTest::equivalentMarkUpDrawsTheSame() {
    QFETCH(QString, line);
    QFETCH(QString, same);
    // Two escapes that both did nothing would pass here; styleAndSizeEscapesChangeTheText covers
    // that gap for F, I, L and S.
    QCOMPARE(render(line.toStdString(), 4), render(same.toStdString(), 4));
}

void HelpRenderTest::styleAndSizeEscapesChangeTheText() {
    const QImage plain = render("Help", 1);
    for (const char* line : {"\\FHelp", "\\IHelp", "\\LHelp", "\\SHelp"}) {
        QVERIFY2(render(line, 1) != plain, line);
    }
    // Both sides draw the same word, so a difference in ink height can only come from the size.
    QVERIFY(inkBounds(render("\\LHelp", 1)).height() > inkBounds(plain).height());
    QVERIFY(inkBounds(render("\\SHelp", 1)).height() < inkBounds(plain).height());
}

void HelpRenderTest::titleLineIsNotInterpreted() {
    QLabel subtitle;
    const QImage image = render("Keys \\F and \\[boxes\\[", 0, &subtitle);
    QCOMPARE(subtitle.text(), QStringLiteral("Keys \\F and \\[boxes\\["));
    QCOMPARE(inkBounds(image), QRect());
    // inkBounds sees black only, so a pixel at the left margin is read as well to catch another
    // colour there.
    QCOMPARE(image.pixel(10, 5), page);
}

void HelpRenderTest::emptyLinesDrawNothing() {
    // Starts with a text so that clearing the label can be seen.
    QLabel subtitle(QStringLiteral("old title"));
    QImage canvas(800, 610, QImage::Format_RGB32);
    canvas.fill(bt::pageColor);
    // QImage shares its data until one side is written, so this copy stays unpainted when the
    // canvas is drawn on.
    const QImage blank = canvas;
    {
        // The inner block ends the painter before the canvas is compared.
        QPainter painter(&canvas);
        bt::HelpLineRenderer renderer(painter, &subtitle);
        renderer.renderLine(std::string(1, '\x30'), 0);  // one stored character: empty title
        renderer.renderLine(std::string(1, '\x30'), 5);
        // Here not even the one stored character is present, and the renderer has to cope with
        // that too.
        renderer.renderLine(std::string(), 6);
    }
    QCOMPARE(subtitle.text(), QString());
    QCOMPARE(canvas, blank);
}

QTEST_MAIN(HelpRenderTest)
#include "help_render_test.moc"
