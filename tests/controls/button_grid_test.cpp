// Widget tests of ButtonGrid: layout, clamping, hit test, hover, presses, events and pixels.
#include "ui/controls/button_grid.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QtTest>
#include <functional>

using namespace bt;

namespace {

// Drives a ButtonGrid with synthetic mouse, key and focus events and checks three things: its
// state, the order of its signals and the pixels of its canvas. Most behaviour tests use Logged,
// which turns signals into lines of text, so that one list comparison covers both what happened
// and in which order. They clear the log after their set-up, since the set-up paints as well. A
// mouse press acts on the button made hot by an earlier move, so tests move before they press. The
// pixel tests repaint first and then sample the canvas, without showing a window.
const QRgb face = qRgb(192, 192, 192);
const QRgb downFace = qRgb(240, 240, 240);
const QRgb shadow = qRgb(128, 128, 128);
const QRgb light = qRgb(255, 255, 255);
const QRgb dark = qRgb(32, 32, 32);
const QRgb background = qRgb(10, 20, 30);

const char* statusName(ButtonState s) {
    switch (s) {
        case ButtonState::hidden:
            return "hidden";
        case ButtonState::flat:
            return "flat";
        case ButtonState::down:
            return "down";
        case ButtonState::hot:
            return "hi";
    }
    return "?";
}

// Sends the event straight to the widget and returns when it has been handled, so the log is
// complete on the next line. As in Qt's own events, a press lists its button among the held ones
// and a release no longer does. Points outside the widget are delivered too, which the hit test
// relies on.
void sendMouse(ButtonGrid& w, QEvent::Type type, int x, int y, Qt::MouseButton button) {
    const QPointF local(x, y);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent e(type, local, w.mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void move(ButtonGrid& w, int x, int y) {
    sendMouse(w, QEvent::MouseMove, x, y, Qt::NoButton);
}
void press(ButtonGrid& w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonPress, x, y, b);
}
void release(ButtonGrid& w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    sendMouse(w, QEvent::MouseButtonRelease, x, y, b);
}
void enter(ButtonGrid& w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&w, &e);
}
void leave(ButtonGrid& w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

QPoint centreOf(const ButtonGrid& w, int n) {
    return w.buttonRect(std::uint8_t(n)).center();
}
void moveOnto(ButtonGrid& w, int n) {
    move(w, centreOf(w, n).x(), centreOf(w, n).y());
}

// A control with a distinct background whose events are written to a log, one line each.
struct Logged {
    // Owns the grid, which is created as its child, so btn is never deleted here. The palette is
    // set before the grid exists, so the grid starts with the distinct background.
    QWidget parent;
    ButtonGrid* btn;
    QStringList log;

    Logged(int rows, int columns) {
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, QColor(background));
        parent.setPalette(p);
        btn = new ButtonGrid(&parent);
        btn->setRows(std::uint8_t(rows));
        btn->setColumns(std::uint8_t(columns));
        // The handlers are connected after the rows and columns are set, and they capture this, so
        // a Logged has to stay at its address; its QWidget member already rules out copying.
        QObject::connect(btn, &ButtonGrid::buttonDrawn, [this](std::uint8_t n, ButtonState s) {
            log << QString("paint %1 %2").arg(n).arg(statusName(s));
        });
        QObject::connect(
            btn, &ButtonGrid::buttonChanged,
            [this](std::uint8_t n, ButtonState s, Qt::MouseButton b) {
                log << QString("change %1 %2 %3").arg(n).arg(statusName(s)).arg(int(b));
            });
        QObject::connect(btn, &ButtonGrid::entered, [this] { log << "enter"; });
        QObject::connect(btn, &ButtonGrid::left, [this] { log << "leave"; });
        // Draws the new layout now and throws the lines away, so a test's log starts with its own
        // actions.
        btn->repaintAll();
        log.clear();
    }
    ButtonGrid& w() { return *btn; }
    QRgb pixel(int x, int y) const { return btn->canvasImage().pixel(x, y); }
};

}  // namespace

class ButtonGridTest : public QObject {
    Q_OBJECT

