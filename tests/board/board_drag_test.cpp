// Dragging blocks with real mouse events: moves made, drops refused, lifts refused, the limit.
#include <QtTest>

#include "board_rig.h"

namespace {

// Level 3 start: stack 1 holds 5,4,3,2 and stack 2 holds 1,5,4,3 (bottom first). The pair 3,2 on
// top of stack 1 fits on stack 2, whose top is 3. Slot of stack 1, row 3: (170, 195).
const QPoint kPairOfStack1(200, 210);
const QPoint kAboveStack2Row5(270, 150);  // pointer keeping the grab offset over stack 2

const QRgb kEmpty = qRgb(240, 240, 208);

}  // namespace

class BoardDragTest : public QObject {
    Q_OBJECT

    void drag(BoardRig& rig, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(&rig.board, from);
        QTest::mousePress(&rig.board, button, {}, from);
        QTest::mouseMove(&rig.board, (from + to) / 2);
        QTest::mouseMove(&rig.board, to);
        QTest::mouseRelease(&rig.board, button, {}, to);
    }

    void show(BoardRig& rig) {
        rig.board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.board));
    }

  private slots:
    void legalPairMoveCompletes_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("left button") << int(Qt::LeftButton);
        QTest::newRow("right button") << int(Qt::RightButton);
    }
    void legalPairMoveCompletes() {
        QFETCH(int, button);
        BoardRig rig;
        show(rig);
        // The pointer grabs the pair 30, 15 into the lower block's slot and drops it there on
        // stack 2's row 5 slot (240, 135).
        drag(rig, kPairOfStack1, QPoint(270, 150), Qt::MouseButton(button));

        const bt::Game& g = rig.game();
        QCOMPARE(int(g.stacks[1].height), 2);
        QCOMPARE(int(g.stacks[2].height), 6);
        QCOMPARE(int(g.stacks[2].blocks[5]), 3);
        QCOMPARE(int(g.stacks[2].blocks[6]), 2);
        QCOMPARE(int(g.moveList[1].moveIndex), bt::moveTableIndex(g, 1, 2, 2));
        QCOMPARE(int(g.moveNr), 2);
        QCOMPARE(int(g.lastMove), 1);
        QCOMPARE(int(g.searchStart), 2);
        QCOMPARE(int(rig.board.dragState()), 0);
        QVERIFY(!rig.session.animating);

        QCOMPARE(rig.viewPixel(250, 150), qRgb(255, 255, 0));  // stack 2 row 5: yellow
        QCOMPARE(rig.viewPixel(250, 110), qRgb(255, 192, 0));  // row 6: orange
        QCOMPARE(rig.viewPixel(200, 210), kEmpty);             // stack 1 rows 3 and 4 emptied
        QCOMPARE(rig.viewPixel(172, 196), kEmpty);
        QCOMPARE(rig.viewPixel(200, 180), kEmpty);
        QVERIFY(rig.viewShowsBoard());

        // Panel: row 1 written in green, the marker on row 2.
        const QImage& panel = rig.panel.canvas();
        int green = 0;
        for (int y = 31; y < 49; ++y)
            for (int x = 12; x < 160; ++x) green += panel.pixel(x, y) == qRgb(0, 128, 0);
        QVERIFY(green > 10);
        QCOMPARE(panel.pixel(1, 58), qRgb(255, 0, 0));
        QVERIFY(panel.pixel(1, 38) != qRgb(255, 0, 0));
    }

    void refusedDropFliesBack_data() {
        QTest::addColumn<QPoint>("release");
        QTest::newRow("own stack") << QPoint(205, 214);
        QTest::newRow("home marker") << QPoint(270, 312);
        QTest::newRow("between stacks") << QPoint(235, 150);
        QTest::newRow("outside the board") << QPoint(640, 380);
    }
    void refusedDropFliesBack() {
        QFETCH(QPoint, release);
        BoardRig rig;
        show(rig);
        const QImage before = rig.board.canvas().boardBitmap();
        QTest::mouseMove(&rig.board, kPairOfStack1);
        QTest::mousePress(&rig.board, Qt::LeftButton, {}, kPairOfStack1);
        QCOMPARE(int(rig.board.dragState()), 1);
        QVERIFY(rig.board.canvas().boardBitmap() != before);  // hatched
        QTest::mouseMove(&rig.board, release);
        QTest::mouseRelease(&rig.board, Qt::LeftButton, {}, release);

        QCOMPARE(int(rig.board.dragState()), 2);
        QVERIFY(rig.session.animating);
        QCOMPARE(int(rig.board.flight().speed), 10);
        QCOMPARE(rig.board.flight().x, release.x() - 30);  // flies from where it was let go
        QCOMPARE(rig.board.flight().y, release.y() - 15);
        QVERIFY(rig.flyToLanding() > 0);

        QCOMPARE(int(rig.board.dragState()), 0);
        QVERIFY(!rig.session.animating);
        QCOMPARE(int(rig.game().moveNr), 1);
        QCOMPARE(int(rig.game().stacks[1].height), 4);
        QCOMPARE(rig.board.canvas().boardBitmap(), before);
        QVERIFY(rig.viewShowsBoard());
    }

    void onlyTheTopTwoLift() {
        BoardRig rig;
        show(rig);
        const QImage before = rig.board.canvas().boardBitmap();
        QTest::mouseMove(&rig.board, QPoint(200, 240));  // stack 1 row 2: third from the top
        QCOMPARE(rig.board.cursor().shape(), Qt::ArrowCursor);
        QTest::mousePress(&rig.board, Qt::LeftButton, {}, QPoint(200, 240));
        QCOMPARE(int(rig.board.dragState()), 0);
        QCOMPARE(rig.board.canvas().boardBitmap(), before);
        QTest::mouseRelease(&rig.board, Qt::LeftButton, {}, QPoint(200, 240));

        QTest::mouseMove(&rig.board, kPairOfStack1);  // row 3: second from the top
        QCOMPARE(rig.board.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!rig.board.canLift(1, 2));
        QVERIFY(rig.board.canLift(1, 3));
        QVERIFY(!rig.board.canLift(1, 4));  // the top block 2 alone: no stack has 2 on top
    }

    void pressRefusedAtTheMovesLimit() {
        BoardRig rig;
        show(rig);
        rig.game().maxMoves = 1;
        drag(rig, kPairOfStack1, QPoint(270, 150));
        QCOMPARE(int(rig.game().moveNr), 2);

        // Stack 1's top block 4 (row 2) fits on stack 3, whose top is 4: the hand shows, the press
        // is refused whether or not the board takes input.
        const QPoint top1(200, 240);
        QTest::mouseMove(&rig.board, top1);
        QCOMPARE(rig.board.cursor().shape(), Qt::PointingHandCursor);
        for (bool takesInput : {true, false}) {
            rig.board.setTakesInput(takesInput);
            rig.messages.clear();
            QTest::mousePress(&rig.board, Qt::LeftButton, {}, top1);
            QCOMPARE(rig.messages, std::vector<std::string>{"moves limit reached, take move back"});
            QCOMPARE(int(rig.board.dragState()), 0);
            QTest::mouseRelease(&rig.board, Qt::LeftButton, {}, top1);
        }
    }

    void mouseIgnoredWhileBusyOrOutOfPlay() {
        BoardRig rig;
        show(rig);
        const QImage before = rig.board.canvas().boardBitmap();
        rig.board.setTakesInput(false);
        QTest::mousePress(&rig.board, Qt::LeftButton, {}, kPairOfStack1);
        QCOMPARE(int(rig.board.dragState()), 0);
        rig.board.setTakesInput(true);
        rig.session.animating = true;
        QTest::mousePress(&rig.board, Qt::LeftButton, {}, kPairOfStack1);
        QCOMPARE(int(rig.board.dragState()), 0);
        QCOMPARE(rig.board.canvas().boardBitmap(), before);
    }

    void dragStepCopiesOnlyTheFloatingArea() {
        BoardRig rig;
        show(rig);
        QTest::mouseMove(&rig.board, kPairOfStack1);
        QTest::mousePress(&rig.board, Qt::LeftButton, {}, kPairOfStack1);
        QTest::mouseMove(&rig.board, kPairOfStack1 + QPoint(20, -5));
        QTest::mouseMove(&rig.board, kPairOfStack1 + QPoint(25, -10));
        // Old and new pair images: x 180..260 and 185..265, y 150..220 and 145..215.
        QCOMPARE(rig.board.viewCopies().last, QRect(180, 145, 85, 75));
        QTest::mouseRelease(&rig.board, Qt::LeftButton, {}, kPairOfStack1);
    }
};

QTEST_MAIN(BoardDragTest)
#include "board_drag_test.moc"
