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
#include "ui/board_colors.h"
#include "ui/board_view.h"
#include "ui/event_label.h"
#include "ui/main_window.h"
#include "ui/moves_limit_selector.h"
#include "ui/moves_panel.h"

struct WindowRig {
    bt::Tform1 form;

    // The window's controls, found by their names.
    template <typename Control>
    Control* control(const char* name) {
        auto* c = form.findChild<Control*>(QString::fromLatin1(name));
        if (c == nullptr) qFatal("the window has no control %s", name);
        return c;
    }
    QLabel* lumdata = control<QLabel>("lumdata");
    bt::EventLabel* Label3 = control<bt::EventLabel>("Label3");
    bt::EventLabel* open_image = control<bt::EventLabel>("open_image");
    bt::EventLabel* save_image = control<bt::EventLabel>("save_image");
    bt::EventLabel* print_image = control<bt::EventLabel>("print_image");
    bt::EventLabel* setup_image = control<bt::EventLabel>("setup_image");
    bt::TLumArrayBtn* menuBtn = control<bt::TLumArrayBtn>("menuBtn");
    bt::TLumArrayBtn* gameselectBtn = control<bt::TLumArrayBtn>("gameselectBtn");
    QLabel* maxmovetext = control<QLabel>("maxmovetext");
    bt::UpDown* maxmoveUpDown = control<bt::UpDown>("maxmoveUpDown");
    QToolButton* helpBtn = control<QToolButton>("helpBtn");
    bt::BoardView* gamebox = control<bt::BoardView>("gamebox");
    bt::MovesPanel* movesbox = control<bt::MovesPanel>("movesbox");
    QLabel* msglabel = control<QLabel>("msglabel");
    QGroupBox* ratingbox = control<QGroupBox>("ratingbox");
    QButtonGroup* ratingItems = control<QButtonGroup>("ratingItems");
    QCheckBox* numbershow = control<QCheckBox>("numbershow");
    QCheckBox* blindbox = control<QCheckBox>("blindbox");
    QCheckBox* shortestbox = control<QCheckBox>("shortestbox");
    QCheckBox* stuckbox = control<QCheckBox>("stuckbox");
    QToolButton* resetBtn = control<QToolButton>("resetBtn");
    QToolButton* backBtn = control<QToolButton>("backBtn");
    QToolButton* goBtn = control<QToolButton>("goBtn");
    QToolButton* statBtn = control<QToolButton>("statBtn");

    // QVERIFY needs a void function: call show() first in every test.
    void show() {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    bt::Game& game() { return form.session().game; }
    QWindow* window() { return form.windowHandle(); }
    QString message() const { return msglabel->text(); }

    // A click at a point of the form, reaching whatever control lies there.
    void clickAt(QPoint p) {
        QTest::mouseMove(window(), p);
        QTest::mouseClick(window(), Qt::LeftButton, {}, p);
    }
    void click(QWidget* w) { clickAt(w->mapTo(&form, w->rect().center())); }
    // A check box or a radio button reacts on its mark and its text, at the left.
    void clickLeft(QWidget* w) { clickAt(w->mapTo(&form, QPoint(6, w->height() / 2))); }
    void pressGridBtn(bt::TLumArrayBtn* grid, int n) {
        clickAt(grid->mapTo(&form, grid->GetBtnRect(static_cast<uint8_t>(n)).center()));
    }
    void mode(int m) { pressGridBtn(menuBtn, m); }
    void level(int l) { pressGridBtn(gameselectBtn, l - 1); }
    void key(Qt::Key k) { QTest::keyClick(window(), k); }

    // The centre of a slot of the board, in form coordinates.
    QPoint slotCentre(int stack, int row) const {
        return gamebox->mapTo(&form, bt::slotCentre(gamebox->blockRect(stack, row)));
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
        for (int t = 0; t < 1000 && gamebox->flying(); ++t) gamebox->flightStep();
    }

    // Every slot of the board shows the stacks of `g`: a block's face colour or an empty slot.
    bool boardShows(const bt::Game& g) const {
        const QImage& view = gamebox->canvas().viewBitmap();
        for (int s = 1; s <= g.colors(); ++s)
            for (int row = 1; row <= g.rows(); ++row) {
                const bt::TRect r = gamebox->blockRect(s, row);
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
            const bt::TMoveRec e = g.moveTable[i];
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
        const bt::TMoveRec e = g.moveTable[chosen];
        bt::commitPlayerMove(g, e.src, e.dst, e.count);
    }
}

// The move list in the solver tool's notation: "src-dst-count", "L" for a carried-on move.
inline std::string lineOf(const bt::Game& g) {
    return bt::formatLine(g);
}