  private slots:
    void sizeFollowsLayout_data();
    void sizeFollowsLayout();
    void writesAreClamped();
    void rowsResetTheRecords();
    void colorFollowsTheParent();
    void hitTest_data();
    void hitTest();
    void hoverHighlightsFlatButtonsOnly();
    void pressMakesTheButtonDown();
    void handlerCanRefuseAPress();
    void pressWithoutHotButtonDoesNothing();
    void selectBtnTouchesFlatButtonsOnly();
    void enterAndLeave();
    void disabledControlIgnoresTheMouse();
    void arrowsMoveTheKeyboardButton_data();
    void arrowsMoveTheKeyboardButton();
    void keysPressAsAClickDoes();
    void invalidationRunsPaintOnce();
    void captionsAreDrawnFromData();
    void ringPixels_data();
    void ringPixels();
    void framePixels_data();
    void framePixels();
    void flatCorners_data();
    void flatCorners();
};

// A side is twice the border, plus the buttons, plus the gaps between them. For the mode buttons
// the width is 2 * 5 + 4 * 80 + 3 * 5 = 345, and the last button starts at 5 + 3 * (80 + 5) = 260.
// The button height is left at its default of 30.
void ButtonGridTest::sizeFollowsLayout_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("btnWidth");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("border");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("lastBtn");
    QTest::newRow("mode buttons") << 1 << 4 << 80 << 5 << 5 << QSize(345, 40)
                                  << QRect(260, 5, 80, 30);
    QTest::newRow("level buttons")
        << 1 << 7 << 40 << 10 << 5 << QSize(350, 40) << QRect(305, 5, 40, 30);
    QTest::newRow("defaults") << 2 << 2 << 40 << 5 << 10 << QSize(105, 85) << QRect(55, 45, 40, 30);
}

void ButtonGridTest::sizeFollowsLayout() {
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, btnWidth);
    QFETCH(int, spacing);
    QFETCH(int, border);
    QFETCH(QSize, size);
    QFETCH(QRect, lastBtn);
    ButtonGrid w;
    w.setRows(std::uint8_t(rows));
    w.setColumns(std::uint8_t(columns));
    w.setButtonWidth(std::uint8_t(btnWidth));
    w.setButtonSpacing(std::uint8_t(spacing));
    w.setBorder(std::uint8_t(border));
    QCOMPARE(w.size(), size);
    // Equal minimum and maximum sizes keep a layout or a user from resizing the grid away from its
    // buttons.
    QCOMPARE(w.minimumSize(), size);
    QCOMPARE(w.maximumSize(), size);
    QCOMPARE(w.canvasImage().size(), size);
    QCOMPARE(w.buttonRect(std::uint8_t(rows * columns - 1)), lastBtn);
}

void ButtonGridTest::writesAreClamped() {
    struct Case {
        const char* name;
        std::function<void(ButtonGrid&)> write;
        int rows, columns, edge, width, height;
    };
    // A grid holds at most 48 buttons. When a write to one count would exceed that, the written
    // count stays and the other falls to 1: 7 by 7 is 49, so the later write wins, while 6 by 8 is
    // exactly 48 and stands. This is why the cases fix the order of their writes. Counts, edge and
    // button size are also held to their own limits.
    const Case cases[] = {
        {"Rows 7 with Columns 7",
         [](auto& w) {
             w.setColumns(7);
             w.setRows(7);
         },
         7, 1, 1, 40, 30},
        {"Columns 7 with Rows 7",
         [](auto& w) {
             w.setRows(7);
             w.setColumns(7);
         },
         1, 7, 1, 40, 30},
        {"Rows 6 with Columns 8",
         [](auto& w) {
             w.setColumns(8);
             w.setRows(6);
         },
         6, 8, 1, 40, 30},
        {"Rows 0", [](auto& w) { w.setRows(0); }, 1, 2, 1, 40, 30},
        {"Rows 60", [](auto& w) { w.setRows(60); }, 48, 1, 1, 40, 30},
        {"Columns 0", [](auto& w) { w.setColumns(0); }, 2, 1, 1, 40, 30},
        {"BtnEdge 0", [](auto& w) { w.setButtonEdge(0); }, 2, 2, 1, 40, 30},
        {"BtnEdge 5", [](auto& w) { w.setButtonEdge(5); }, 2, 2, 2, 40, 30},
        {"BtnWidth 3", [](auto& w) { w.setButtonWidth(3); }, 2, 2, 1, 10, 30},
        {"BtnHeight 9", [](auto& w) { w.setButtonHeight(9); }, 2, 2, 1, 40, 10},
        {"BtnWidth 255", [](auto& w) { w.setButtonWidth(255); }, 2, 2, 1, 255, 30},
    };
    for (const Case& c : cases) {
        ButtonGrid w;
        c.write(w);
        const QString got = QString("%1 %2 %3 %4 %5")
                                .arg(w.rows())
                                .arg(w.columns())
                                .arg(w.buttonEdge())
                                .arg(w.buttonWidth())
                                .arg(w.buttonHeight());
        const QString want = QString("%1 %2 %3 %4 %5")
                                 .arg(c.rows)
                                 .arg(c.columns)
                                 .arg(c.edge)
                                 .arg(c.width)
                                 .arg(c.height);
        QVERIFY2(got == want, qPrintable(QString("%1: %2, want %3").arg(c.name, got, want)));
    }
    ButtonGrid w;
    // Unlike the counts and the edge, border and spacing may be 0, which leaves 2 * 40 by 2 * 30
    // pixels.
    w.setBorder(0);
    w.setButtonSpacing(0);
    QCOMPARE(w.border(), 0);
    QCOMPARE(w.size(), QSize(80, 60));
}

