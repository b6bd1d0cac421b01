// The moves panel: frame and grid, the window of rows, row colours and the marker.
#include <QtTest>

#include "board_rig.h"

namespace {

// Reads pixels of the panel's canvas to check what the moves panel shows. gameWithMoves fills a
// game's list directly, a MovesPanel built on it has its picture ready at once, and the helpers
// turn that picture back into facts: how much of one colour a row holds, whether it is empty,
// which row carries the marker. The last two tests make a real move through BoardRig instead, so
// they also depend on the change reaching the panel through the rig's wiring.
const QRgb kBackground = qRgb(240, 240, 208);
const QRgb kGrid = qRgb(127, 127, 127);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// Rows are 20 pixels apart below a margin of 10: the header, row 0, starts at y 10, row 1 at 30
// and row 20 at 410.
int rowTop(int row) {
    return 20 * row + 10;
}

// Pixels of one colour inside the cells of a row (grid lines and margins left out).
int countInRow(const QImage& img, int row, QRgb color, int firstColumn = 1, int lastColumn = 5) {
    // Two pixels are skipped at both ends of a column, so a column of width w adds w - 4 pixels on
    // each of 18 lines. The expected total in rowEmpty uses the same margins, so change them
    // together.
    const auto& e = bt::MovesPanel::columnEdges;
    int n = 0;
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (int y = rowTop(row) + 1; y < rowTop(row) + 19; ++y)
            for (int x = e[c - 1] + 2; x < e[c] - 2; ++x) n += img.pixel(x, y) == color;
    return n;
}

bool rowEmpty(const QImage& img, int row) {
    const auto& e = bt::MovesPanel::columnEdges;
    return countInRow(img, row, kBackground) ==
           18 * ((e[5] - e[0]) - 4 * 5);  // every cell pixel is background
}

// Probes two points of the arrow that markerPicture checks: its top left red pixel and its tip at
// x 9, eight lines down. Gives 0 for no marker and -1 for more than one, so a marker left behind
// by a repaint fails the comparison too.
int markerRow(const QImage& img) {
    int found = 0;
    for (int r = 1; r <= 20; ++r)
        if (img.pixel(1, rowTop(r)) == kRed && img.pixel(9, rowTop(r) + 8) == kRed) {
            if (found) return -1;
            found = r;
        }
    return found;
}

// A game of `count` moves; moves from `searchStart` on were added by the search.
bt::Game gameWithMoves(int count, int moveNr, int searchStart) {
    bt::Game g;
    g.level = 3;
    bt::buildMoveTable(g);
    // Neighbouring moves get different indices (move 1 gets 2, move 39 gets 40, move 40 gets 1),
    // so a list scrolled by one row too many does not match by chance.
    for (int k = 1; k <= count; ++k) g.moveList[k].moveIndex = static_cast<uint8_t>(k % 40 + 1);
    g.lastMove = static_cast<uint8_t>(count);
    g.moveNr = static_cast<uint8_t>(moveNr);
    g.searchStart = static_cast<uint8_t>(searchStart);
    return g;
}

// The row as drawMoveRow draws a given move there, for comparing what the list shows.
QImage rowAsDrawn(const bt::Game& g, int row, int number) {
    bt::MovesPanel ref(&g);
    ref.drawMoveRow(row, number, g.moveList[number].moveIndex, g.moveList[number].link);
    // The copy starts at x 12, right of the 10 pixel marker, so a marked row still compares equal
    // to one drawn without it.
    return ref.canvas().copy(12, rowTop(row) + 1, 148, 18);
}

QImage rowOf(const bt::MovesPanel& p, int row) {
    return p.canvas().copy(12, rowTop(row) + 1, 148, 18);
}

}  // namespace

class MovesPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void markerPicture() {
        const QImage m = bt::MovesPanel::moveMarkerImage();
        QCOMPARE(m.size(), QSize(10, 18));
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool red = x >= 1 && x <= std::min(y, 17 - y) + 1;
                QCOMPARE(m.pixel(x, y), red ? kRed : qRgb(255, 255, 255));
            }
    }

    void freshPanel() {
        bt::Game g = gameWithMoves(0, 1, 1);
        bt::MovesPanel panel(&g);
        const QImage& img = panel.canvas();
        QCOMPARE(panel.rowsShown(), 20);
        QCOMPARE(img.pixel(0, 200), qRgb(96, 96, 96));     // raised frame, outer ring
        QCOMPARE(img.pixel(5, 200), qRgb(255, 255, 255));  // sunken frame, outer ring
        QCOMPARE(img.pixel(9, 200), kGrid);                // sunken frame, inner ring
        QCOMPARE(img.pixel(44, 200), kGrid);               // the two-pixel line at 45
        QCOMPARE(img.pixel(45, 200), kGrid);
        QCOMPARE(img.pixel(46, 200), kBackground);
        QCOMPARE(img.pixel(75, 200), kGrid);
        QCOMPARE(img.pixel(74, 200), kBackground);
        QCOMPARE(img.pixel(100, 29), kGrid);  // under the header, two pixels
        QCOMPARE(img.pixel(100, 30), kGrid);
        QCOMPARE(img.pixel(100, 31), kBackground);
        QCOMPARE(img.pixel(100, 410), kGrid);  // the last of the thin lines
        QCOMPARE(img.pixel(164, 410), kGrid);
        QCOMPARE(img.pixel(100, 429), kBackground);
        QVERIFY(countInRow(img, 0, kBlack) > 20);  // the header texts
        for (int r = 1; r <= 20; ++r) QVERIFY2(rowEmpty(img, r), qPrintable(QString::number(r)));
        QCOMPARE(markerRow(img), 1);
        QCOMPARE(img.pixel(0, rowTop(1) + 8), qRgb(96, 96, 96));  // white column: transparent
        QCOMPARE(img.pixel(1, rowTop(2)), qRgb(127, 127, 127));   // the frame's edge restored
    }

    void firstShownMove_data() {
        QTest::addColumn<int>("moveNr");
        QTest::addColumn<int>("first");
        QTest::newRow("start") << 1 << 0;
        QTest::newRow("last row") << 20 << 0;
        QTest::newRow("scrolled by one") << 21 << 1;
        QTest::newRow("replay at 25") << 25 << 5;
        QTest::newRow("play after 25 moves") << 26 << 6;
    }
    void firstShownMove() {
        QFETCH(int, moveNr);
        QFETCH(int, first);
        // The result is the number of moves scrolled off above row 1, so row 1 shows the move
        // after it: at moveNr 26 it is 6 and row 1 shows move 7.
        QCOMPARE(bt::MovesPanel::firstShownMove(moveNr, 20), first);
    }

    void windowOfRows_data() {
        QTest::addColumn<int>("lastMove");
        QTest::addColumn<int>("moveNr");
        QTest::addColumn<int>("firstShown");  // move on row 1
        QTest::addColumn<int>("lastShown");   // last move written; rows below it are empty
        QTest::newRow("play after 25 moves") << 25 << 26 << 7 << 25;
        QTest::newRow("replay at 25 of 30") << 30 << 25 << 6 << 25;
    }
    void windowOfRows() {
        QFETCH(int, lastMove);
        QFETCH(int, moveNr);
        QFETCH(int, firstShown);
        QFETCH(int, lastShown);
        const bt::Game g = gameWithMoves(lastMove, moveNr, moveNr);
        bt::MovesPanel panel(&g);
        for (int r = 1; r <= 20; ++r) {
            const int k = firstShown + r - 1;
            // With moves 7 to 25 shown, row 19 holds move 25 and row 20 would hold 26, so it must
            // be empty. In the replay case row 20 holds move 25, and moves 26 to 30 stay out of
            // sight.
            if (k <= lastShown)
                QCOMPARE(rowOf(panel, r), rowAsDrawn(g, r, k));
            else
                QVERIFY(rowEmpty(panel.canvas(), r));
        }
        QCOMPARE(markerRow(panel.canvas()), 20);
    }

    void fixedMovesGreenSearchMovesBlack() {
        bt::Game g = gameWithMoves(4, 5, 3);
        g.moveList[4].link = 1;
        bt::MovesPanel panel(&g);
        const QImage& img = panel.canvas();
        for (int r = 1; r <= 4; ++r) {
            // searchStart is 3, so moves 1 and 2 count as fixed and 3 and 4 as found by the
            // search.
            const bool fixed = r < 3;
            QVERIFY(countInRow(img, r, fixed ? kGreen : kBlack) > 10);
            QCOMPARE(countInRow(img, r, fixed ? kBlack : kGreen), 0);
        }
        QVERIFY(countInRow(img, 4, kBlack, 5, 5) > 3);  // "L"
        QCOMPARE(countInRow(img, 3, kBlack, 5, 5), 0);
        QCOMPARE(markerRow(img), 5);
    }

    void clearedListRepaintsEmpty() {
        BoardRig rig;
        rig.dragTo(QPoint(200, 210), QPoint(270, 150));
        QCOMPARE(int(rig.game().lastMove), 1);
        QVERIFY(!rowEmpty(rig.panel.canvas(), 1));
        // The test does not repaint the panel itself: the call gets only the game and the view,
        // and the view has to pass the change on.
        bt::clearMoveList(rig.game(), rig.view);
        QVERIFY(rowEmpty(rig.panel.canvas(), 1));
        QCOMPARE(markerRow(rig.panel.canvas()), 1);
    }

    void takeBackMovesTheMarkerUp() {
        BoardRig rig;
        rig.dragTo(QPoint(200, 210), QPoint(270, 150));
        QCOMPARE(markerRow(rig.panel.canvas()), 2);
        bt::takeBack(rig.game(), rig.view);
        QVERIFY(rowEmpty(rig.panel.canvas(), 1));
        QCOMPARE(markerRow(rig.panel.canvas()), 1);
    }
};

QTEST_MAIN(MovesPanelTest)
#include "moves_panel_test.moc"
