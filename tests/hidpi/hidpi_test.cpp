// Everything we draw, at device pixel ratio 2: the one-pixel design doubled exactly, the text and
// the pictures at full resolution, drags and flights in logical coordinates.
#include <QApplication>
#include <QPainter>

#include "board/board_rig.h"
#include "board_reference.h"
#include "scale_compare.h"
#include "ui/controls/event_label.h"
#include "ui/help/help_render.h"
#include "ui/help/help_window.h"
#include "ui/paint/cell_font.h"
#include "ui/paint/picture.h"
#include "window/window_rig.h"

namespace {

const QRgb kEmpty = qRgb(240, 240, 208);
const QRgb kFormColor = qRgb(235, 235, 216);

// Records the areas the board repaints.
class PaintLog : public QObject {
  public:
    QList<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// Level 3, shown, with the numbers on every block.
struct NumberedRig : BoardRig {
    NumberedRig() {
        session.showNumbers = true;
        bt::redrawStacks(game(), view);
        board.showWholeBoard();
    }
};

// A level at its start with moves made by the rules, the marker on the row after them.
bt::Game levelWithMoves(int level, int moves) {
    bt::Game g;
    bt::NullView view;
    g.level = static_cast<uint8_t>(level);
    bt::buildMoveTable(g);
    bt::setStartPosition(g, view);
    bt::setMovesLimitRange(g, view);
    makeMoves(g, moves);
    return g;
}

QImage withoutRatio(QImage image) {
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class HidpiTest : public QObject {
    Q_OBJECT

  private slots:
    void screenRatioIsTwo() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        BoardRig rig;
        QCOMPARE(rig.board.canvas().scale(), 2);
        QCOMPARE(rig.board.canvas().boardBitmap().size(), QSize(1360, 800));
        QCOMPARE(rig.board.canvas().viewBitmap().devicePixelRatio(), 2.0);
        QCOMPARE(rig.board.size(), QSize(680, 400));  // the widget keeps its logical size
    }

    // Level 3, stack 1 holds 5,4,3,2: the board box at (160, 65), the slot of row 1 at
    // (170, 255). Each element's logical pixel is the 2 x 2 block at twice its coordinates,
    // and the device pixel just outside it still shows what lies outside.
    void boardElementsAtDoubledCoordinates_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QPoint>("outside");  // a logical pixel next to it
        QTest::addColumn<QRgb>("outsideColour");
        QTest::newRow("board box corner, raised ring 0")
            << QPoint(160, 65) << grey(96) << QPoint(161, 66) << grey(127);
        QTest::newRow("raised frame, inner ring 4")
            << QPoint(164, 200) << grey(223) << QPoint(165, 200) << grey(255);
        QTest::newRow("well 1, sunken ring 0")
            << QPoint(165, 100) << grey(255) << QPoint(166, 100) << grey(223);
        QTest::newRow("well 1, inner ring 4")
            << QPoint(169, 100) << grey(127) << QPoint(170, 100) << kEmpty;
        QTest::newRow("block outline, left")
            << QPoint(172, 270) << grey(0) << QPoint(171, 270) << kEmpty;
        QTest::newRow("block outline, top")
            << QPoint(190, 256) << grey(0) << QPoint(190, 255) << kEmpty;
        QTest::newRow("block face (blue)")
            << QPoint(173, 257) << rgb(0, 0, 255) << QPoint(172, 257) << grey(0);
        QTest::newRow("block outline, bottom right")
            << QPoint(227, 283) << grey(0) << QPoint(228, 284) << kEmpty;
    }
    void boardElementsAtDoubledCoordinates() {
        QFETCH(QPoint, at);
        QFETCH(QRgb, colour);
        QFETCH(QPoint, outside);
        QFETCH(QRgb, outsideColour);
        BoardRig rig;
        const QImage& layer = rig.board.canvas().viewBitmap();
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
            QCOMPARE(layer.pixel(2 * at + d), colour);
            QCOMPARE(layer.pixel(2 * outside + d), outsideColour);
        }
    }