void ButtonGridTest::rowsResetTheRecords() {
    Logged f(2, 2);
    f.w().selectButton(3);
    QCOMPARE(f.w().buttonState(3), ButtonState::down);
    // Changing the rows starts all records afresh: button 3 was down but is no longer in the grid,
    // and the two remaining buttons get the starting record. The loop includes kNoButton, whose
    // record must stay 0.
    f.w().setRows(1);
    for (int n = 0; n <= kNoButton; ++n) {
        QCOMPARE(f.w().buttonRecord(std::uint8_t(n)), n < 2 ? 64 : 0);
    }
    f.log.clear();
    f.w().selectButton(3);
    QCOMPARE(f.w().buttonState(3), ButtonState::hidden);
    QVERIFY(f.log.isEmpty());
}

// The grid takes its colour from the parent, also when the parent's palette changes later. The
// first setColor ends that, so the third palette has no effect.
void ButtonGridTest::colorFollowsTheParent() {
    QWidget parent;
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, QColor(1, 2, 3));
    parent.setPalette(p);
    ButtonGrid w(&parent);
    QCOMPARE(w.color(), QColor(1, 2, 3));
    p.setColor(QPalette::Window, QColor(4, 5, 6));
    parent.setPalette(p);
    QCOMPARE(w.color(), QColor(4, 5, 6));
    w.setColor(QColor(7, 8, 9));
    parent.setPalette(QPalette(QColor(100, 100, 100)));
    QCOMPARE(w.color(), QColor(7, 8, 9));
    w.repaintAll();
    // The point (5, 5) lies within the default border of 10, between the frame and the first
    // button, so it shows plain background.
    QCOMPARE(w.canvasImage().pixel(5, 5), qRgb(7, 8, 9));
}

