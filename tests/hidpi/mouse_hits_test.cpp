// Mouse positions at a device pixel ratio (from the run): a pointer on a device pixel acts on the
// logical pixel whose area holds it, in the button grid, the board and a picture label.
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <cmath>

#include "board/board_rig.h"
#include "ui/controls/button_grid.h"
#include "ui/controls/event_label.h"

namespace {

enum class Control { buttons, board, label };

// What lies under the pointer: in the grid the hot button, on the board the stack whose block
// would lift (0: none), on the label whether a press and a release there make a click.
struct Case {
    const char* name;
    double ratio;
    Control control;
    QPoint device;  // the device pixel of the pointer, in the control
    int target;
};

// The grid's button 0 reacts on logical x 12..48 and y 12..38 (its frame and edge excluded), the
// liftable block of stack 1 on the board of level 3 (row 3, y 195..224) on x 172..228, and the
// label is 49 x 40. Each fractional position below lies in the right or lower half of a logical
// pixel, where rounding picks the pixel beyond.
const Case kCases[] = {
    {"ratio 1, grid, left edge", 1, Control::buttons, {11, 25}, bt::kNoButton},
    {"ratio 1, grid, first pixel", 1, Control::buttons, {12, 25}, 0},
    {"ratio 1, grid, last pixel", 1, Control::buttons, {48, 25}, 0},
    {"ratio 1, board, left columns", 1, Control::board, {171, 210}, 0},
    {"ratio 1, board, last column", 1, Control::board, {228, 210}, 1},
    {"ratio 1, label, last column", 1, Control::label, {48, 20}, 1},
    {"ratio 1, label, beyond", 1, Control::label, {49, 20}, 0},
    {"ratio 1.5, grid, last pixel", 1.5, Control::buttons, {73, 38}, 0},
    {"ratio 1.5, grid, beyond", 1.5, Control::buttons, {74, 38}, bt::kNoButton},
    {"ratio 1.5, board, last column", 1.5, Control::board, {343, 315}, 1},
    {"ratio 1.5, label, last column", 1.5, Control::label, {73, 30}, 1},
    {"ratio 2, grid, edge pixel", 2, Control::buttons, {23, 50}, bt::kNoButton},
    {"ratio 2, grid, last pixel", 2, Control::buttons, {97, 50}, 0},
    {"ratio 2, grid, edge row", 2, Control::buttons, {50, 23}, bt::kNoButton},
    {"ratio 2, board, left columns", 2, Control::board, {343, 420}, 0},
    {"ratio 2, board, last column", 2, Control::board, {457, 420}, 1},
    {"ratio 2, label, last column", 2, Control::label, {97, 40}, 1},
    {"ratio 2, label, last row", 2, Control::label, {40, 79}, 1},
};

void send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

}  // namespace

class MouseHitsTest : public QObject {
    Q_OBJECT

  private slots:
    void hitsTheLogicalPixelUnderThePointer_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QPoint>("device");
        QTest::addColumn<int>("target");
        const qreal d = qApp->devicePixelRatio();
        for (const Case& c : kCases)
            if (std::abs(c.ratio - d) < 1e-6)
                QTest::newRow(c.name) << int(c.control) << c.device << c.target;
    }
    void hitsTheLogicalPixelUnderThePointer() {
        QFETCH(int, control);
        QFETCH(QPoint, device);
        QFETCH(int, target);
        const QPointF at = QPointF(device) / qApp->devicePixelRatio();
        switch (Control(control)) {
            case Control::buttons: {
                bt::ButtonGrid grid;
                send(grid, QEvent::MouseMove, at, Qt::NoButton);
                QCOMPARE(int(grid.hotButton()), target);
                break;
            }
            case Control::board: {
                BoardRig rig;
                send(rig.board, QEvent::MouseMove, at, Qt::NoButton);
                QCOMPARE(int(rig.board.flight().srcStack), target);
                break;
            }
            case Control::label: {
                bt::EventLabel label;
                label.resize(49, 40);
                int clicks = 0;
                QObject::connect(&label, &bt::EventLabel::clicked, [&] { ++clicks; });
                send(label, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
                send(label, QEvent::MouseButtonRelease, at, Qt::LeftButton);
                QCOMPARE(clicks, target);
                break;
            }
        }
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MouseHitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mouse_hits_test.moc"
