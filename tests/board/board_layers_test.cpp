// Pixels of the board layers and the repaint protocol between layers and screen.
#include <QPainter>
#include <QtTest>

#include "board_rig.h"
#include "ui/board/board_canvas.h"
#include "ui/board/board_colors.h"
#include "ui/paint/shaded_frame.h"

using bt::BoardCanvas;
using bt::PixelRect;

namespace {

// Background of a cleared well; hatch lines are drawn in the same colour.
const QRgb kEmpty = rgb(240, 240, 208);

// The texture grey of pixel (x, y) of the first board: the generator's (y * 680 + x + 1)-th value.
QRgb firstTexturePixel(int x, int y) {
    // Seed 0 matches a fresh canvas. The product wraps modulo 2^32, which is defined for uint32_t.
    // Border pixels use up values too, so (1, 1) gets value 682.
    uint32_t seed = 0;
    for (int i = 0; i <= y * 680 + x; ++i) seed = seed * 134775813u + 1u;
    // The top four bits give 0 to 15, so the greys run from 240 down to 210.
    const int v = static_cast<int>(seed >> 28);
    return grey(240 - 2 * v);
}

}  // namespace

// Two layers with a dirty box each are followed here. Drawing a block or well changes the board
// layer and widens its box; flushBoard copies that box to the view layer and hands it on as view
// dirty; flushView copies it to the screen. Plain BoardCanvas objects serve the pixel checks,
// BoardRig those that follow the copies. PixelRect holds exclusive right and bottom edges, while
// QRect takes width and height.
class BoardLayersTest : public QObject {
    Q_OBJECT

  private slots:
    // A frame is five one-pixel rings, alike on all four sides. The right edge 70 is exclusive, so
    // ring i lies at x 10 + i and 69 - i: the innermost at 14 and 65.
    void frameRings() {
        QImage img(80, 60, QImage::Format_RGB32);
        for (bool raised : {true, false}) {
            img.fill(Qt::red);
            {
                QPainter p(&img);
                if (raised)
                    bt::drawRaisedFrame(p, 10, 10, 70, 50);
                else
                    bt::drawSunkenFrame(p, 10, 10, 70, 50);
            }
            const int raisedGreys[5] = {96, 127, 159, 191, 223};
            const int sunkenGreys[5] = {255, 223, 191, 159, 127};
            for (int i = 0; i < 5; ++i) {
                const QRgb g = grey(raised ? raisedGreys[i] : sunkenGreys[i]);
                QCOMPARE(img.pixel(10 + i, 30), g);
                QCOMPARE(img.pixel(69 - i, 30), g);
                QCOMPARE(img.pixel(40, 10 + i), g);
                QCOMPARE(img.pixel(40, 49 - i), g);
            }
            QCOMPARE(img.pixel(15, 30), qRgb(255, 0, 0));  // inside untouched
            QCOMPARE(img.pixel(9, 30), qRgb(255, 0, 0));
            QCOMPARE(img.pixel(70, 30), qRgb(255, 0, 0));
            QCOMPARE(img.pixel(40, 50), qRgb(255, 0, 0));
        }
    }

    // Level 3: box (160, 65, 520, 335), rows 7.
    void neighbouringWellsTouchWhite() {
        BoardCanvas c;
        c.drawBoard(3);
        QCOMPARE(c.boardBitmap().pixel(160, 150), grey(96));   // board's outer ring
        QCOMPARE(c.boardBitmap().pixel(165, 150), grey(255));  // well 1 outer ring
        QCOMPARE(c.boardBitmap().pixel(169, 150), grey(127));  // well 1 inner ring
        // Well 1 has its frame at x 165 to 169, its slots at 170 to 229 and its frame again at 230
        // to 234. Well 2 starts at 235, so two white outer rings meet.
        QCOMPARE(c.boardBitmap().pixel(234, 150), grey(255));  // well 1 right outer ring
        QCOMPARE(c.boardBitmap().pixel(235, 150), grey(255));  // well 2 left outer ring
    }

