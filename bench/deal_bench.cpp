// Numbered deals surveyed: how many cannot be solved within the level's default moves limit, the
// fewest moves they need (least, median, most) and how long their proofs take on every core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/deal.h"
#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/proven_minimum.h"
#include "core/shortest/shortest_search.h"

namespace {

bt::Game dealtGame(int level, uint32_t deal) {
    bt::Game g;
    bt::NullView view;
    bt::setUpLevel(g, view, level, deal);
    return g;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// Deals 1..count of a level (args: level, count, seconds a proof may take), each proven from an
// empty table on every core. Counters: deals that cannot be solved within the limit, deals whose
// proof did not end in time, the fewest moves (least, median, most; the level's own beside
// them) and the proofs' times in milliseconds (median, 95th percentile, most, and how many took
// longer than two seconds).
void BM_DealSurvey(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto count = static_cast<uint32_t>(state.range(1));
    const auto budget = std::chrono::seconds(state.range(2));
    const std::size_t memory = (level >= 6 ? std::size_t{2048} : std::size_t{512}) << 20;
    auto search = bt::makeShortestSearch(memory, bt::kLeastShortestMemory, bt::machineThreads());
    int unsolvable = 0;
    int unproven = 0;
    std::vector<double> fewest;
    std::vector<double> millis;
    for (auto _ : state) {
        for (uint32_t deal = 1; deal <= count; ++deal) {
            search->forget();
            const auto started = std::chrono::steady_clock::now();
            search->start(dealtGame(level, deal));
            while (search->run(8 * bt::kShortestSliceBudget) == bt::ShortestOutcome::searching &&
                   std::chrono::steady_clock::now() - started < budget) {
            }
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - started;
            millis.push_back(took.count());
            switch (search->outcome()) {
                case bt::ShortestOutcome::noSolution:
                    ++unsolvable;
                    break;
                case bt::ShortestOutcome::shortest:
                    fewest.push_back(search->line().length);
                    // The larger sizes' proofs one by one, so that a long run can be read as it
                    // goes.
                    if (level >= 5)
                        std::printf("deal %d-%u: fewest %d, proven in %.0f ms\n", level, deal,
                                    search->line().length, took.count());
                    break;
                default:
                    ++unproven;
                    std::printf("deal %d-%u not proven: at least %d, best known %d\n", level, deal,
                                search->lowerBound(), search->line().length);
                    break;
            }
        }
    }
    state.counters["unsolvable"] = unsolvable;
    state.counters["unproven"] = unproven;
    state.counters["fewest_min"] = percentile(fewest, 0);
    state.counters["fewest_median"] = percentile(fewest, 0.5);
    state.counters["fewest_max"] = percentile(fewest, 1);
    state.counters["level_own"] = bt::levelMinimum(level).bestLine;
    state.counters["ms_median"] = percentile(millis, 0.5);
    state.counters["ms_p95"] = percentile(millis, 0.95);
    state.counters["ms_max"] = percentile(millis, 1);
    state.counters["over_2s"] = static_cast<double>(
        std::count_if(millis.begin(), millis.end(), [](double ms) { return ms > 2000; }));
}
BENCHMARK(BM_DealSurvey)
    ->Args({1, 10'000, 60})
    ->Args({2, 10'000, 60})
    ->Args({3, 10'000, 60})
    ->Args({4, 10'000, 60})
    ->Args({5, 1'000, 60})
    ->Args({1, 100, 60})
    ->Args({2, 100, 60})
    ->Args({3, 100, 60})
    ->Args({4, 100, 60})
    ->Args({5, 100, 60})
    ->Args({6, 20, 300})
    ->Args({6, 5, 300})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Deals 1..count of a level (args: level, count, seconds a search may take): how many have a
// line within the limit, how many are proven to have none, and how many the search could not
// settle in time.
void BM_DealSolvable(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto count = static_cast<uint32_t>(state.range(1));
    const auto budget = std::chrono::seconds(state.range(2));
    auto search = bt::makeShortestSearch(std::size_t{512} << 20, bt::kLeastShortestMemory,
                                         bt::machineThreads());
    int solvable = 0;
    int unsolvable = 0;
    int unsettled = 0;
    for (auto _ : state) {
        for (uint32_t deal = 1; deal <= count; ++deal) {
            search->forget();
            const auto started = std::chrono::steady_clock::now();
            search->start(dealtGame(level, deal), bt::ShortestGoal::anyLine);
            while (search->run(8 * bt::kShortestSliceBudget) == bt::ShortestOutcome::searching &&
                   std::chrono::steady_clock::now() - started < budget) {
            }
            const bt::ShortestOutcome outcome = search->outcome();
            solvable += outcome == bt::ShortestOutcome::lineFound ? 1 : 0;
            unsolvable += outcome == bt::ShortestOutcome::noSolution ? 1 : 0;
            unsettled += outcome == bt::ShortestOutcome::searching ? 1 : 0;
        }
    }
    state.counters["solvable"] = solvable;
    state.counters["unsolvable"] = unsolvable;
    state.counters["unsettled"] = unsettled;
}
BENCHMARK(BM_DealSolvable)
    ->Args({6, 100, 60})
    ->Args({7, 100, 60})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