// One row of seven 40 x 30 buttons, spacing 10, edge 2, border 5.
void ButtonGridTest::hitTest_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    // Buttons repeat every 40 + 10 pixels from the border at 5, so dx = x - 5 and mx = dx % 50.
    // With edge 2, an mx from 3 to 37 hits: x 58 gives dx 53, column 1 and mx 3. The rim and the
    // gap hit nothing.
    QTest::newRow("x 7, mx 2: left edge") << 7 << 20 << int(kNoButton);
    QTest::newRow("x 8, mx 3") << 8 << 20 << 0;
    QTest::newRow("x 42, mx 37") << 42 << 20 << 0;
    QTest::newRow("x 43, mx 38: right edge") << 43 << 20 << int(kNoButton);
    QTest::newRow("x 50: gap") << 50 << 20 << int(kNoButton);
    QTest::newRow("x 58, dx 53, mx 3") << 58 << 20 << 1;
    // Integer division rounds toward zero, so dx -2 would give column 0; the negative remainder
    // has to rule it out.
    QTest::newRow("x 3, dx -2: border") << 3 << 20 << int(kNoButton);
    QTest::newRow("x -47, dx -52: left of the control") << -47 << 20 << int(kNoButton);
    QTest::newRow("x 338: last button") << 338 << 20 << 6;
    // Here dx is 353, so mx is 3 and passes the margin test; only the check of column 7 against
    // the column count rejects it. The rows at y 48 and 58 test the same for the grid's height.
    QTest::newRow("x 358: right of the grid") << 358 << 20 << int(kNoButton);
    QTest::newRow("y 7, my 2: top edge") << 20 << 7 << int(kNoButton);
    QTest::newRow("y 8, my 3") << 20 << 8 << 0;
    QTest::newRow("y 32, my 27") << 20 << 32 << 0;
    QTest::newRow("y 33, my 28: bottom edge") << 20 << 33 << int(kNoButton);
    QTest::newRow("y 48: below the row") << 20 << 48 << int(kNoButton);
    QTest::newRow("y 58: a row below the grid") << 20 << 58 << int(kNoButton);
    QTest::newRow("y -40, dy -45: above the control") << 20 << -40 << int(kNoButton);
}

void ButtonGridTest::hitTest() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    ButtonGrid w;
    w.setRows(1);
    w.setColumns(7);
    w.setButtonWidth(40);
    w.setButtonHeight(30);
    w.setButtonSpacing(10);
    w.setButtonEdge(2);
    w.setBorder(5);
    move(w, x, y);
    QCOMPARE(int(w.hotButton()), button);
    QCOMPARE(w.cursor().shape(), button == kNoButton ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

// Being hot and looking highlighted are different things. A button that is down can become hot and
// gives the hand cursor, but it keeps its look and is not painted, neither when the mouse comes
// nor when it goes. Moves within the same button paint nothing.
void ButtonGridTest::hoverHighlightsFlatButtonsOnly() {
    Logged f(1, 4);
    f.w().selectButton(2);
    f.log.clear();
    moveOnto(f.w(), 0);
    QCOMPARE(f.log, QStringList{"paint 0 hi"});
    QCOMPARE(f.w().cursor().shape(), Qt::PointingHandCursor);
    f.log.clear();
    move(f.w(), centreOf(f.w(), 0).x() + 1, centreOf(f.w(), 0).y());
    QVERIFY(f.log.isEmpty());
    moveOnto(f.w(), 2);
    QCOMPARE(f.log, QStringList{"paint 0 flat"});
    QCOMPARE(f.w().hotButton(), 2);
    QCOMPARE(f.w().cursor().shape(), Qt::PointingHandCursor);
    f.log.clear();
    move(f.w(), 1, 1);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.w().hotButton(), kNoButton);
    QCOMPARE(f.w().cursor().shape(), Qt::ArrowCursor);
}

void ButtonGridTest::pressMakesTheButtonDown() {
    Logged f(1, 4);
    f.w().selectButton(0);
    moveOnto(f.w(), 1);
    f.log.clear();
    const QPoint c = centreOf(f.w(), 1);
    press(f.w(), c.x(), c.y(), Qt::RightButton);
    // At most one button is down: the pressed one is painted first, then the old one goes flat,
    // and the change is signalled last, when both states are already final. The handler also
    // learns which mouse button it was.
    const QStringList want{"paint 1 down", "paint 0 flat",
                           QString("change 1 down %1").arg(int(Qt::RightButton))};
    QCOMPARE(f.log, want);
    QCOMPARE(f.w().buttonState(0), ButtonState::flat);
    QCOMPARE(f.w().buttonState(1), ButtonState::down);
    f.log.clear();
    release(f.w(), c.x(), c.y(), Qt::RightButton);
    press(f.w(), c.x(), c.y(), Qt::MiddleButton);
    release(f.w(), c.x(), c.y(), Qt::MiddleButton);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.w().buttonState(1), ButtonState::down);
}