    void wellInsideAfterClear() {
        BoardCanvas c;
        c.drawBoard(3);
        // Without this flush the markers would be merged into the dirty box compared below.
        c.flushBoard();  // the home markers' rectangles
        c.clearStackWell(1);
        QCOMPARE(c.boardDirty(), (PixelRect{170, 75, 230, 285}));
        for (const QPoint p :
             {QPoint(170, 75), QPoint(229, 75), QPoint(170, 284), QPoint(229, 284)})
            QCOMPARE(c.boardBitmap().pixel(p), kEmpty);
        QCOMPARE(c.boardBitmap().pixel(169, 75), grey(127));
        QCOMPARE(c.boardBitmap().pixel(170, 285), grey(127));
    }

    // Inside its 60 x 30 slot a resting block leaves two pixels free at the left and right and one
    // above and below, so the outline spans x 172 to 227 and y 256 to 283.
    void blockOutlineAndMargins() {
        BoardCanvas c;
        c.drawBoard(3);
        c.clearStackWell(1);
        c.drawBlock(1, 1, 5, false);  // slot (170, 255, 230, 285)
        const QImage& b = c.boardBitmap();
        for (const QPoint p : {QPoint(172, 256), QPoint(227, 256), QPoint(172, 283),
                               QPoint(227, 283), QPoint(200, 256), QPoint(172, 270)})
            QCOMPARE(b.pixel(p), qRgb(0, 0, 0));
        QCOMPARE(b.pixel(173, 257), qRgb(0, 0, 255));
        QCOMPARE(b.pixel(200, 270), qRgb(0, 0, 255));  // no number without the box
        for (const QPoint p : {QPoint(170, 256), QPoint(171, 270), QPoint(228, 256),
                               QPoint(229, 283), QPoint(200, 255), QPoint(200, 284)})
            QCOMPARE(b.pixel(p), kEmpty);
    }

    void homeMarkerCarriesItsNumber() {
        BoardCanvas c;
        c.drawBoard(1);  // markers at y 250..280 in red, orange, yellow
        const QImage& b = c.boardBitmap();
        const QRgb faces[3] = {rgb(255, 0, 0), rgb(255, 192, 0), rgb(255, 255, 0)};
        for (int s = 1; s <= 3; ++s) {
            const int left = 240 + 70 * (s - 1);
            QCOMPARE(b.pixel(left + 3, 252), faces[s - 1]);
            QCOMPARE(b.pixel(left + 2, 251), qRgb(0, 0, 0));
            // The glyph depends on the font, so black pixels are counted, not compared one by one.
            // The searched area keeps clear of the block's black outline, which would otherwise
            // count.
            int black = 0;  // the digit, somewhere in the middle of the block
            for (int y = 255; y < 276; ++y)
                for (int x = left + 20; x < left + 44; ++x) black += b.pixel(x, y) == qRgb(0, 0, 0);
            QVERIFY2(black > 5, "no number drawn");
        }
    }

    // A hatch line covers pixels whose x and y agree modulo 4, in canvas coordinates and not from
    // the slot's corner. Stacks lie 70 apart, which shifts the pattern by 2: 172 and 256 both
    // leave 0, but 242 leaves 2.
    void hatchingCorners() {
        BoardCanvas c;
        c.drawBoard(3);
        // Stack 1: (172, 256) agree in their low bits; stack 2: (242, 256) do not.
        for (int stack : {1, 2}) {
            c.drawBlock(stack, 1, 4, false);
            const PixelRect r = c.blockRect(stack, 1);
            c.hatchRect(r);
            const QImage& b = c.boardBitmap();
            const bool set = ((r.left + 2) & 3) == ((r.top + 1) & 3);
            QCOMPARE(b.pixel(r.left + 2, r.top + 1), set ? kEmpty : qRgb(0, 0, 0));
            const int xl = r.right - 3;
            const int yl = r.bottom - 2;
            QCOMPARE(b.pixel(xl, yl), (xl & 3) == (yl & 3) ? kEmpty : qRgb(0, 0, 0));
            // Along a row, every fourth pixel inside the block carries the line.
            const int y = r.top + 10;
            for (int x = r.left + 3; x < r.right - 3; ++x)
                QCOMPARE(b.pixel(x, y), (x & 3) == (y & 3) ? kEmpty : qRgb(0, 255, 0));
        }
    }

