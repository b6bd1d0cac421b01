// Share of the wall time a search through the driver spends inside the search itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <chrono>

#include "core/cycle_timer.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/screen_view.h"
#include "ui/search/search_driver.h"
#include "ui/session/session.h"

namespace {

// Every run stops at the same count, so the times with and without shown moves cover equal work.
constexpr int64_t kPositions = 10'000'000;

// The driver's controls wired to the board and the moves panel as the window wires them.
class BoardDriverView final {
  public:
    BoardDriverView(bt::Session& session, bt::BoardView& board, bt::MovesPanel& panel,
                    bt::ScreenView& screen)
        : session_(session), board_(board), panel_(panel), screen_(screen) {}

    int draws = 0;

    void showGame(const bt::Game& game) {
        ++draws;
        // The driver may pass the session's own game, which needs no copy. Any other game is
        // copied in first, because the board and the panel were built on the session's game and
        // draw from that.
        if (&game != &session_.game) session_.game = game;
        bt::redrawStacks(session_.game, screen_);
        board_.showWholeBoard();
        panel_.showMoveList();
    }

  private:
    bt::Session& session_;
    bt::BoardView& board_;
    bt::MovesPanel& panel_;
    bt::ScreenView& screen_;
};

// Member order matters: each member takes references to those above it. The driver comes last and
// so is destroyed first, while the view its signal calls still exists.
struct Window {
    bt::Session session;
    bt::BoardView board{session};
    bt::MovesPanel panel{&session.game};
    bt::ScreenView screen{board, panel};
    BoardDriverView view{session, board, panel, screen};
    bt::SearchDriver driver{session};

    Window(int level, int limit, int rating) {
        bt::Game& g = session.game;
        bt::setUpLevel(g, board, screen, level);
        // Set after setUpLevel, so that the limit and rating asked for here are the ones that
        // stand when the search starts.
        g.maxMoves = static_cast<uint8_t>(limit);
        g.ratingItem = static_cast<uint8_t>(rating);
        bt::setRatingExponent(g);
        session.gameMode = bt::GameMode::search;
        // The lambda holds this, so a Window must stay where it was built for as long as its
        // driver can emit.
        QObject::connect(&driver, &bt::SearchDriver::gameShown,
                         [this](const bt::Game& shown) { view.showGame(shown); });
        board.show();
        panel.show();
        // Handles the pending show and paint events now, so that they don't fall into the timed
        // part.
        QApplication::processEvents();
    }
};

// Level 7, moves limit 111, rating "medium": the first ten million positions.
void BM_DriverSearch(benchmark::State& state) {
    const bool showMoves = state.range(0) != 0;
    for (auto _ : state) {
        Window w(7, 111, 2);
        w.driver.setShowMoves(showMoves);
        w.driver.setStopAfter(kPositions);
        w.driver.enterSearchMode();
        // Drops the draws made while entering search mode; the counter then covers the search
        // alone.
        w.view.draws = 0;
        QEventLoop loop;
        QObject::connect(&w.driver, &bt::SearchDriver::searchStopped, &loop, &QEventLoop::quit);
        const auto start = std::chrono::steady_clock::now();
        w.driver.onGoClicked();
        loop.exec();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(wall.count());

        const bt::Game& g = w.session.game;
        // Cycles to milliseconds: at 3000 ticks per microsecond, 6,000,000,000 cycles are 2000 ms.
        // With a wall time of 2500 ms the share is 80 %.
        const double searchMs =
            static_cast<double>(g.searchCycles) / (bt::ticksPerMicrosecond * 1000.0);
        state.counters["wall_ms"] = wall.count() * 1000.0;
        state.counters["search_ms"] = searchMs;
        state.counters["search_share_pct"] = 100.0 * searchMs / (wall.count() * 1000.0);
        state.counters["trials"] = static_cast<double>(g.trialMoves);
        state.counters["draws"] = w.view.draws;
    }
}
BENCHMARK(BM_DriverSearch)
    ->ArgName("show_moves")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform when constructed. A platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bt::calibrateCycleCounter();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