void ButtonGridTest::handlerCanRefuseAPress() {
    Logged f(1, 4);
    f.w().selectButton(2);
    // Takes away only the logging of changes; the paint lines still arrive and show the order
    // around the handler.
    QObject::disconnect(&f.w(), &ButtonGrid::buttonChanged, nullptr, nullptr);
    QObject::connect(&f.w(), &ButtonGrid::buttonChanged,
                     [&f](std::uint8_t n, ButtonState, Qt::MouseButton) {
                         f.log << QString("change %1").arg(n);
                         // Selecting from inside the handler puts the old button down again. It is
                         // not reported as a change, so the handler does not call itself without
                         // end.
                         f.w().selectButton(2);
                     });
    moveOnto(f.w(), 3);
    f.log.clear();
    press(f.w(), centreOf(f.w(), 3).x(), centreOf(f.w(), 3).y());
    const QStringList want{"paint 3 down", "paint 2 flat", "change 3", "paint 2 down",
                           "paint 3 flat"};
    QCOMPARE(f.log, want);
    QCOMPARE(f.w().buttonState(2), ButtonState::down);
    QCOMPARE(f.w().buttonState(3), ButtonState::flat);
}

void ButtonGridTest::pressWithoutHotButtonDoesNothing() {
    Logged f(1, 4);
    f.w().setButtonSpacing(10);
    f.w().repaintAll();
    // Button 0 covers x 10 to 49 and the gap, now 10 wide, x 50 to 59.
    move(f.w(), 55, 20);  // the gap after button 0
    f.log.clear();
    press(f.w(), 55, 20);
    QVERIFY(f.log.isEmpty());

    moveOnto(f.w(), 1);
    // A full repaint forgets the hot button although the mouse has not moved. The press at the
    // same place then does nothing until the next move makes the button hot again.
    f.w().repaintAll();
    QCOMPARE(f.w().hotButton(), kNoButton);
    f.log.clear();
    press(f.w(), centreOf(f.w(), 1).x(), centreOf(f.w(), 1).y());
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.w().buttonState(1), ButtonState::flat);

    moveOnto(f.w(), 1);
    QCOMPARE(f.log, QStringList{"paint 1 hi"});
}

void ButtonGridTest::selectBtnTouchesFlatButtonsOnly() {
    Logged f(2, 2);
    f.w().selectButton(1);
    QCOMPARE(f.log, QStringList{"paint 1 down"});
    f.log.clear();
    // Button 1 is already down and the others lie outside a 2 by 2 grid; all of these calls must
    // return without a paint or a change of state.
    for (int n : {1, 4, 48, 200}) f.w().selectButton(std::uint8_t(n));
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.w().buttonState(1), ButtonState::down);
    QCOMPARE(f.w().buttonRecord(kNoButton), 0);
}

void ButtonGridTest::enterAndLeave() {
    Logged f(1, 4);
    enter(f.w());
    QCOMPARE(f.log, QStringList{"enter"});
    moveOnto(f.w(), 1);
    f.log.clear();
    leave(f.w());
    // The highlight is taken back before the signal goes out, so a handler of left finds the grid
    // settled.
    QCOMPARE(f.log, (QStringList{"paint 1 flat", "leave"}));
    QCOMPARE(f.w().hotButton(), kNoButton);
    // Leaving does not reset the cursor; the next move inside the grid sets it.
    QCOMPARE(f.w().cursor().shape(), Qt::PointingHandCursor);

    f.w().selectButton(2);
    moveOnto(f.w(), 2);
    f.log.clear();
    leave(f.w());
    QCOMPARE(f.log, QStringList{"leave"});
}

void ButtonGridTest::disabledControlIgnoresTheMouse() {
    Logged f(1, 4);
    f.w().setEnabled(false);
    moveOnto(f.w(), 1);
    press(f.w(), centreOf(f.w(), 1).x(), centreOf(f.w(), 1).y());
    QCOMPARE(f.w().hotButton(), kNoButton);
    QCOMPARE(f.w().buttonState(1), ButtonState::flat);
    // The log stays empty also because disabling only marks the grid for repainting, and nothing
    // has painted it yet.
    QVERIFY(f.log.isEmpty());
}

