// A board, a moves panel and the screen view around one session, set up at a level in play mode.
#pragma once

#include <QImage>
#include <QPoint>
#include <string>
#include <vector>

#include "core/move_list.h"
#include "core/puzzle.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/screen_view.h"
#include "ui/session/session.h"

struct BoardRig {
    bt::Session session;
    bt::BoardView board{session};
    bt::MovesPanel panel{&session.game};
    bt::ScreenView view{board, panel};
    std::vector<std::string> messages;

    explicit BoardRig(int level = 3) {
        QObject::connect(&view, &bt::ScreenView::messageSaid,
                         [this](const std::string& t) { messages.push_back(t); });
        // Wired as the window wires them.
        QObject::connect(&board, &bt::BoardView::playerMoved, [this] {
            panel.showMoveList();
            bt::checkSolved(session.game, view);
        });
        QObject::connect(&board, &bt::BoardView::messageRequested,
                         [this](const QString& t) { messages.push_back(t.toStdString()); });
        bt::Game& g = session.game;
        bt::setUpLevel(g, board, view, level);
        board.showWholeBoard();
        panel.redrawPanel();
        // As the window tells the board in play mode.
        board.setTakesInput(true);
        board.setFlightsTick(true);
    }

    bt::Game& game() { return session.game; }
    QRgb viewPixel(int x, int y) const { return board.canvas().viewBitmap().pixel(x, y); }
    QRgb boardPixel(int x, int y) const { return board.canvas().boardBitmap().pixel(x, y); }
    bool viewShowsBoard() const {
        return board.canvas().viewBitmap() == board.canvas().boardBitmap();
    }
    // A drag through the window's handlers, without a shown widget.
    void dragTo(QPoint from, QPoint to) {
        board.mouseMovedTo(from.x(), from.y());
        board.mousePressedAt(from.x(), from.y());
        board.mouseMovedTo(to.x(), to.y());
        board.mouseReleasedAt(to.x(), to.y());
    }
    // Runs ticks until the flight lands; the number of ticks, or -1 when it never does.
    int flyToLanding(int limit = 1000) {
        for (int t = 1; t <= limit; ++t) {
            board.flightStep();
            if (!board.flying()) return t;
        }
        return -1;
    }
};

inline QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}
inline QRgb grey(int v) {
    return qRgb(v, v, v);
}