    // Every pixel but the numbers is the one-pixel board doubled, texture included.
    void boardIsTheDesignDoubled() {
        NumberedRig rig;
        bt::BoardCanvas one(680, 400, 1);
        drawLikeTheBoard(one, rig.game(), true);
        const QRegion numbers = numberCells(one, rig.game(), true);
        QCOMPARE(firstDifference(rig.board.canvas().boardBitmap(), one.boardBitmap(), 2, numbers),
                 QString());
        QCOMPARE(firstDifference(rig.board.canvas().viewBitmap(), one.viewBitmap(), 2, numbers),
                 QString());
    }

    // A block's number is drawn by the font at twice the resolution: not the one-pixel glyph
    // enlarged, with edges inside logical pixels across and down.
    void blockNumbersAtDeviceResolution() {
        NumberedRig rig;
        bt::BoardCanvas one(680, 400, 1);
        drawLikeTheBoard(one, rig.game(), true);
        const QImage& two = rig.board.canvas().boardBitmap();
        const QImage enlarged = nearestEnlarged(one.boardBitmap(), 2);
        for (const auto& [stack, row] : {std::pair{1, 0}, std::pair{2, 3}, std::pair{5, 4}}) {
            const bt::PixelRect slot = one.blockRect(stack, row);
            const QRect face(slot.left + 3, slot.top + 2, 54, 26);
            const QRect device(face.topLeft() * 2, face.size() * 2);
            QVERIFY(two.copy(device) != enlarged.copy(device));
            QVERIFY(edgesInsidePixels(two, 2, face, true) > 4);
            QVERIFY(edgesInsidePixels(two, 2, face, false) > 4);
            // The glyph stays in the cell the one-pixel number fills.
            const QRegion cell = numberCells(one, rig.game(), true).intersected(face);
            for (int y = face.top(); y <= face.bottom(); ++y)
                for (int x = face.left(); x <= face.right(); ++x)
                    if (!cell.contains(QPoint(x, y)))
                        QCOMPARE(two.pixel(2 * x, 2 * y), one.boardBitmap().pixel(x, y));
        }
        // The printed report gets the board at one pixel per logical pixel, numbers included.
        QCOMPARE(rig.board.canvas().boardPicture(), one.boardBitmap());
    }

