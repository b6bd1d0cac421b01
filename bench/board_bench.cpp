// Cost of one drag step and one flight step on the board, and the screen area each copies.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/move_list.h"
#include "core/puzzle.h"
#include "ui/board_view.h"
#include "ui/moves_panel.h"
#include "ui/screen_view.h"
#include "ui/session.h"

namespace {

struct Board {
    bt::Session session;
    bt::BoardView board{session};
    bt::MovesPanel panel{&session.game};
    bt::ScreenView view{board, panel};

    explicit Board(int level) {
        bt::Game& g = session.game;
        bt::setUpLevel(g, board, view, level);
        board.showWholeBoard();
        board.show();
        QApplication::processEvents();
    }
};

void reportCopies(benchmark::State& state, const bt::CopyStats& before,
                  const bt::CopyStats& after) {
    const double copies = static_cast<double>(after.copies - before.copies);
    const double area = static_cast<double>(after.area - before.area);
    state.counters["px_per_copy"] = copies > 0 ? area / copies : 0;
    state.counters["copies_per_step"] =
        benchmark::Counter(copies, benchmark::Counter::kAvgIterations);
    state.counters["board_px"] = bt::kGameboxWidth * bt::kGameboxHeight;
}

// A pair lifted from stack 1 of level 3 and moved a few pixels per mouse move:
// flushBoard, drawFloating, flushView.
void BM_DragStep(benchmark::State& state) {
    Board b(3);
    b.session.gameMode = bt::modePlay;
    b.board.gameboxMouseMove(200, 210);
    b.board.gameboxMouseDown(200, 210);
    const bt::CopyStats before = b.board.viewCopies();
    int i = 0;
    for (auto _ : state) {
        const int d = i++ & 7;
        b.board.gameboxMouseMove(200 + 4 * d, 210 - 2 * d);
    }
    reportCopies(state, before, b.board.viewCopies());
}
BENCHMARK(BM_DragStep);

// A pair flying across level 7 from stack 1 to stack 9 and back, one tick per iteration.
void BM_FlightStep(benchmark::State& state) {
    Board b(7);
    bt::Game& g = b.session.game;
    g.moveList[1].moveIndex = static_cast<uint8_t>(bt::moveTableIndex(g, 1, 9, 2));
    g.lastMove = 1;
    b.session.gameMode = bt::modeReplay;
    b.board.timer1().setInterval(24 * 3600 * 1000);  // the benchmark drives the ticks
    bt::stepForward(g, b.view);
    const bt::CopyStats before = b.board.viewCopies();
    int64_t landings = 0;
    for (auto _ : state) {
        b.board.flightStep();
        if (!b.board.flying()) {
            state.PauseTiming();
            ++landings;
            if (g.moveNr > g.lastMove)
                bt::stepBack(g, b.view);
            else
                bt::stepForward(g, b.view);
            state.ResumeTiming();
        }
    }
    reportCopies(state, before, b.board.viewCopies());
    state.counters["landings"] = static_cast<double>(landings);
}
BENCHMARK(BM_FlightStep);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