    void textureFromTheGenerator() {
        BoardCanvas first;
        first.drawBoard(1);
        const QImage& b = first.boardBitmap();
        QCOMPARE(b.pixel(0, 0), qRgb(0, 0, 0));  // black border
        QCOMPARE(b.pixel(679, 399), qRgb(0, 0, 0));
        for (const QPoint p :
             {QPoint(1, 1), QPoint(2, 1), QPoint(3, 1), QPoint(1, 2), QPoint(100, 50)})
            QCOMPARE(b.pixel(p), firstTexturePixel(p.x(), p.y()));

        // Each canvas runs its own sequence from the same seed, so two first boards are equal.
        BoardCanvas again;
        again.drawBoard(1);
        QCOMPARE(again.boardBitmap(), b);

        again.drawBoard(1);  // the sequence goes on
        int differ = 0;
        // With 16 greys some of the 99 pixels match by chance, so not all of them have to differ.
        for (int x = 1; x < 100; ++x) differ += again.boardBitmap().pixel(x, 1) != b.pixel(x, 1);
        QVERIFY(differ > 50);
    }

    void floatingSizes() {
        BoardCanvas c;
        c.drawBoard(3);
        // Both dirty boxes must be empty before drawFloating, or the boxes compared at the end
        // would hold earlier changes. flushBoard fills the view's box, so takeViewDirty has to
        // come second.
        c.flushBoard();
        c.takeViewDirty();
        const QImage boardBefore = c.boardBitmap();
        // A floating block is larger than a resting one, 76 x 33 against 56 x 28, and starts up
        // and left of the flight's position: 300 - 8 = 292 and 200 - 4 = 196.
        bt::Flight f;
        f.x = 300;
        f.y = 200;
        f.count = 2;
        f.color1 = 1;
        f.color2 = 4;
        c.drawFloating(f);
        const QImage& v = c.viewBitmap();
        // Lower block: outline x 292..367, y 196..228 (76 x 33).
        for (const QPoint p :
             {QPoint(292, 196), QPoint(367, 196), QPoint(292, 228), QPoint(367, 228)})
            QCOMPARE(v.pixel(p), qRgb(0, 0, 0));
        QCOMPARE(v.pixel(293, 197), qRgb(255, 0, 0));
        QCOMPARE(v.pixel(366, 227), qRgb(255, 0, 0));
        QVERIFY(v.pixel(291, 210) != qRgb(0, 0, 0));
        QVERIFY(v.pixel(368, 210) != qRgb(0, 0, 0));
        QVERIFY(v.pixel(300, 229) != qRgb(0, 0, 0));
        // Upper block 35 pixels higher, y 161..193, with a two-pixel gap.
        QCOMPARE(v.pixel(292, 161), qRgb(0, 0, 0));
        QCOMPARE(v.pixel(367, 193), qRgb(0, 0, 0));
        QCOMPARE(v.pixel(300, 180), qRgb(0, 255, 0));
        QCOMPARE(v.pixel(300, 194), c.boardBitmap().pixel(300, 194));
        QCOMPARE(v.pixel(300, 195), c.boardBitmap().pixel(300, 195));
        QVERIFY(v.pixel(300, 160) != qRgb(0, 0, 0));

        // The board's box is marked although that layer is unchanged: the next flushBoard then
        // copies the board over the floating image and so wipes it.
        QCOMPARE(c.boardDirty(), (PixelRect{290, 160, 370, 230}));
        QCOMPARE(c.viewDirty(), (PixelRect{290, 160, 370, 230}));
        QCOMPARE(c.boardBitmap(), boardBefore);  // the board layer never holds a floating block
    }