// A 2 x 3 grid with button 4 down: the keyboard's button starts on it when the focus comes and
// stays inside the grid.
void ButtonGridTest::arrowsMoveTheKeyboardButton_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("button");
    // Buttons are numbered row by row, so 4 is the middle of the lower row, with 3 and 5 beside it
    // and 1 above. Moves stop at the edges: a second left stays on 3 and does not wrap to 2.
    QTest::newRow("focus only") << QList<int>{} << 4;
    QTest::newRow("left") << QList<int>{Qt::Key_Left} << 3;
    QTest::newRow("left at the row's start") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 3;
    QTest::newRow("right at the row's end") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 5;
    QTest::newRow("up") << QList<int>{Qt::Key_Up} << 1;
    QTest::newRow("down at the bottom") << QList<int>{Qt::Key_Down} << 4;
    QTest::newRow("up, left, down") << QList<int>{Qt::Key_Up, Qt::Key_Left, Qt::Key_Down} << 3;
    QTest::newRow("home") << QList<int>{Qt::Key_Home} << 0;
    // Goes to 0 first, so that 5 proves End means the last button of the grid, not of the row,
    // which would be 2.
    QTest::newRow("end") << QList<int>{Qt::Key_Home, Qt::Key_End} << 5;
}

void ButtonGridTest::arrowsMoveTheKeyboardButton() {
    QFETCH(QList<int>, keys);
    QFETCH(int, button);
    Logged f(2, 3);
    f.w().selectButton(4);
    // Only a visible window can give its child the focus, so the keyboard tests show the parent
    // and wait until it is exposed.
    f.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
    QCOMPARE(f.w().focusButton(), kNoButton);
    // Taken before the focus arrives, to be compared after the keys.
    const QImage before = f.w().canvasImage();
    f.log.clear();
    f.w().setFocusPolicy(Qt::TabFocus);
    f.w().setFocus(Qt::TabFocusReason);
    for (int k : keys) QTest::keyClick(&f.w(), Qt::Key(k));
    QCOMPARE(int(f.w().focusButton()), button);
    // The mark is drawn over the canvas: the canvas keeps the grid's own pixels.
    QCOMPARE(f.w().canvasImage(), before);
    QCOMPARE(f.log, QStringList());
}

// Space and Return press the keyboard's button through the same rules as the mouse: only a flat
// button of an enabled grid goes down, and the change says that no mouse button did it.
void ButtonGridTest::keysPressAsAClickDoes() {
    Logged f(1, 4);
    f.w().setFocusPolicy(Qt::TabFocus);
    f.w().selectButton(3);
    f.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
    f.w().setFocus(Qt::TabFocusReason);
    f.log.clear();
    QTest::keyClick(&f.w(), Qt::Key_Space);  // on the down button: nothing
    QCOMPARE(f.log, QStringList());
    QTest::keyClick(&f.w(), Qt::Key_Home);
    QTest::keyClick(&f.w(), Qt::Key_Return);
    // The last 0 is Qt::NoButton.
    QCOMPARE(f.log, (QStringList{"paint 0 down", "paint 3 flat", "change 0 down 0"}));
    QCOMPARE(f.w().buttonState(0), ButtonState::down);
    f.log.clear();
    QTest::keyClick(&f.w(), Qt::Key_Right);
    f.w().setEnabled(false);
    // Called directly, since a disabled widget loses the focus and gets no key events. Only the
    // change lines are checked afterwards, because disabling may repaint a shown grid.
    f.w().pressFocusButton();
    QCOMPARE(f.w().buttonState(1), ButtonState::flat);
    QCOMPARE(f.log.filter(QStringLiteral("change")), QStringList());
}

void ButtonGridTest::invalidationRunsPaintOnce() {
    Logged f(1, 4);
    f.parent.resize(400, 100);
    f.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
    // Finishes the painting still due from showing the window, so that it does not show up in the
    // log below.
    f.w().repaint();
    f.log.clear();
    moveOnto(f.w(), 1);
    f.w().repaint();
    // The move has already drawn the button into the canvas; the paint event that follows only
    // shows the canvas and must not draw the button a second time.
    QCOMPARE(f.log, QStringList{"paint 1 hi"});
    f.log.clear();
    f.w().setEnabled(false);
    f.w().repaint();
    // Disabling makes the next paint draw all buttons, drops the hot one and so shows button 1
    // flat again. The repaint after that has nothing left to draw.
    QCOMPARE(f.log, (QStringList{"paint 0 flat", "paint 1 flat", "paint 2 flat", "paint 3 flat"}));
    QCOMPARE(f.w().hotButton(), kNoButton);
    f.log.clear();
    f.w().repaint();
    QVERIFY(f.log.isEmpty());
}

