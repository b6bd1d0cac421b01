// Board box of every level, slot rectangles and the hit test's edges.
#include "ui/board/board_geometry.h"

#include <QtTest>

using bt::BoardBox;
using bt::PixelRect;
using bt::Slot;

// Plain coordinate arithmetic is tested here without a widget: level to box, stack and row to
// rectangle, and pixel back to stack and row. Each _data slot fills a table, and Qt Test runs the
// slot of the same name once per row, so a column's name and type must match its QFETCH. Right and
// bottom edges are exclusive.
class BoardGeometryTest : public QObject {
    Q_OBJECT

  private slots:
    // The box stays centred on (340, 200): at level 1, 230 and 450 average 340, and 110 and 290
    // average 200. Each level adds 70 pixels of width, from 220 up to 640.
    void boardBox_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::newRow("1") << 1 << 230 << 110 << 450 << 290;
        QTest::newRow("2") << 2 << 195 << 65 << 485 << 335;
        QTest::newRow("3") << 3 << 160 << 65 << 520 << 335;
        QTest::newRow("4") << 4 << 125 << 50 << 555 << 350;
        QTest::newRow("5") << 5 << 90 << 35 << 590 << 365;
        QTest::newRow("6") << 6 << 55 << 20 << 625 << 380;
        QTest::newRow("7") << 7 << 20 << 5 << 660 << 395;
    }
    void boardBox() {
        QFETCH(int, level);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QCOMPARE(bt::boardBoxFor(level), (BoardBox{left, top, right, bottom}));
    }

    // A slot starts at box left + 10 + 70 * (stack - 1) and box top + 10 + 30 * (rows - row).
    // Level 1, row 1: 110 + 10 + 90 = 210. Row 0, the home marker, sits 10 lower than the formula
    // gives.
    void blockRect_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("stack");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // Level 1: rows 4, box at (230, 110).
        QTest::newRow("top row") << 1 << 1 << 4 << 240 << 120;
        QTest::newRow("bottom row") << 1 << 1 << 1 << 240 << 210;
        QTest::newRow("home marker 10 below row 1") << 1 << 1 << 0 << 240 << 250;
        QTest::newRow("third stack marker") << 1 << 3 << 0 << 380 << 250;
        // Level 7: rows 11, box at (20, 5).
        QTest::newRow("level 7 last stack top") << 7 << 9 << 11 << 590 << 15;
        QTest::newRow("level 7 home marker") << 7 << 9 << 0 << 590 << 355;
    }
    void blockRect() {
        QFETCH(int, level);
        QFETCH(int, stack);
        QFETCH(int, row);
        QFETCH(int, left);
        QFETCH(int, top);
        // Holds only for levels 1 and 7, the two in the table; another level needs its row count
        // here.
        const int rows = level == 1 ? 4 : 11;
        QCOMPARE(bt::slotRect(bt::boardBoxFor(level), rows, stack, row),
                 (PixelRect{left, top, left + 60, top + 30}));
    }

    // Level 3: box (160, 65, 520, 335), rows 7; the slot of stack 1, row 7 is at (170, 75).
    void hitTest_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("stack");  // 0: miss
        QTest::addColumn<int>("row");
        // mx and my are offsets within a slot, repeating every 70 and 30 pixels: x 242 is 72 past
        // 170, so mx 2 of stack 2.
        QTest::newRow("mx 1") << 171 << 90 << 0 << 0;
        QTest::newRow("mx 2") << 172 << 90 << 1 << 7;
        QTest::newRow("mx 58") << 228 << 90 << 1 << 7;
        QTest::newRow("mx 59") << 229 << 90 << 0 << 0;
        QTest::newRow("my 0") << 200 << 75 << 0 << 0;
        QTest::newRow("my 1") << 200 << 76 << 1 << 7;
        QTest::newRow("my 29") << 200 << 104 << 1 << 7;
        QTest::newRow("my 0 of the row below") << 200 << 105 << 0 << 0;
        QTest::newRow("row 1") << 200 << 284 << 1 << 1;
        QTest::newRow("second stack mx 2") << 242 << 90 << 2 << 7;
        QTest::newRow("last stack mx 58") << 508 << 90 << 5 << 7;
        QTest::newRow("well frame left of slots") << 169 << 90 << 0 << 0;
        QTest::newRow("home marker") << 200 << 310 << 0 << 0;
        QTest::newRow("above the wells") << 200 << 70 << 0 << 0;
    }
    void hitTest() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, stack);
        QFETCH(int, row);
        const auto hit = bt::hitTest(bt::boardBoxFor(3), 7, x, y);
        // A failed QVERIFY leaves the function, so an empty hit is not dereferenced below.
        if (stack == 0) {
            QVERIFY(!hit);
        } else {
            QVERIFY(hit);
            QCOMPARE(*hit, (Slot{stack, row}));
        }
    }
};

QTEST_MAIN(BoardGeometryTest)
#include "board_geometry_test.moc"