    void emptyFlushCopiesNothing() {
        BoardRig rig;
        const auto board = rig.board.canvas().boardCopies().copies;
        const auto view = rig.board.viewCopies().copies;
        rig.board.flushBoard();
        rig.board.flushView();
        QCOMPARE(rig.board.canvas().boardCopies().copies, board);
        QCOMPARE(rig.board.viewCopies().copies, view);
    }

    void markAfterFlushStartsAfresh() {
        BoardRig rig;
        rig.board.markBoardDirty({10, 10, 20, 20});
        rig.board.flushBoard();
        rig.board.flushView();
        // Had the first mark survived, the merged box would start at (10, 10) and measure 100 x
        // 100.
        rig.board.markBoardDirty({100, 100, 110, 110});
        QCOMPARE(rig.board.canvas().boardDirty(), (PixelRect{100, 100, 110, 110}));
        rig.board.flushBoard();
        rig.board.flushView();
        QCOMPARE(rig.board.viewCopies().last, QRect(100, 100, 10, 10));
    }

    void farChangesCopyTheirBoundingBox() {
        BoardRig rig;
        // A change between the two marked ones, not marked itself, comes along; the test
        // writes into the layer behind the drawing routines' back.
        QImage& board = const_cast<QImage&>(rig.board.canvas().boardBitmap());
        board.setPixel(300, 150, qRgb(1, 2, 3));
        rig.board.markBoardDirty({10, 10, 20, 20});
        rig.board.markBoardDirty({600, 300, 610, 310});
        rig.board.flushBoard();
        // Marks merge into one rectangle and are not kept as a list: 10 to 610 and 10 to 310 give
        // 600 x 300.
        QCOMPARE(rig.board.canvas().boardCopies().last, QRect(10, 10, 600, 300));
        QCOMPARE(rig.viewPixel(300, 150), qRgb(1, 2, 3));
        rig.board.flushView();
        QCOMPARE(rig.board.viewCopies().last, QRect(10, 10, 600, 300));
    }

    void showWholeBoardReplaces() {
        BoardRig rig;
        rig.board.markBoardDirty({600, 300, 900, 700});
        const auto before = rig.board.canvas().boardCopies().copies;
        rig.board.showWholeBoard();
        // One copy, not two: the whole layer takes the place of the pending mark, and neither box
        // is left for a later flush.
        QCOMPARE(rig.board.canvas().boardCopies().copies, before + 1);
        QCOMPARE(rig.board.canvas().boardCopies().last, QRect(0, 0, 680, 400));
        QCOMPARE(rig.board.viewCopies().last, QRect(0, 0, 680, 400));
        QVERIFY(!rig.board.canvas().boardDirtySet());
        QVERIFY(!rig.board.canvas().viewDirtySet());
    }

    void copiesClippedToTheLayers() {
        BoardRig rig;
        rig.board.markBoardDirty({-20, -10, 30, 40});
        rig.board.markBoardDirty({650, 380, 700, 420});
        rig.board.flushBoard();
        QCOMPARE(rig.board.canvas().boardCopies().last, QRect(0, 0, 680, 400));
        // Clipping happens at the copy alone; the merged box is handed on to the view uncut, and
        // flushView clips it again.
        QCOMPARE(rig.board.canvas().viewDirty(), (PixelRect{-20, -10, 700, 420}));
        rig.board.flushView();
        QCOMPARE(rig.board.viewCopies().last, QRect(0, 0, 680, 400));

        rig.board.markViewDirty({-50, -50, -10, -10});  // wholly outside: nothing to copy
        const auto copies = rig.board.viewCopies().copies;
        rig.board.flushView();
        QCOMPARE(rig.board.viewCopies().copies, copies);
        // The box is dropped even though nothing was copied; left in place, it would stretch the
        // next merged box.
        QVERIFY(!rig.board.canvas().viewDirtySet());
    }
};

QTEST_MAIN(BoardLayersTest)
#include "board_layers_test.moc"
