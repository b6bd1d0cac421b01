// Flights: step counts, landing, truncation on the minor axis, ticks by mode.
#include <QtTest>

#include "board_rig.h"

namespace {

const QRgb kEmpty = qRgb(240, 240, 208);
const QPoint kPairOfStack1(200, 210);  // level 3, stack 1 row 3, slot (170, 195)

// Level 3 with stack 2 lowered to 1,5,2 so that stack 1's top block lands on the same row.
void replayNeighbourMove(BoardRig& rig) {
    bt::Game& g = rig.game();
    g.stacks[2].blocks[3] = 2;
    g.stacks[2].blocks[4] = 0;
    g.stacks[2].height = 3;
    g.moveList[1].moveIndex = static_cast<uint8_t>(bt::moveTableIndex(g, 1, 2, 1));
    g.lastMove = 1;
    bt::redrawStacks(g, rig.view);
    rig.board.showWholeBoard();
    rig.board.setTakesInput(false);  // as in replay mode
    bt::stepForward(g, rig.view);
}

}  // namespace

class BoardFlightTest : public QObject {
    Q_OBJECT

  private slots:
    void neighbourOnTheSameRow() {
        BoardRig rig;
        replayNeighbourMove(rig);
        const bt::Flight& f = rig.board.flight();
        QCOMPARE(f.x, 170);
        QCOMPARE(f.y, 165);
        QCOMPARE(f.dstX, 240);
        QCOMPARE(f.dstY, 165);
        QCOMPARE(int(f.speed), 5);
        QVERIFY(rig.session.animating);
        QVERIFY(rig.board.flightTimer().isActive());
        QCOMPARE(int(rig.game().stacks[2].height), 4);  // the model is ahead of the picture
        QCOMPARE(rig.boardPixel(200, 180), kEmpty);     // the slot is cleared at once

        for (int step = 1; step <= 14; ++step) {
            rig.board.flightStep();
            QVERIFY(rig.board.flying());
            QCOMPARE(f.x, 170 + 5 * step);
            QCOMPARE(f.y, 165);
            // From the second step on, the copy is the old and the new image together.
            if (step > 1) QCOMPARE(rig.board.viewCopies().last, QRect(f.x - 15, 160, 85, 35));
        }
        rig.board.flightStep();
        QVERIFY(!rig.board.flying());
        QVERIFY(!rig.session.animating);
        QVERIFY(!rig.board.flightTimer().isActive());
        QCOMPARE(rig.viewPixel(250, 180), qRgb(255, 192, 0));  // block 2 on stack 2 row 4
        QCOMPARE(rig.viewPixel(200, 180), kEmpty);
        QVERIFY(rig.viewShowsBoard());
    }

    void endsWithinSpeedLandOnTheFirstTick() {
        BoardRig rig;
        rig.dragTo(kPairOfStack1, kPairOfStack1 + QPoint(3, 2));
        QVERIFY(rig.board.flying());
        QVERIFY(rig.viewShowsBoard());  // the release wiped the floating image
        rig.board.flightStep();
        QVERIFY(!rig.board.flying());
        QCOMPARE(int(rig.board.dragState()), 0);
        QVERIFY(rig.viewShowsBoard());
    }

    // A return at speed 10 from 100 pixels right and 4 off vertically: the minor step is 0.4.
    void minorAxisTruncatesTowardZero_data() {
        QTest::addColumn<int>("offsetY");
        QTest::addColumn<int>("yAfterFirstStep");
        QTest::newRow("step +0.4 keeps y") << -4 << 191;
        QTest::newRow("step -0.4 lowers y by one") << 4 << 198;
    }
    void minorAxisTruncatesTowardZero() {
        QFETCH(int, offsetY);
        QFETCH(int, yAfterFirstStep);
        BoardRig rig;
        const QPoint release = kPairOfStack1 + QPoint(100, offsetY);
        rig.dragTo(kPairOfStack1, release);
        QCOMPARE(rig.board.flight().y, 195 + offsetY);
        rig.board.flightStep();
        QCOMPARE(rig.board.flight().x, 260);
        QCOMPARE(rig.board.flight().y, yAfterFirstStep);
        QVERIFY(rig.flyToLanding() > 0);
        QVERIFY(rig.viewShowsBoard());
    }

    void pairTakenBackLandsInOrder() {
        BoardRig rig;
        rig.dragTo(kPairOfStack1, QPoint(270, 150));
        QCOMPARE(int(rig.game().moveNr), 2);

        bt::takeBack(rig.game(), rig.view);
        const bt::Flight& f = rig.board.flight();
        QCOMPARE(int(f.srcStack), 2);
        QCOMPARE(int(f.srcRow), 5);
        QCOMPARE(int(f.dstStack), 1);
        QCOMPARE(int(f.dstRow), 3);
        QCOMPARE(int(f.color1), 3);
        QCOMPARE(int(f.color2), 2);
        QVERIFY(rig.flyToLanding() > 0);
        QCOMPARE(rig.viewPixel(200, 210), qRgb(255, 255, 0));  // stack 1 row 3: yellow
        QCOMPARE(rig.viewPixel(200, 180), qRgb(255, 192, 0));  // row 4: orange
        QCOMPARE(rig.viewPixel(250, 150), kEmpty);             // stack 2 rows 5, 6 empty
        QCOMPARE(rig.viewPixel(250, 120), kEmpty);
    }

    void ticksAdvanceOnlyWhileFlightsTick() {
        BoardRig rig;
        replayNeighbourMove(rig);
        // Search and select: the window stops the ticks.
        rig.board.setFlightsTick(false);
        for (int tick = 0; tick < 2; ++tick) {
            rig.board.onFlightTimer();
            QCOMPARE(rig.board.flight().x, 170);
        }
        rig.board.setFlightsTick(true);
        rig.board.onFlightTimer();
        QCOMPARE(rig.board.flight().x, 175);

        rig.board.setFlightsTick(false);
        rig.board.landFlightNow();
        QVERIFY(!rig.board.flying());
        QVERIFY(!rig.session.animating);
        QCOMPARE(rig.viewPixel(250, 180), qRgb(255, 192, 0));
        QVERIFY(rig.viewShowsBoard());
    }

    void timerDrivesTheFlight() {
        BoardRig rig;
        replayNeighbourMove(rig);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.board.flying(), 5000);
        QVERIFY(rig.viewShowsBoard());
    }
};

QTEST_MAIN(BoardFlightTest)
#include "board_flight_test.moc"
