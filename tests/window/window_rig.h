// The real main window, shown off-screen, driven by window-level mouse and key events.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <string>

#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "ui/board/board_colors.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/controls/event_label.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/window/game_controller.h"
#include "ui/window/main_window.h"
#include "ui/window/message_line.h"

struct WindowRig {
    bt::MainWindow form;

    // The window's controls, found by their names.
    template <typename Control>
    Control* control(const char* name) {
        auto* c = form.findChild<Control*>(QString::fromLatin1(name));
        if (c == nullptr) qFatal("the window has no control %s", name);
        return c;
    }
    QLabel* logo = control<QLabel>("lumdata");
    bt::EventLabel* link = control<bt::EventLabel>("Label3");
    bt::EventLabel* openIcon = control<bt::EventLabel>("open_image");
    bt::EventLabel* saveIcon = control<bt::EventLabel>("save_image");
    bt::EventLabel* printIcon = control<bt::EventLabel>("print_image");
    bt::EventLabel* printerSetupIcon = control<bt::EventLabel>("setup_image");
    bt::ButtonGrid* modeButtons = control<bt::ButtonGrid>("menuBtn");
    bt::ButtonGrid* levelButtons = control<bt::ButtonGrid>("gameselectBtn");
    QLabel* movesLimitText = control<QLabel>("maxmovetext");
    bt::MovesLimitSelector* movesLimitSelector = control<bt::MovesLimitSelector>("maxmoveUpDown");
    QToolButton* helpButton = control<QToolButton>("helpBtn");
    bt::BoardView* board = control<bt::BoardView>("gamebox");
    bt::MovesPanel* movesPanel = control<bt::MovesPanel>("movesbox");
    QLabel* messageLabel = control<QLabel>("msglabel");
    QGroupBox* ratingGroup = control<QGroupBox>("ratingbox");
    QButtonGroup* ratingButtons = control<QButtonGroup>("ratingItems");
    QCheckBox* showNumbersBox = control<QCheckBox>("numbershow");
    QCheckBox* showMovesBox = control<QCheckBox>("blindbox");
    QCheckBox* shortestLineBox = control<QCheckBox>("shortestbox");
    QCheckBox* warnWhenStuckBox = control<QCheckBox>("stuckbox");
    QToolButton* resetButton = control<QToolButton>("resetBtn");
    QToolButton* backButton = control<QToolButton>("backBtn");
    QToolButton* goButton = control<QToolButton>("goBtn");
    QToolButton* statisticsButton = control<QToolButton>("statBtn");

    // QVERIFY needs a void function: call show() first in every test.
    void show() {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    bt::Game& game() { return form.session().game; }
    QWindow* window() { return form.windowHandle(); }
    QString message() const { return messageLabel->text(); }

    // A click at a point of the form, reaching whatever control lies there.
    void clickAt(QPoint p) {
        QTest::mouseMove(window(), p);
        QTest::mouseClick(window(), Qt::LeftButton, {}, p);
    }
    void click(QWidget* w) { clickAt(w->mapTo(&form, w->rect().center())); }
    // A check box or a radio button reacts on its mark and its text, at the left.
    void clickLeft(QWidget* w) { clickAt(w->mapTo(&form, QPoint(6, w->height() / 2))); }
    void pressGridBtn(bt::ButtonGrid* grid, int n) {
        clickAt(grid->mapTo(&form, grid->buttonRect(static_cast<uint8_t>(n)).center()));
    }
    void mode(bt::GameMode m) { pressGridBtn(modeButtons, bt::modeButton(m)); }
    void level(int l) { pressGridBtn(levelButtons, l - 1); }
    void key(Qt::Key k) { QTest::keyClick(window(), k); }

    // The centre of a slot of the board, in form coordinates.
    QPoint slotCentre(int stack, int row) const {
        return board->mapTo(&form, bt::slotCentre(board->blockRect(stack, row)));
    }
    // Presses on a block and moves it, keeping the grab offset, over another stack's slot.
    void startDrag(int stack, int row, int toStack, int toRow) {
        const QPoint from = slotCentre(stack, row);
        const QPoint to = slotCentre(toStack, toRow);
        QTest::mouseMove(window(), from);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), (from + to) / 2);
        QTest::mouseMove(window(), to);
    }
    void dragBlock(int stack, int row, int toStack, int toRow) {
        startDrag(stack, row, toStack, toRow);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, slotCentre(toStack, toRow));
    }
    // Lands a flight tick by tick, as the timer would.
    void land() {
        for (int t = 0; t < 1000 && board->flying(); ++t) board->flightStep();
    }

    // Every slot of the board shows the stacks of `g`: a block's face colour or an empty slot.
    bool boardShows(const bt::Game& g) const {
        const QImage& view = board->canvas().viewBitmap();
        for (int s = 1; s <= g.colors(); ++s)
            for (int row = 1; row <= g.rows(); ++row) {
                const bt::PixelRect r = board->blockRect(s, row);
                const int color = row <= g.stacks[s].height ? g.stacks[s].blocks[row] : 0;
                const QRgb want = bt::toQColor(bt::colorTable[color]).rgb();
                if (view.pixel(r.left + 5, r.top + 5) != want) return false;
            }
        return true;
    }
};

// Moves allowed by the rules, each the first that does not undo the one before (or, when
// every move would, the first allowed): a game to replay.
inline void makeMoves(bt::Game& g, int wanted) {
    for (int made = 0; made < wanted; ++made) {
        int chosen = 0;
        int undoing = 0;
        for (int i = 1; i <= g.moveTableSize && !chosen; ++i) {
            const bt::Move e = g.moveTable[i];
            if (bt::checkPlayerMove(g, e.src, e.dst, e.count) != bt::MoveRule::ok) continue;
            const bool undoes = g.lastMove > 0 && g.moveOf(g.lastMove).src == e.dst &&
                                g.moveOf(g.lastMove).dst == e.src;
            if (!undoes)
                chosen = i;
            else if (!undoing)
                undoing = i;
        }
        if (!chosen) chosen = undoing;
        QVERIFY(chosen != 0);
        const bt::Move e = g.moveTable[chosen];
        bt::commitPlayerMove(g, e.src, e.dst, e.count);
    }
}

// The move list in the solver tool's notation: "src-dst-count", "L" for a carried-on move.
inline std::string lineOf(const bt::Game& g) {
    return bt::formatLine(g);
}
