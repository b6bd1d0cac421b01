// Speed of the solution search in positions per second.
#include <benchmark/benchmark.h>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/solver.h"

namespace {

// Times the solution search on two fixed levels. Each iteration builds a new game with
// freshSearch, calls searchSlice for as long as it returns budgetUsed, and adds the game's
// trialMoves to a total, which reportRate turns into counters after the timing loop.
bt::Game freshSearch(int level, int limit) {
    bt::Game g;
    bt::NullView view;
    bt::setUpLevel(g, view, level);
    g.maxMoves = static_cast<uint8_t>(limit);
    bt::setRatingExponent(g);
    bt::computeThresholds(g);
    return g;
}

void reportRate(benchmark::State& state, int64_t positions) {
    state.counters["positions"] = static_cast<double>(positions);
    // The library divides this counter by elapsed time, wall time here because both benchmarks ask
    // for UseRealTime.
    state.counters["positions_per_second"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}

// Level 7 at its highest limit, rating off: the first 20 million positions.
void BM_Level7First20M(benchmark::State& state) {
    int64_t positions = 0;
    for (auto _ : state) {
        bt::Game g = freshSearch(7, 111);
        // The cap is tested only between slices, so the last slice can pass 20 million; the actual
        // count is added below.
        while (g.trialMoves < 20'000'000 && bt::searchSlice(g) == bt::SliceResult::budgetUsed) {
        }
        positions += g.trialMoves;
        benchmark::DoNotOptimize(g.moveNr);
    }
    reportRate(state, positions);
}
BENCHMARK(BM_Level7First20M)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 5 at its highest limit, rating off, searched until solved.
void BM_Level5Solved(benchmark::State& state) {
    int64_t positions = 0;
    for (auto _ : state) {
        bt::Game g = freshSearch(5, 65);
        bt::SliceResult r;
        while ((r = bt::searchSlice(g)) == bt::SliceResult::budgetUsed) {
        }
        // A search that ends in another way is reported as an error instead of a rate.
        if (r != bt::SliceResult::solved) state.SkipWithError("level 5 was not solved");
        positions += g.trialMoves;
    }
    reportRate(state, positions);
}
BENCHMARK(BM_Level5Solved)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
