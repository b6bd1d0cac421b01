// What closing the window costs during a shortest-line search and a hint: the search's pause,
// then the advisor and the driver gone with their tables of learnt bounds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "ui/search/advisor.h"
#include "ui/search/search_driver.h"
#include "ui/session/session.h"

namespace {

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Level 7 searched with the window's memory for range(0) ms, then a hint on it asked range(1) ms
// before the close. Short times close while the tables are still being made ready.
void BM_CloseDuringSearchAndHint(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int searchMs = static_cast<int>(state.range(0));
    const int hintMs = static_cast<int>(state.range(1));
    double pauseMs = 0, advisorMs = 0, driverMs = 0;
    for (auto _ : state) {
        bt::Session session;
        bt::NullView quiet;
        bt::setUpLevel(session.game, quiet, 7);
        session.gameMode = bt::GameMode::search;
        auto driver = std::make_unique<bt::SearchDriver>(session);
        auto advisor = std::make_unique<bt::Advisor>();
        driver->enterSearchMode(bt::SearchKind::shortestLine);
        driver->onGoClicked();
        spin(searchMs);
        advisor->askHint(session.game);
        spin(hintMs);
        const auto start = Clock::now();
        driver->pauseAndWait();
        const auto paused = Clock::now();
        advisor.reset();
        const auto advised = Clock::now();
        driver.reset();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        pauseMs += std::chrono::duration<double, std::milli>(paused - start).count();
        advisorMs += std::chrono::duration<double, std::milli>(advised - paused).count();
        driverMs += std::chrono::duration<double, std::milli>(end - advised).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pause_ms"] = pauseMs / n;
    state.counters["advisor_ms"] = advisorMs / n;
    state.counters["driver_ms"] = driverMs / n;
}
BENCHMARK(BM_CloseDuringSearchAndHint)
    ->Args({1000, 500})
    ->Args({20, 5})
    ->Args({0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
