// Speed of the shortest-line search: proofs of the levels' fewest moves (level 6's on every
// thread, and with --long how long level 7's proven bound takes to reach 84), the hint from
// level 6's start, the lines single beams meet in either order, and the "stuck" verdict after
// every move of seeded random games, within a time or a positions budget; the share of lost
// positions the two tests of lost positions prove, and how far the bound falls short.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/move_list.h"
#include "core/proven_minimum.h"
#include "core/puzzle.h"
#include "core/shortest/beam_search.h"
#include "core/shortest/dead_position.h"
#include "core/shortest/lower_bound.h"
#include "core/shortest/packed_position.h"
#include "core/shortest/position_verdict.h"
#include "core/shortest/run_abstraction.h"
#include "core/shortest/shortest_search.h"
#include "tests/core/breadth_first.h"

namespace {

bt::Game freshGame(int level) {
    bt::Game g;
    bt::NullView view;
    bt::setUpLevel(g, view, level);
    return g;
}

// From the level's start with an empty table each time: the proven fewest moves, the positions
// looked at and the memory taken.
void BM_ShortestProof(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bt::ShortestSearch search(std::size_t{512} << 20);
    const bt::Game g = freshGame(level);
    int64_t positions = 0;
    for (auto _ : state) {
        search.forget();
        search.start(g);
        while (search.run(1'000'000) == bt::ShortestOutcome::searching) {
        }
        if (search.outcome() != bt::ShortestOutcome::shortest)
            state.SkipWithError("no proven shortest line");
        positions += search.positions();
    }
    state.counters["moves"] = search.line().length;
    state.counters["lower_bound"] = search.lowerBound();
    state.counters["positions"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kAvgIterations);
    state.counters["memory_MiB"] = static_cast<double>(search.memoryBytes() >> 20);
}
BENCHMARK(BM_ShortestProof)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs a search of the level's start on every thread with 8 GiB (the tables of levels 6 and 7
// fit) until `done` says it may stop or `seconds` have passed; returns the seconds taken.
template <class Done>
double searchStart(bt::ShortestSearch& search, int level, double seconds, Done done) {
    search.start(freshGame(level));
    const auto start = std::chrono::steady_clock::now();
    double taken = 0;
    while (search.run(1'000'000) == bt::ShortestOutcome::searching && !done() && taken < seconds) {
        taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr std::size_t kLongProofMemory = std::size_t{8} << 30;

// Level 6's proof on every thread, as `bricktowers-solve --level 6 --shortest --memory 8192`
// runs it: a minute and a half to two minutes.
void BM_LevelSixProof(benchmark::State& state) {
    bt::ShortestSearch search(kLongProofMemory, bt::machineThreads());
    for (auto _ : state) {
        searchStart(search, 6, 1800, [] { return false; });
        if (search.outcome() != bt::ShortestOutcome::shortest)
            state.SkipWithError("no proven shortest line");
    }
    state.counters["moves"] = search.line().length;
    state.counters["lower_bound"] = search.lowerBound();
    state.counters["positions"] = static_cast<double>(search.positions());
    state.counters["threads"] = search.threads();
}
BENCHMARK(BM_LevelSixProof)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// How long level 7's proven bound takes to reach `bound` on every thread (an hour at most),
// and the best line by then. Half an hour for 84: registered only with --long.
void BM_LevelSevenBound(benchmark::State& state) {
    const int bound = static_cast<int>(state.range(0));
    bt::ShortestSearch search(kLongProofMemory, bt::machineThreads());
    for (auto _ : state) {
        const double seconds =
            searchStart(search, 7, 3600, [&] { return search.lowerBound() >= bound; });
        state.counters["seconds"] = seconds;
        if (search.lowerBound() < bound) state.SkipWithError("the bound did not reach it in time");
    }
    state.counters["lower_bound"] = search.lowerBound();
    state.counters["best_line"] = search.line().length;
    state.counters["positions"] = static_cast<double>(search.positions());
}

// A hint from level 6's start within the game's hint budget (kHintPositions, kHintMaxSeconds
// and kAdvisorMemory in ui/search/advisor.h: 6 million positions of the search's own thread,
// 15 s at most, 128 MiB; every thread): shortest = 1 when the line found has the level's proven
// fewest moves, which the hint then calls shortest.
void BM_LevelSixHint(benchmark::State& state) {
    constexpr int kLevel = 6;
    bt::ShortestSearch search(std::size_t{128} << 20, bt::machineThreads());
    bt::PositionVerdict v;
    for (auto _ : state) {
        search.forget();
        v = bt::findHint(search, freshGame(kLevel), {6'000'000, 15.0, nullptr});
    }
    const bt::LevelMinimum known = bt::levelMinimum(kLevel);
    state.counters["line"] = v.lineLength;
    state.counters["shortest"] =
        v.shortest || (known.proven() && v.lineLength == known.bestLine) ? 1 : 0;
    state.counters["positions"] = static_cast<double>(v.positions);
}
BENCHMARK(BM_LevelSixHint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One beam from the level's start (level, width, order: 0 by the bound, 1 by progress), for six
// orders among equals: the shortest and the longest line met, the beams that met none, and the
// positions of one beam.
void BM_BeamLine(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const bt::BeamOrder order =
        state.range(2) == 0 ? bt::BeamOrder::bound : bt::BeamOrder::progress;
    const bt::PackedPosition root = bt::PackedPosition::fromGame(freshGame(level));
    bt::BeamSearch beam(std::size_t{64} << 20);
    int shortest = 0, longest = 0, none = 0;
    int64_t positions = 0;
    for (auto _ : state) {
        for (uint64_t seed = 0; seed < 6; ++seed) {
            beam.start(root, bt::kMoveListSize, width, seed, order);
            while (!beam.run(1'000'000)) {
            }
            positions += beam.positions();
            const int n = beam.lineLength();
            if (n == 0) {
                ++none;
                continue;
            }
            shortest = shortest == 0 ? n : std::min(shortest, n);
            longest = std::max(longest, n);
        }
    }
    state.counters["shortest"] = shortest;
    state.counters["longest"] = longest;
    state.counters["none"] = none;
    state.counters["positions"] =
        benchmark::Counter(static_cast<double>(positions) / 6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BeamLine)
    ->ArgsProduct({{5, 6, 7}, {1024, 4096, 16384}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Seeded random games, played until no move is left or the limit is reached; after every move
// the verdict "is a line within the limit left?" with one search object for the whole run, as
// the game's worker keeps one.
void stuckVerdicts(benchmark::State& state, int level, const bt::SearchBudget& budget) {
    const int games = level <= 4 ? 200 : 40;
    bt::ShortestSearch search(std::size_t{512} << 20);
    int64_t verdicts = 0, lost = 0, unknown = 0;
    double slowest = 0, total = 0;
    for (auto _ : state) {
        search.forget();
        std::mt19937 random(12345);
        for (int game = 0; game < games; ++game) {
            bt::Game g = freshGame(level);
            for (;;) {
                std::vector<bt::Move> moves;
                for (int src = 1; src <= g.colors(); ++src)
                    for (int dst = 1; dst <= g.colors(); ++dst)
                        for (int count = 1; count <= 2; ++count)
                            if (bt::checkPlayerMove(g, src, dst, count) == bt::MoveRule::ok)
                                moves.push_back({static_cast<uint8_t>(src),
                                                 static_cast<uint8_t>(dst),
                                                 static_cast<uint8_t>(count)});
                if (moves.empty()) break;
                const bt::Move m = moves[random() % moves.size()];
                bt::commitPlayerMove(g, m.src, m.dst, m.count);
                const auto t0 = std::chrono::steady_clock::now();
                const bt::PositionVerdict v = bt::judgePosition(search, g, budget);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                slowest = std::max(slowest, ms);
                total += ms;
                ++verdicts;
                lost += v.verdict == bt::Verdict::lost;
                unknown += v.verdict == bt::Verdict::unknown;
            }
        }
    }
    state.counters["verdicts"] = static_cast<double>(verdicts);
    state.counters["ms_per_verdict"] = total / static_cast<double>(verdicts);
    state.counters["slowest_ms"] = slowest;
    state.counters["lost_pct"] = 100.0 * static_cast<double>(lost) / static_cast<double>(verdicts);
    state.counters["unknown_pct"] =
        100.0 * static_cast<double>(unknown) / static_cast<double>(verdicts);
}

// Levels 1 to 4 get no budget (the verdict must be exact there); levels 5 to 7 get 100 ms a move.
void BM_StuckVerdict(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    stuckVerdicts(state, level, {0, level <= 4 ? 0.0 : 0.1, nullptr});
}
BENCHMARK(BM_StuckVerdict)
    ->DenseRange(1, 7)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The same with a budget of positions in place of time (700,000, about what 100 ms holds on
// level 7): its figures do not depend on the machine or on what else runs on it, so they tell
// one version of the search from another.
void BM_StuckVerdictByPositions(benchmark::State& state) {
    stuckVerdicts(state, static_cast<int>(state.range(0)), {700'000, 0.0, nullptr});
}
BENCHMARK(BM_StuckVerdictByPositions)
    ->DenseRange(5, 7)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Every position a level can reach (breadth-first; level 4 takes about half a minute), each
// asked of the fixed point and of the coarser game of runs with `pictures` a question: the
// share of the lost positions each proves, and the coarser game's time a question.
void BM_LostPositionTests(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int pictures = static_cast<int>(state.range(1));
    const bt::test::ReachableSet set = bt::test::exploreAll(freshGame(level));
    std::vector<bt::PackedPosition> positions;
    bt::Game g = freshGame(level);
    for (const bt::test::Stacks& stacks : set.positions) {
        bt::test::putStacks(g, stacks);
        positions.push_back(bt::PackedPosition::fromGame(g));
    }
    int64_t lost = 0, fixedPoint = 0, runs = 0, unsound = 0;
    double seconds = 0;
    for (auto _ : state) {
        bt::RunAbstraction test(pictures, 20);
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < positions.size(); ++i) {
            const bool proven = test.provesLost(positions[i]);
            if (set.toGoal[i] >= 0) {
                unsound += proven;
                continue;
            }
            ++lost;
            runs += proven;
            fixedPoint += bt::provablyUnsolvable(positions[i]);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (unsound > 0) state.SkipWithError("a solvable position was called lost");
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["lost_pct"] = 100.0 * static_cast<double>(lost) /
                                 static_cast<double>(positions.size() * state.iterations());
    state.counters["fixed_point_pct"] =
        100.0 * static_cast<double>(fixedPoint) / static_cast<double>(lost);
    state.counters["runs_pct"] = 100.0 * static_cast<double>(runs) / static_cast<double>(lost);
    state.counters["us_a_question"] =
        1e6 * seconds / static_cast<double>(positions.size() * state.iterations());
}
BENCHMARK(BM_LostPositionTests)
    ->ArgsProduct({{3, 4}, {16, 64, 256}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// How far the bound (with the look two moves ahead) falls short of the fewest moves left, over
// every solvable position a level can reach, separately for the positions in which no stack is
// clean yet (each has a block above its home run) and for the others: the share of the former,
// and the mean and least shortfall of each.
void BM_BoundShortfall(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bt::test::ReachableSet set = bt::test::exploreAll(freshGame(level));
    int64_t solvable[2] = {}, shortfall[2] = {};
    int least[2] = {1000, 1000};
    for (auto _ : state) {
        bt::Game g = freshGame(level);
        for (size_t i = 0; i < set.positions.size(); ++i) {
            if (set.toGoal[i] < 0) continue;
            bt::test::putStacks(g, set.positions[i]);
            const bt::PackedPosition p = bt::PackedPosition::fromGame(g);
            int cost[bt::kMaxStacks];
            unsigned runs[bt::kMaxStacks];
            bt::stackCosts(p, cost, runs);
            const bool someClean = std::find(cost, cost + p.colors(), 0) != cost + p.colors();
            const int gap = set.toGoal[i] - bt::pairLookaheadLowerBound(p);
            ++solvable[someClean];
            shortfall[someClean] += gap;
            least[someClean] = std::min(least[someClean], gap);
        }
    }
    const auto mean = [&](int k) {
        return static_cast<double>(shortfall[k]) / static_cast<double>(solvable[k]);
    };
    state.counters["none_clean_pct"] =
        100.0 * static_cast<double>(solvable[0]) / static_cast<double>(solvable[0] + solvable[1]);
    state.counters["none_clean_mean"] = mean(0);
    state.counters["none_clean_least"] = least[0];
    state.counters["some_clean_mean"] = mean(1);
    state.counters["some_clean_least"] = least[1];
}
BENCHMARK(BM_BoundShortfall)
    ->DenseRange(3, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // --long adds the benchmark of half an hour; the rest is Google Benchmark's.
    int kept = 1;
    bool longRuns = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--long") == 0) {
            longRuns = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (longRuns) {
        benchmark::RegisterBenchmark("BM_LevelSevenBound", BM_LevelSevenBound)
            ->Arg(84)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