namespace {

int countInRect(const QImage& image, const QRect& r, QRgb color) {
    int n = 0;
    // QRect's bottom and right are the last pixels inside, hence the <= in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) == color;
    return n;
}

}  // namespace

// A caption goes onto its own button only, bold while down, in its disabled colour while the
// control is disabled; its text's background is the face.
void ButtonGridTest::captionsAreDrawnFromData() {
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 255, 0);
    ButtonGrid w;
    QFont font = w.font();
    font.setPixelSize(20);
    w.setCaption(1, {QStringLiteral("W"), font, QColor(red), QColor(green)});
    w.repaintAll();
    const QImage& image = w.canvasImage();
    const QRect whole = image.rect();
    const int flatInk = countInRect(image, w.buttonRect(1), red);
    QVERIFY(flatInk > 10);
    // The same count over the whole canvas proves that no caption colour landed outside button 1.
    QCOMPARE(countInRect(image, whole, red), flatInk);
    w.selectButton(1);
    const int boldInk = countInRect(image, w.buttonRect(1), red);
    QVERIFY(boldInk > flatInk);
    // The down button has another face colour, and the text's background must follow it; a box of
    // the flat face around the letter would be counted here.
    QCOMPARE(countInRect(image, w.buttonRect(1), face), 0);
    w.setEnabled(false);
    w.repaintAll();
    QCOMPARE(countInRect(image, whole, red), 0);
    // The same number of pixels shows that disabling changes the colour but keeps the bold font of
    // the down button.
    QCOMPARE(countInRect(image, w.buttonRect(1), green), boldInk);
}

// Button 0 of a 2 x 2 grid with edge 2 at (10, 10)-(50, 40), in the status the column names.
void ButtonGridTest::ringPixels_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QRgb>("face");
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::newRow("flat") << int(ButtonState::flat) << face << shadow << shadow;
    QTest::newRow("down") << int(ButtonState::down) << downFace << dark << light;
    QTest::newRow("highlighted") << int(ButtonState::hot) << face << light << dark;
}

void ButtonGridTest::ringPixels() {
    QFETCH(int, status);
    // This local hides the file's constant of the same name: in the down row it holds downFace.
    QFETCH(QRgb, face);
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    Logged f(2, 2);
    f.w().setButtonEdge(2);
    f.w().repaintAll();
    if (status == int(ButtonState::down)) f.w().selectButton(0);
    if (status == int(ButtonState::hot)) moveOnto(f.w(), 0);
    // R and B are one past the last pixel. Each c is one of the two rings, c pixels further in.
    // The first colour covers top and left including the top right corner, the second covers the
    // bottom with both its corners and the right side.
    const int L = 10, T = 10, R = 50, B = 40;
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(f.pixel(L + c, T + c), first);
        QCOMPARE(f.pixel(R - 1 - c, T + c), first);
        QCOMPARE(f.pixel(L + c, B - 1 - c), second);
        QCOMPARE(f.pixel(R - 1 - c, B - 1 - c), second);
        QCOMPARE(f.pixel(L + 20, T + c), first);
        QCOMPARE(f.pixel(L + c, T + 15), first);
        QCOMPARE(f.pixel(L + 20, B - 1 - c), second);
        QCOMPARE(f.pixel(R - 1 - c, T + 15), second);
    }
    // The first and last pixels inside both rings; the two checks after them lie just outside the
    // button.
    QCOMPARE(f.pixel(L + 2, T + 2), face);
    QCOMPARE(f.pixel(R - 3, B - 3), face);
    QCOMPARE(f.pixel(L - 1, T), background);
    QCOMPARE(f.pixel(R, B - 1), background);
}

void ButtonGridTest::framePixels_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("border");
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::newRow("3D") << int(ButtonShape::raised) << 10 << light << shadow;
    QTest::newRow("flat") << int(ButtonShape::flat) << 10 << shadow << shadow;
    QTest::newRow("no border") << int(ButtonShape::raised) << 0 << background << background;
}