    // A drag and a flight in logical coordinates: the hatching, the floating pair and the
    // landed blocks are the design doubled, and each step repaints only the rectangle that
    // changed, as at ratio 1.
    void dragAndFlightAtDoubledCoordinates() {
        NumberedRig rig;
        rig.board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.board));
        PaintLog log;
        rig.board.installEventFilter(&log);
        rig.board.mouseMovedTo(200, 210);
        rig.board.mousePressedAt(200, 210);
        rig.board.mouseMovedTo(236, 182);
        const bt::Flight f = rig.board.flight();
        QCOMPARE(f.x, 206);
        QCOMPARE(f.y, 167);
        // The old and the new floating pair, one rectangle, in logical pixels.
        QCOMPARE(rig.board.viewCopies().last, QRect(160, 127, 116, 98));
        QCOMPARE(log.rects.last(), rig.board.viewCopies().last);

        bt::BoardCanvas one(680, 400, 1);
        drawLikeTheBoard(one, rig.game(), true);
        one.hatchLifted(f);
        one.flushBoard();
        one.drawFloating(f);
        const QRegion numbers = numberCells(one, rig.game(), true);
        QCOMPARE(firstDifference(rig.board.canvas().viewBitmap(), one.viewBitmap(), 2, numbers),
                 QString());
        QCOMPARE(rig.board.canvas().boardPicture(), one.boardBitmap());

        rig.board.mouseMovedTo(270, 150);
        rig.board.mouseReleasedAt(270, 150);
        QCOMPARE(int(rig.game().lastMove), 1);
        bt::BoardCanvas dropped(680, 400, 1);
        drawLikeTheBoard(dropped, rig.game(), true);
        QCOMPARE(firstDifference(rig.board.canvas().viewBitmap(), dropped.viewBitmap(), 2,
                                 numberCells(dropped, rig.game(), true)),
                 QString());

        bt::takeBack(rig.game(), rig.view);
        for (int tick = 0; tick < 3; ++tick) {
            rig.board.flightStep();
            QCOMPARE(log.rects.last(), rig.board.viewCopies().last);
        }
        const bt::Flight back = rig.board.flight();
        bt::BoardCanvas flying(680, 400, 1);
        drawLikeTheBoard(flying, rig.game(), true);
        for (int i = 0; i < back.count; ++i) flying.clearSlot(back.dstStack, back.dstRow + i);
        flying.flushBoard();
        flying.drawFloating(back);
        QCOMPARE(firstDifference(rig.board.canvas().viewBitmap(), flying.viewBitmap(), 2,
                                 numberCells(flying, rig.game(), true)),
                 QString());

        QVERIFY(rig.flyToLanding() > 0);
        bt::BoardCanvas landed(680, 400, 1);
        drawLikeTheBoard(landed, rig.game(), true);
        QCOMPARE(firstDifference(rig.board.canvas().viewBitmap(), landed.viewBitmap(), 2,
                                 numberCells(landed, rig.game(), true)),
                 QString());
        QVERIFY(rig.viewShowsBoard());
    }

    // Layers made for a screen of another ratio are drawn afresh from the game at the board's
    // next paint: the same texture, the stacks, a flight's blocks still in the air.
    void layersFollowTheScreenRatio() {
        BoardRig steady;
        BoardRig moved;
        for (BoardRig* rig : {&steady, &moved}) {
            bt::Game& g = rig->game();
            g.moveList[1].moveIndex = static_cast<uint8_t>(bt::moveTableIndex(g, 1, 2, 2));
            g.lastMove = 1;
            rig->board.setTakesInput(false);  // as in replay mode
            bt::stepForward(g, rig->view);
            for (int tick = 0; tick < 4; ++tick) rig->board.flightStep();
        }
        moved.board.canvas().rescale(1);  // as drawn on a screen of ratio 1
        QCOMPARE(moved.board.canvas().scale(), 1);
        QVERIFY(moved.board.matchScreenScale());
        QVERIFY(!moved.board.matchScreenScale());
        QCOMPARE(moved.board.canvas().scale(), 2);
        QVERIFY(moved.board.canvas().boardBitmap() == steady.board.canvas().boardBitmap());
        QVERIFY(moved.board.canvas().viewBitmap() == steady.board.canvas().viewBitmap());
        QVERIFY(moved.flyToLanding() > 0);
        QVERIFY(steady.flyToLanding() > 0);
        QVERIFY(moved.board.canvas().viewBitmap() == steady.board.canvas().viewBitmap());
        QVERIFY(moved.board.canvas().boardPicture() == steady.board.canvas().boardPicture());
    }

    // The moves panel: frames and grid lines doubled, the header and the rows' text at full
    // resolution, the marker's edges finer than the one-pixel triangle's steps.
    void movesPanelDoubled_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("raised ring 0") << QPoint(0, 300) << grey(96);
        QTest::newRow("raised ring 4") << QPoint(4, 300) << grey(223);
        QTest::newRow("sunken ring 0") << QPoint(5, 300) << grey(255);
        QTest::newRow("sunken ring 4") << QPoint(9, 300) << grey(127);
        QTest::newRow("two-pixel line at 45, left") << QPoint(44, 300) << grey(127);
        QTest::newRow("two-pixel line at 45, right") << QPoint(45, 300) << grey(127);
        QTest::newRow("beside it") << QPoint(46, 300) << kEmpty;
        QTest::newRow("line at 75") << QPoint(75, 300) << grey(127);
        QTest::newRow("left of it") << QPoint(74, 300) << kEmpty;
        QTest::newRow("right of it") << QPoint(76, 300) << kEmpty;
        QTest::newRow("header line, upper") << QPoint(100, 29) << grey(127);
        QTest::newRow("header line, lower") << QPoint(100, 30) << grey(127);
        QTest::newRow("below the header") << QPoint(100, 31) << kEmpty;
        QTest::newRow("row line at 290") << QPoint(100, 290) << grey(127);
        QTest::newRow("above it") << QPoint(100, 289) << kEmpty;
    }
    void movesPanelDoubled() {
        QFETCH(QPoint, at);
        QFETCH(QRgb, colour);
        const bt::Game g = levelWithMoves(3, 3);
        bt::MovesPanel panel(&g);
        const QImage& img = panel.canvas();
        QCOMPARE(img.size(), QSize(350, 880));
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            QCOMPARE(img.pixel(2 * at + d), colour);
    }
    void movesPanelTextAndMarker() {
        const bt::Game g = levelWithMoves(3, 3);
        bt::MovesPanel panel(&g);
        const QImage& img = panel.canvas();
        // Empty rows 5..20 and the frame beside them hold no edge inside a logical pixel.
        for (const bool across : {true, false}) {
            QCOMPARE(edgesInsidePixels(img, 2, QRect(10, 110, 165, 320), across), 0);
            QCOMPARE(edgesInsidePixels(img, 2, QRect(0, 110, 10, 330), across), 0);
            QVERIFY(edgesInsidePixels(img, 2, QRect(10, 10, 150, 20), across) > 20);  // header
            QVERIFY(edgesInsidePixels(img, 2, QRect(10, 30, 150, 60), across) > 20);  // rows 1-3
        }
        // The marker on row 4: the triangle of the marker picture at scale 2.
        const QImage marker = bt::MovesPanel::moveMarkerImage(2);
        QCOMPARE(marker.size(), QSize(20, 36));
        QVERIFY(marker != nearestEnlarged(bt::MovesPanel::moveMarkerImage(1), 2));
        const int top = 2 * (20 * 4 + 10);
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 20; ++x)
                if (marker.pixel(x, y) == qRgb(255, 0, 0))
                    QCOMPARE(img.pixel(x, top + y), qRgb(255, 0, 0));
                else
                    QVERIFY(img.pixel(x, top + y) != qRgb(255, 0, 0));
        QVERIFY(edgesInsidePixels(img, 2, QRect(0, 90, 10, 18), true) > 0);
        QVERIFY(edgesInsidePixels(img, 2, QRect(0, 90, 10, 18), false) > 0);
        // Row 0 of the triangle is its narrowest: one device pixel where one logical pixel was.
        QCOMPARE(marker.pixel(2, 0), qRgb(255, 0, 0));
        QCOMPARE(marker.pixel(3, 0), qRgb(255, 255, 255));
    }

    // The mode and level buttons: faces and edges doubled, captions drawn by the font at full
    // resolution.
    void buttonGridsDoubled() {
        WindowRig rig;
        rig.show();
        // A flat button of each: "play", and the level button "2".
        for (const auto& [grid, n] :
             {std::pair{rig.modeButtons, 0}, std::pair{rig.levelButtons, 1}}) {
            const QImage& img = grid->canvasImage();
            QCOMPARE(img.size(), grid->size() * 2);
            QCOMPARE(int(grid->buttonState(static_cast<uint8_t>(n))), int(bt::ButtonState::flat));
            const QRect b = grid->buttonRect(static_cast<uint8_t>(n));
            const QRect face = b.adjusted(3, 3, -3, -3);
            const QRgb shadow = qRgb(128, 128, 128);
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)}) {
                QCOMPARE(img.pixel(d), qRgb(255, 255, 255));  // the control's light frame
                QCOMPARE(img.pixel(2 * QPoint(b.left(), b.top() + 10) + d), shadow);
                QCOMPARE(img.pixel(2 * QPoint(b.left() + 1, b.top() + 10) + d), shadow);
                QCOMPARE(img.pixel(2 * QPoint(b.left() + 2, b.top() + 10) + d),
                         qRgb(192, 192, 192));
                QCOMPARE(img.pixel(2 * QPoint(b.left() - 1, b.top() + 10) + d), kFormColor);
            }
            QVERIFY(edgesInsidePixels(img, 2, face, true) > 10);
            QVERIFY(edgesInsidePixels(img, 2, face, false) > 10);
            QCOMPARE(edgesInsidePixels(img, 2, QRect(0, 0, grid->width(), b.top()), true), 0);
        }
    }

    // The help page: frame and background doubled, text at full resolution.
    void helpPageDoubled() {
        bt::HelpWindow form;
        form.redrawPage();
        const QImage& img = form.pageView->canvas();
        QCOMPARE(img.size(), QSize(1600, 1220));
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)}) {
            QCOMPARE(img.pixel(2 * QPoint(2, 300) + d), qRgb(0, 0, 0));        // left, ring 2
            QCOMPARE(img.pixel(2 * QPoint(3, 300) + d), bt::pageColor.rgb());  // inside it
            QCOMPARE(img.pixel(2 * QPoint(799, 300) + d), qRgb(240, 240, 240));
            QCOMPARE(img.pixel(2 * QPoint(400, 609) + d), qRgb(240, 240, 240));
        }
        QVERIFY(edgesInsidePixels(img, 2, QRect(10, 24, 600, 48), true) > 50);
        QVERIFY(edgesInsidePixels(img, 2, QRect(10, 24, 600, 48), false) > 50);
    }

    // The logo and the file icons come from their drawing at twice the resolution; the window
    // shows the board's view layer and the icon frame at doubled coordinates.
    void windowPicturesAndFrame() {
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        const QImage grab = withoutRatio(f.grab().toImage());
        QCOMPARE(grab.size(), QSize(1822, 1266));
        QCOMPARE(grab.copy(32, 208, 1360, 800), withoutRatio(rig.board->canvas().viewBitmap()));

        const struct {
            const QWidget* label;
            const char* name;
        } pictures[] = {{rig.logo, "logo"},
                        {rig.openIcon, "open"},
                        {rig.saveIcon, "save"},
                        {rig.printIcon, "print"},
                        {rig.printerSetupIcon, "setup"}};
        for (const auto& pic : pictures) {
            const QRect at(pic.label->pos() * 2, pic.label->size() * 2);
            auto onForm = [&](const QImage& picture) {
                QImage out(at.size(), QImage::Format_RGB32);
                out.fill(kFormColor);
                QPainter p(&out);
                p.drawImage(QRect(QPoint(0, 0), at.size()), picture);
                return out;
            };
            const QImage fine(QStringLiteral(":/pictures/%1@2x.png").arg(pic.name));
            const QImage coarse(QStringLiteral(":/pictures/%1.png").arg(pic.name));
            QCOMPARE(fine.size(), at.size());
            QVERIFY2(largestChannelDifference(grab.copy(at), onForm(fine)) <= 2, pic.name);
            const QImage blocky = onForm(nearestEnlarged(coarse, 2));
            QVERIFY2(largestChannelDifference(grab.copy(at), blocky) > 40, pic.name);
        }

        QTest::mouseMove(rig.window(), QPoint(40, 70));  // over the open icon
        QCOMPARE(f.iconHighlight().highlightRect(), (bt::PixelRect{14, 46, 67, 95}));
        const QImage framed = withoutRatio(f.grab().toImage());
        const QRgb blue = qRgb(0, 0, 255);
        for (const int x : {28, 29, 30, 31, 132, 133, 134, 135})
            QCOMPARE(framed.pixel(x, 140), blue);
        QVERIFY(framed.pixel(27, 140) != blue);
        QVERIFY(framed.pixel(136, 140) != blue);
        for (const int y : {188, 189, 190, 191})  // bottom edge, logical rows 94 and 95
            QCOMPARE(framed.pixel(80, y), blue);
        QVERIFY(framed.pixel(80, 192) != blue);
        QTest::mouseMove(rig.window(), QPoint(100, 99));
    }
};

int main(int argc, char** argv) {
    // The ratio is the screen's, fixed when the application starts.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HidpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hidpi_test.moc"
