// Preview of the board and the moves panel of a level with a few moves made; drag in play mode.
// Usage: bricktowers-board-preview [--level N] [--moves N] [--numbers] [--lift] [--screenshot FILE]
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "core/move_list.h"
#include "core/puzzle.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/screen_view.h"
#include "ui/session/session.h"

namespace {

// Legal moves through the core: the first one allowed that does not undo the move before it.
void makeMoves(bt::Game& g, int wanted) {
    // Each round takes the first table entry the core allows and commits it before the next
    // search, so later rounds judge the changed stacks. The same level and count therefore give
    // the same moves.
    for (int made = 0; made < wanted; ++made) {
        int chosen = 0;
        for (int i = 1; i <= g.moveTableSize && !chosen; ++i) {
            const bt::Move e = g.moveTable[i];
            if (g.lastMove > 0) {
                const bt::Move prev = g.moveOf(g.lastMove);
                // Without this test two allowed opposite moves, such as 1 to 2 and 2 to 1, could
                // alternate until the count is used up.
                if (prev.src == e.dst && prev.dst == e.src) continue;
            }
            if (bt::checkPlayerMove(g, e.src, e.dst, e.count) == bt::MoveRule::ok) chosen = i;
        }
        // With no candidate left the game keeps the moves made so far, which may be fewer than
        // wanted.
        if (!chosen) return;
        const bt::Move e = g.moveTable[chosen];
        bt::commitPlayerMove(g, e.src, e.dst, e.count);
    }
}

struct Options {
    int level = 3;
    int moves = 3;
    bool numbers = false;
    bool lift = false;
    QString screenshot;
};

Options parseOptions(const QStringList& args) {
    Options o;
    // Index 0 is the program's name. An option whose value is missing at the end of the line
    // matches no branch and is skipped.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--level" && i + 1 < args.size())
            o.level = args[++i].toInt();
        else if (args[i] == "--moves" && i + 1 < args.size())
            o.moves = args[++i].toInt();
        else if (args[i] == "--numbers")
            o.numbers = true;
        else if (args[i] == "--lift")
            o.lift = true;
        else if (args[i] == "--screenshot" && i + 1 < args.size())
            o.screenshot = args[++i];
    }
    // Text that is no number reads as 0, so a bad level falls back to 3, while a bad move count
    // simply makes no moves.
    if (o.level < 1 || o.level > bt::kLevelCount) o.level = 3;
    return o;
}

// Lifts the first liftable block and carries it up and to the right.
void liftFirstBlock(const bt::Game& g, bt::BoardView& board) {
    for (int s = 1; s <= g.colors(); ++s) {
        // The height is also the row of the topmost block; 0 means an empty stack.
        const int row = g.stacks[s].height;
        if (row < 1 || !board.canLift(s, row)) continue;
        const QPoint centre = bt::slotCentre(board.blockRect(s, row));
        board.mouseMovedTo(centre.x(), centre.y());
        board.mousePressedAt(centre.x(), centre.y());
        // No release follows, so the drag is still held when the picture is taken.
        board.mouseMovedTo(centre.x() + 35, centre.y() - 35);
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const Options options = parseOptions(app.arguments());
    bt::Session session;
    session.showNumbers = options.numbers;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bricktowers board preview"));
    window.setFixedSize(911, 633);
    window.setStyleSheet(QStringLiteral("background-color: rgb(235, 235, 216);"));
    // The children are declared after the window and so destroyed before it; in the other order
    // the window would delete objects that live on the stack.
    bt::BoardView board(session, &window);
    board.move(16, 104);
    bt::MovesPanel panel(&session.game, &window);
    panel.move(720, 64);
    QLabel message(&window);
    message.setGeometry(16, 512, 681, 25);
    bt::ScreenView view(board, panel);
    QObject::connect(&view, &bt::ScreenView::messageSaid, [&message](const std::string& text) {
        message.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });

    bt::Game& g = session.game;
    bt::setUpLevel(g, board, view, options.level);
    makeMoves(g, options.moves);
    // The moves above changed only the game, so stacks and panel are redrawn from it before
    // showing.
    bt::redrawStacks(g, view);
    board.showWholeBoard();
    panel.redrawPanel();
    board.setTakesInput(true);  // as in play mode
    board.setFlightsTick(true);
    view.setMessage("player searches for solution");
    if (options.lift) liftFirstBlock(g, board);

    window.show();
    if (!options.screenshot.isEmpty()) {
        // The grab waits until the event loop has run for 200 ms. The captured references stay
        // valid because main does not leave exec before the exit call.
        QTimer::singleShot(200, &app, [&] {
            const bool ok = window.grab().save(options.screenshot);
            std::printf("%s %s\n", ok ? "saved" : "could not save", qPrintable(options.screenshot));
            app.exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