// The frame's corners and the middle of each side, sampled where no button can reach.
void ButtonGridTest::framePixels() {
    QFETCH(int, shape);
    QFETCH(int, border);
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    Logged f(2, 2);
    f.w().setButtonShape(ButtonShape(shape));
    f.w().setBorder(std::uint8_t(border));
    f.w().repaintAll();
    const int W = f.w().width(), H = f.w().height();
    // With buttons of 40 by 30 and a spacing of 5, the gap runs from border + 40 to border + 44
    // across and from border + 30 to border + 34 down, so these are its middle lines.
    const int gapX = border + 42, gapY = border + 32;
    if (border > 0) {
        QCOMPARE(f.pixel(0, 0), first);
        QCOMPARE(f.pixel(W - 1, 0), first);
        QCOMPARE(f.pixel(0, H - 1), second);
        QCOMPARE(f.pixel(W - 1, H - 1), second);
    } else {
        QCOMPARE(f.w().buttonRect(0).topLeft(), QPoint(0, 0));
        // Without a border the buttons reach the canvas corner, so the pixel belongs to the ring
        // of button 0, while the gaps at the sides show background.
        QCOMPARE(f.pixel(0, 0), shadow);
    }
    QCOMPARE(f.pixel(gapX, 0), first);
    QCOMPARE(f.pixel(0, gapY), first);
    QCOMPARE(f.pixel(gapX, H - 1), second);
    QCOMPARE(f.pixel(W - 1, gapY), second);
    QCOMPARE(f.pixel(gapX, gapY), background);
}

// A flat-shaped button of width 80 at (10, 10); the outline starts on its top row where the
// pixel centres enter the corner circle of the given diameter.
void ButtonGridTest::flatCorners_data() {
    QTest::addColumn<int>("btnHeight");
    QTest::addColumn<int>("firstOutline");
    // For a corner of 15 the radius is 7.5 and the centres of the top row lie 7 above the circle's
    // centre. The circle is then sqrt(7.5 * 7.5 - 7 * 7), about 2.69, wide to each side, so it
    // starts at 4.81, and the first pixel centre past that is 5.5, pixel 5.
    QTest::newRow("height 30, corner 15") << 30 << 5;
    QTest::newRow("height 100, corner 40") << 100 << 16;
    QTest::newRow("height 12, corner 10") << 12 << 3;
}

void ButtonGridTest::flatCorners() {
    QFETCH(int, btnHeight);
    QFETCH(int, firstOutline);
    Logged f(1, 1);
    f.w().setButtonWidth(80);
    f.w().setButtonHeight(std::uint8_t(btnHeight));
    f.w().setButtonEdge(2);
    f.w().setButtonShape(ButtonShape::flat);
    f.w().repaintAll();
    const int L = 10, T = 10, R = 90, B = 10 + btnHeight;
    // The rounded shape starts one pixel inside the button's rectangle at the top and left but
    // reaches its last column and row, so the mirrored checks count back from R - 1.
    const int x0 = L + 1, y0 = T + 1;
    QCOMPARE(f.pixel(x0 + firstOutline - 1, y0), background);
    QCOMPARE(f.pixel(x0 + firstOutline, y0), shadow);
    QCOMPARE(f.pixel(R - 1 - firstOutline + 1, y0), background);
    QCOMPARE(f.pixel(R - 1 - firstOutline, y0), shadow);
    QCOMPARE(f.pixel(x0, y0 + firstOutline - 1), background);
    QCOMPARE(f.pixel(x0, y0 + firstOutline), shadow);
    QCOMPARE(f.pixel(L + 40, y0 + 1), shadow);
    // The outline is as thick as the edge, 2 pixels, so the face begins on the third line.
    QCOMPARE(f.pixel(L + 40, y0 + 2), face);
    QCOMPARE(f.pixel(L + 40, B - 1), shadow);
    QCOMPARE(f.pixel(R - 1, T + btnHeight / 2), shadow);
    QCOMPARE(f.pixel(L + 40, T), background);
    QCOMPARE(f.pixel(L, T + btnHeight / 2), background);
}

QTEST_MAIN(ButtonGridTest)
#include "button_grid_test.moc"
