// The main window moved between two screens of device pixel ratio 1 and 2 (two off-screen
// screens, two_screens.json): everything drawn afresh from the game at the new ratio, a flight
// still in the air, and the same pixels as before once back on the first screen.
#include <QApplication>
#include <QScreen>

#include "board_reference.h"
#include "scale_compare.h"
#include "window/window_rig.h"

namespace {

QImage withoutRatio(QImage image) {
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class ScreenChangeTest : public QObject {
    Q_OBJECT

    // Moves the window onto a screen and waits for its next paint there.
    void moveTo(WindowRig& rig, int screen, int scale) {
        QScreen* s = QApplication::screens().at(screen);
        rig.window()->setScreen(s);
        rig.form.move(s->geometry().topLeft() + QPoint(40, 40));
        QTRY_COMPARE(rig.form.devicePixelRatioF(), qreal(scale));
        rig.form.repaint();
        QTRY_COMPARE(rig.board->canvas().scale(), scale);
    }

  private slots:
    void initTestCase() {
        QCOMPARE(QApplication::screens().size(), 2);
        QCOMPARE(QApplication::screens().at(0)->devicePixelRatio(), 1.0);
        QCOMPARE(QApplication::screens().at(1)->devicePixelRatio(), 2.0);
    }

    void windowFollowsTheScreen() {
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        QCOMPARE(f.devicePixelRatioF(), 1.0);
        rig.level(3);
        rig.mode(bt::GameMode::play);
        rig.dragBlock(1, 3, 2, 5);  // the pair 3,2 of stack 1 onto stack 2
        QCOMPARE(int(rig.game().lastMove), 1);
        rig.key(Qt::Key_Backspace);  // its flight back, a few ticks into the air
        for (int tick = 0; tick < 4; ++tick) rig.board->flightStep();
        QVERIFY(rig.board->flying());
        const QImage viewAt1 = rig.board->canvas().viewBitmap();
        const QImage boardAt1 = rig.board->canvas().boardBitmap();
        const QImage panelAt1 = rig.movesPanel->canvas();

        moveTo(rig, 1, 2);
        QCOMPARE(rig.movesPanel->canvas().size(), QSize(350, 880));
        QCOMPARE(rig.modeButtons->canvasImage().size(), rig.modeButtons->size() * 2);
        QCOMPARE(rig.helpButton->devicePixelRatioF(), 2.0);
        // The board drawn afresh: the one-pixel picture doubled, the flight's landing slots
        // still empty and its blocks where they were; the report's picture unchanged.
        QCOMPARE(firstDifference(rig.board->canvas().viewBitmap(), viewAt1, 2,
                                 numberCells(rig.board->canvas(), rig.game(), false)),
                 QString());
        QCOMPARE(rig.board->canvas().boardPicture(), boardAt1);
        // The panel drawn afresh: the empty rows of the list after the take-back, the frame
        // and the grid doubled; the header's text and the marker on row 1 drawn finer.
        const QRegion finer = QRegion(10, 10, 155, 20) + QRegion(0, 30, 10, 20);
        QCOMPARE(firstDifference(rig.movesPanel->canvas(), panelAt1, 2, finer), QString());
        QVERIFY(edgesInsidePixels(rig.movesPanel->canvas(), 2, QRect(10, 10, 150, 20), true) > 20);
        QVERIFY(edgesInsidePixels(rig.movesPanel->canvas(), 2, QRect(0, 30, 10, 20), false) > 0);
        const QImage grab = withoutRatio(f.grab().toImage());
        QCOMPARE(grab.size(), QSize(1822, 1266));
        QCOMPARE(grab.copy(32, 208, 1360, 800), withoutRatio(rig.board->canvas().viewBitmap()));

        moveTo(rig, 0, 1);
        QVERIFY(rig.board->canvas().viewBitmap() == viewAt1);
        QVERIFY(rig.movesPanel->canvas() == panelAt1);
        rig.land();
        QVERIFY(rig.boardShows(rig.game()));
        QTest::mouseMove(rig.window(), QPoint(100, 99));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ScreenChangeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_change_test.moc"
