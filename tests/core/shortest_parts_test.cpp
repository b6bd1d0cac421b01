// The parts of the shortest-line search on their own: the packed position against the game's
// rules, the lower bound and the unsolvability test against breadth-first search, the keys of
// symmetric positions, the table of learnt bounds, the beams' orders, and joins onto a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "breadth_first.h"
#include "core/move_list.h"
#include "core/proven_minimum.h"
#include "core/puzzle.h"
#include "core/shortest/beam_search.h"
#include "core/shortest/dead_position.h"
#include "core/shortest/line_memo.h"
#include "core/shortest/lower_bound.h"
#include "core/shortest/packed_position.h"
#include "core/shortest/position_key.h"
#include "core/shortest/position_verdict.h"
#include "core/shortest/run_abstraction.h"
#include "core/shortest/shortest_search.h"
#include "core/shortest/transposition_table.h"
#include "game_fixture.h"

namespace bt {
namespace {

using test::newGame;

// The game with the stacks of a reachable position.
Game gameWith(int level, const test::Stacks& stacks) {
    Game g = newGame(level);
    test::putStacks(g, stacks);
    return g;
}

struct LevelSets {
    test::ReachableSet level[4];
    LevelSets() {
        for (int l = 1; l <= 3; ++l) level[l] = test::exploreAll(newGame(l));
    }
};

const LevelSets& sets() {
    static const LevelSets s;
    return s;
}

TEST(PackedPosition, MovesAreThoseTheGameAllowsOnEveryReachablePositionOfLevelThree) {
    const test::ReachableSet& set = sets().level[3];
    for (const test::Stacks& stacks : set.positions) {
        Game g = gameWith(3, stacks);
        const PackedPosition p = PackedPosition::fromGame(g);
        PackedMove moves[kMaxPositionMoves];
        const int count = p.legalMoves(moves);
        int allowed = 0;
        for (int src = 1; src <= 5; ++src)
            for (int dst = 1; dst <= 5; ++dst)
                for (int c = 1; c <= 2; ++c) {
                    const bool ok = checkMoveRules(g, src, dst, c) == MoveRule::ok;
                    allowed += ok;
                    ASSERT_EQ(
                        p.allows(toPackedMove({static_cast<uint8_t>(src), static_cast<uint8_t>(dst),
                                               static_cast<uint8_t>(c)})),
                        ok);
                }
        ASSERT_EQ(count, allowed);
        int lastIndex = -1;
        for (int i = 0; i < count; ++i) {
            const Move m = toMoveRec(moves[i]);
            // In the order of the game's move table.
            const int index = moveTableIndex(g, m.src, m.dst, m.count);
            ASSERT_GT(index, lastIndex);
            lastIndex = index;
            Game next = g;
            applyMove(next, m.src, m.dst, m.count, Direction::forward);
            PackedPosition q = p;
            q.apply(moves[i]);
            ASSERT_TRUE(q == PackedPosition::fromGame(next));
            EXPECT_EQ(q.solved(), isSolved(next));
            q.undo(moves[i]);
            ASSERT_TRUE(q == p);
        }
    }
}

// Never above the fewest moves left, and no move lowers it by more than one.
TEST(LowerBound, NeverOverestimatesAndFallsByAtMostOnePerMove) {
    for (int level = 1; level <= 3; ++level) {
        const test::ReachableSet& set = sets().level[level];
        for (size_t i = 0; i < set.positions.size(); ++i) {
            const PackedPosition p = PackedPosition::fromGame(gameWith(level, set.positions[i]));
            const int bound = lowerBound(p);
            if (set.toGoal[i] >= 0) {
                ASSERT_LE(bound, set.toGoal[i]);
            }
            EXPECT_EQ(bound == 0, p.solved());
            PackedMove moves[kMaxPositionMoves];
            const int count = p.legalMoves(moves);
            for (int k = 0; k < count; ++k) {
                PackedPosition q = p;
                q.apply(moves[k]);
                ASSERT_GE(lowerBound(q), bound - 1);
            }
        }
    }
}

// Fewest moves from p by iterative deepening on the plain bound (no table, nothing pruned but the
// bound), or -1 when more than `most`.
int fewestMoves(PackedPosition& p, int most) {
    struct Deepen {
        PackedPosition& p;
        int threshold;
        bool solve(int moves) {
            const int h = lowerBound(p);
            if (h == 0) return true;
            if (moves + h > threshold) return false;
            PackedMove list[kMaxPositionMoves];
            const int count = p.legalMoves(list);
            for (int i = 0; i < count; ++i) {
                p.apply(list[i]);
                const bool solved = solve(moves + 1);
                p.undo(list[i]);
                if (solved) return true;
            }
            return false;
        }
    };
    for (int threshold = lowerBound(p); threshold <= most; ++threshold)
        if (Deepen{p, threshold}.solve(0)) return threshold;
    return -1;
}

struct Sample {
    PackedPosition p;
    int fewest;  // moves left
};

// Positions of level 4 near a shortest line, with their fewest moves left: those on the line
// from its 25th move on, and one a move beside each (where that is still solved within 15).
const std::vector<Sample>& levelFourSamples() {
    static const std::vector<Sample> samples = [] {
        std::vector<Sample> out;
        ShortestSearch search(std::size_t{64} << 20);
        Game g = newGame(4);
        search.start(g);
        while (search.run() == ShortestOutcome::searching) {
        }
        if (search.line().length != 37) return out;  // the tests then find too few
        uint64_t seed = 0x9e3779b97f4a7c15ULL;
        for (int k = 1; k <= 37; ++k) {
            const Move& m = search.line().moves[k];
            applyMove(g, m.src, m.dst, m.count, Direction::forward);
            if (k < 25) continue;
            PackedPosition p = PackedPosition::fromGame(g);
            PackedMove moves[kMaxPositionMoves];
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            PackedPosition beside = p;
            const int count = p.legalMoves(moves);  // none once solved
            if (count > 0) beside.apply(moves[(seed >> 33) % static_cast<uint64_t>(count)]);
            for (PackedPosition* q : {&p, &beside}) {
                const int fewest = fewestMoves(*q, 15);
                if (fewest >= 0) out.push_back({*q, fewest});
            }
        }
        return out;
    }();
    return samples;
}

// The bound with one move more where no move lowers the plain one: never above the fewest moves
// left on every position of levels 1 to 3 and on positions of level 4 near a shortest line.
TEST(LowerBound, OneMoreWhereNoMoveGainsNeverOverestimates) {
    int raised = 0;
    for (int level = 1; level <= 3; ++level) {
        const test::ReachableSet& set = sets().level[level];
        for (size_t i = 0; i < set.positions.size(); ++i) {
            const PackedPosition p = PackedPosition::fromGame(gameWith(level, set.positions[i]));
            const int plain = lowerBound(p);
            const int bound = lookaheadLowerBound(p);
            if (set.toGoal[i] >= 0) {
                ASSERT_LE(bound, set.toGoal[i]);
            }
            // One more exactly where every move leaves the plain bound where it was or higher.
            int least = 1 << 20;
            PackedMove moves[kMaxPositionMoves];
            const int count = p.legalMoves(moves);
            for (int k = 0; k < count; ++k) {
                PackedPosition q = p;
                q.apply(moves[k]);
                least = std::min(least, lowerBound(q));
            }
            ASSERT_EQ(bound, plain == 0 || least < plain ? plain : plain + 1);
            raised += bound > plain;
        }
    }
    EXPECT_GT(raised, 0);

    const std::vector<Sample>& samples = levelFourSamples();
    EXPECT_GE(samples.size(), 13u);
    for (const Sample& s : samples) EXPECT_LE(lookaheadLowerBound(s.p), s.fewest);
}

// The bound with one move more where no two moves in a row lower the plain one by two: never
// above the fewest moves left on the same positions, and sharper than one move ahead on some.
TEST(LowerBound, OneMoreWhereNoTwoMovesGainNeverOverestimates) {
    int sharper = 0;
    for (int level = 1; level <= 3; ++level) {
        const test::ReachableSet& set = sets().level[level];
        for (size_t i = 0; i < set.positions.size(); ++i) {
            const PackedPosition p = PackedPosition::fromGame(gameWith(level, set.positions[i]));
            const int plain = lowerBound(p);
            const int bound = pairLookaheadLowerBound(p);
            if (set.toGoal[i] >= 0) {
                ASSERT_LE(bound, set.toGoal[i]);
            }
            // One more exactly where no line of two moves ends two lower (or one solves p).
            bool gains = plain == 0;
            PackedMove moves[kMaxPositionMoves];
            const int count = p.legalMoves(moves);
            for (int k = 0; k < count && !gains; ++k) {
                PackedPosition q = p;
                q.apply(moves[k]);
                const int after = lowerBound(q);
                if (after != plain - 1) continue;
                gains = after == 0;
                PackedMove next[kMaxPositionMoves];
                const int nextCount = q.legalMoves(next);
                for (int j = 0; j < nextCount && !gains; ++j) {
                    PackedPosition r = q;
                    r.apply(next[j]);
                    gains = lowerBound(r) == plain - 2;
                }
            }
            ASSERT_EQ(bound, gains ? plain : plain + 1);
            sharper += bound > lookaheadLowerBound(p);
        }
    }
    EXPECT_GT(sharper, 0);

    for (const Sample& s : levelFourSamples()) EXPECT_LE(pairLookaheadLowerBound(s.p), s.fewest);
}

// Small positions where the own-colour runs, crossed long runs or the look two moves ahead make
// the bound sharper than runs alone and one move ahead (`runsOnly`, for the record), and one where
// a lone own block must add nothing; the fewest moves are breadth-first search's.
TEST(LowerBound, SharperOnSmallPositions) {
    struct Case {
        int level;
        test::Stacks stacks;  // bottom block in the lowest four bits
        int runsOnly;
        int bound;  // pairLookaheadLowerBound
        int fewest;
    } const cases[] = {
        // Two ones above a two in stack 1 leave and come back: 4, as few as there are.
        {2, {0x112, 0x22, 0x1333, 0x444}, 3, 4, 4},
        // A lone one above a two may ride along with it: nothing added.
        {1, {0x12, 0x2, 0x133}, 3, 3, 3},
        // Two fours above a three in stack 4.
        {2, {0x2, 0x31, 0x421, 0x443321}, 10, 11, 14},
        // No two moves in a row lower the bound by two.
        {2, {0x2, 0x4331, 0x4421, 0x321}, 10, 11, 16},
        // Both: fives above in stack 5, and no gaining pair after that.
        {3, {0x445, 0x233451, 0x12, 0x23, 0x5511234}, 16, 18, 22},
        // Stack 2 holds two threes and stack 3 two twos: one of the runs leaves for nothing.
        {3, {0x445, 0x233451, 0x1223, 0x0, 0x5511234}, 14, 17, 18},
        // Twos above in stack 1, threes in 2, ones in 3: a cycle of three, 6 as few as there are.
        {3, {0x221, 0x3322, 0x1133, 0x514444, 0x555}, 5, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const Game g = gameWith(c.level, c.stacks);
        const PackedPosition p = PackedPosition::fromGame(g);
        const int fewest = test::exploreAll(g).toGoal[0];
        EXPECT_EQ(fewest, c.fewest);
        EXPECT_EQ(pairLookaheadLowerBound(p), c.bound);
        EXPECT_LE(c.bound, fewest);
    }
}

// The most cycles without an arc in common, by trying every set of simple cycles.
int mostCyclesByTrial(const std::vector<std::vector<std::pair<int, int>>>& cycles, size_t from,
                      std::vector<std::vector<bool>>& used) {
    int best = 0;
    for (size_t i = from; i < cycles.size(); ++i) {
        bool free = true;
        for (const auto& [a, b] : cycles[i]) free = free && !used[a][b];
        if (!free) continue;
        for (const auto& [a, b] : cycles[i]) used[a][b] = true;
        best = std::max(best, 1 + mostCyclesByTrial(cycles, i + 1, used));
        for (const auto& [a, b] : cycles[i]) used[a][b] = false;
    }
    return best;
}

// Crossed long runs: the most cycles without an arc in common, on random graphs of up to nine
// stacks, with and without the cache, against trying every set of cycles.
TEST(LowerBound, CrossedRunsAreTheMostCyclesWithoutACommonArc) {
    const auto cacheHeld = std::make_unique<StackBoundCache>();
    StackBoundCache& cache = *cacheHeld;
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(seed >> 33);
    };
    int withLongCycles = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const int n = 3 + static_cast<int>(next() % 7);
        const unsigned percent = 10 + next() % 20;
        unsigned arcs[kMaxStacks] = {};
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                if (a != b && next() % 100 < percent) arcs[a] |= 1u << b;
        // Every simple cycle, from its least stack.
        std::vector<std::vector<std::pair<int, int>>> cycles;
        std::vector<int> path;
        auto extend = [&](auto& self, int at) -> void {
            for (int b = path[0]; b < n; ++b) {
                if ((arcs[at] >> b & 1u) == 0) continue;
                if (b == path[0]) {
                    std::vector<std::pair<int, int>> c;
                    for (size_t i = 0; i < path.size(); ++i)
                        c.push_back({path[i], i + 1 < path.size() ? path[i + 1] : path[0]});
                    cycles.push_back(c);
                } else if (std::find(path.begin(), path.end(), b) == path.end()) {
                    path.push_back(b);
                    self(self, b);
                    path.pop_back();
                }
            }
        };
        for (int a = 0; a < n; ++a) {
            path = {a};
            extend(extend, a);
        }
        if (cycles.size() > 40) continue;  // trying every set takes too long
        std::vector<std::vector<bool>> used(n, std::vector<bool>(n, false));
        const int expected = mostCyclesByTrial(cycles, 0, used);
        ASSERT_EQ(crossedRuns(arcs, n), expected) << trial;
        ASSERT_EQ(cache.crossed(RunGraph::of(arcs, n), n), expected) << trial;
        int twoArcs = 0;
        for (const auto& c : cycles) twoArcs += c.size() == 2;
        withLongCycles += expected > twoArcs;  // the answer needs a longer cycle
    }
    EXPECT_GT(withLongCycles, 300);
}

// Positions of games of random moves on the larger levels: the bound falls by one at most a move,
// which the look two moves ahead relies on.
TEST(LowerBound, FallsByAtMostOnePerMoveInRandomGamesOfLevelsFourToSeven) {
    uint64_t seed = 777;
    int crossed = 0;
    for (int level = 4; level <= 7; ++level)
        for (int game = 0; game < 20; ++game) {
            PackedPosition p = PackedPosition::fromGame(newGame(level));
            for (int step = 0; step < 60; ++step) {
                PackedMove moves[kMaxPositionMoves];
                const int count = p.legalMoves(moves);
                if (count == 0) break;
                const int bound = lowerBound(p);
                unsigned longRuns[kMaxStacks] = {};
                for (int s = 0; s < p.colors(); ++s)
                    longRuns[s] = stackBound(p.word(s), p.height(s), s + 1).longRuns;
                crossed += crossedRuns(longRuns, p.colors()) > 0;
                for (int k = 0; k < count; ++k) {
                    PackedPosition q = p;
                    q.apply(moves[k]);
                    ASSERT_GE(lowerBound(q), bound - 1);
                }
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                p.apply(moves[(seed >> 33) % static_cast<uint64_t>(count)]);
            }
        }
    EXPECT_GT(crossed, 100);
}

// Own-colour runs of two or more above another colour cost one move more: they leave and come back.
TEST(LowerBound, RunsOfOneColourCostHalfTheirLength) {
    struct Case {
        std::vector<int> blocks;  // bottom first, on stack 1 (own colour 1)
        int bound;
    } const cases[] = {
        {{}, 0},           {{1, 1}, 0},       {{2}, 1},          {{2, 2}, 1},
        {{2, 2, 2}, 2},    {{1, 2, 2, 2}, 2}, {{2, 1}, 2},       {{1, 3, 1, 1}, 3},
        {{2, 3, 3, 2}, 3}, {{2, 1, 1, 1}, 4}, {{2, 1, 3, 1}, 4}, {{2, 1, 1, 3, 1, 1}, 6},
    };
    for (const Case& c : cases) {
        uint64_t word = 0;
        for (size_t i = 0; i < c.blocks.size(); ++i)
            word |= static_cast<uint64_t>(c.blocks[i]) << (4 * i);
        EXPECT_EQ(stackLowerBound(word, static_cast<int>(c.blocks.size()), 1), c.bound);
    }
}

// Sound: never claims a solvable position; and it does catch positions.
TEST(DeadPosition, NeverClaimsASolvablePositionAndCatchesParkedColours) {
    for (int level = 2; level <= 3; ++level) {
        const test::ReachableSet& set = sets().level[level];
        int caught = 0;
        for (size_t i = 0; i < set.positions.size(); ++i) {
            const bool dead =
                provablyUnsolvable(PackedPosition::fromGame(gameWith(level, set.positions[i])));
            if (set.toGoal[i] >= 0) {
                ASSERT_FALSE(dead);
            }
            caught += dead;
        }
        EXPECT_GT(caught, 0);
    }
    // Level 3: fives parked in stack 1, fours in stack 5, threes in 4, twos in 3, ones in 2.
    const test::Stacks circle = {0x55511, 0x11, 0x2222, 0x333, 0x4444};
    EXPECT_TRUE(provablyUnsolvable(PackedPosition::fromGame(gameWith(3, circle))));
    // Every level's start, nine stacks included, is not claimed.
    for (int level = 1; level <= 7; ++level)
        EXPECT_FALSE(provablyUnsolvable(PackedPosition::fromGame(newGame(level))));
    // A search from there ends at once.
    ShortestSearch search(std::size_t{1} << 20);
    search.start(gameWith(3, circle));
    EXPECT_EQ(search.outcome(), ShortestOutcome::noSolution);
    EXPECT_EQ(search.positions(), 0);
}

// The coarser game of runs: sound on every position of levels 1 to 3, and it proves several times
// as many lost as the fixed point, the blind spot of the fixed point included.
TEST(RunAbstraction, NeverClaimsASolvablePositionOfLevelsOneToThree) {
    RunAbstraction runs(64);
    int caught = 0;
    int caughtByFixedPoint = 0;
    const test::ReachableSet& set = sets().level[3];
    for (int level = 1; level <= 3; ++level) {
        const test::ReachableSet& s = sets().level[level];
        for (size_t i = 0; i < s.positions.size(); ++i) {
            const PackedPosition p = PackedPosition::fromGame(gameWith(level, s.positions[i]));
            const bool lost = runs.provesLost(p);
            if (s.toGoal[i] >= 0) {
                ASSERT_FALSE(lost) << "level " << level << ", position " << i;
            } else if (&s == &set) {
                caught += lost;
                caughtByFixedPoint += provablyUnsolvable(p);
            }
        }
    }
    EXPECT_GT(caught, 3 * caughtByFixedPoint);
    // Two single twos (stacks 2 and 3), each the other's only place in the fixed point.
    const test::Stacks blindSpot = {0x5, 0x233451, 0x2, 0x4455123, 0x11234};
    const Game g = gameWith(3, blindSpot);
    EXPECT_LT(test::exploreAll(g).toGoal[0], 0);
    EXPECT_FALSE(provablyUnsolvable(PackedPosition::fromGame(g)));
    EXPECT_TRUE(RunAbstraction(16).provesLost(PackedPosition::fromGame(g)));
    // One picture is too few to prove it: false says nothing.
    EXPECT_FALSE(RunAbstraction(1).provesLost(PackedPosition::fromGame(g)));
    for (int level = 1; level <= 7; ++level)
        EXPECT_FALSE(runs.provesLost(PackedPosition::fromGame(newGame(level))));
}

// Level 4 has 1.7 million positions: a sample of seeded random walks from the start, each
// position with a line within the moves limit checked.
TEST(RunAbstraction, NeverClaimsASolvablePositionOnRandomWalksOfLevelFour) {
    RunAbstraction runs(64);
    ShortestSearch search(std::size_t{64} << 20);
    std::mt19937 random(20261218);
    int checked = 0;
    for (int walk = 0; walk < 400; ++walk) {
        PackedPosition p = PackedPosition::fromGame(newGame(4));
        const int steps = 1 + static_cast<int>(random() % 30);
        PackedMove moves[kMaxPositionMoves];
        for (int k = 0; k < steps; ++k) {
            const int count = p.legalMoves(moves);
            if (count == 0) break;
            p.apply(moves[random() % static_cast<unsigned>(count)]);
        }
        test::Stacks stacks{};
        for (int s = 0; s < p.colors(); ++s) stacks[s] = p.word(s);
        const PositionVerdict v = judgePosition(search, gameWith(4, stacks), SearchBudget{});
        if (v.verdict != Verdict::solvable) continue;
        ++checked;
        ASSERT_FALSE(runs.provesLost(p)) << "walk " << walk;
    }
    EXPECT_GT(checked, 50);
}

TEST(PositionKey, SymmetriesOfTheStartPositions) {
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        const PackedPosition p = PackedPosition::fromGame(newGame(level));
        Relabelling group[kMaxSymmetries];
        const int size = symmetriesOf(p, group);
        EXPECT_EQ(size, level <= 2 ? 1 : p.colors());
        for (int s = 0; s < p.colors(); ++s) EXPECT_EQ(group[0].map[s], s);
    }
    // A solved position has every relabelling as a symmetry: too many, so only the identity.
    Relabelling group[kMaxSymmetries];
    const test::Stacks solved = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555};
    EXPECT_EQ(symmetriesOf(PackedPosition::fromGame(gameWith(3, solved)), group), 1);
}

// Positions a symmetry of the start maps onto each other share a key; keys kept up to date move
// by move equal keys computed afresh.
TEST(PositionKey, SymmetricPositionsShareTheirKey) {
    const Game start = newGame(4);
    const PackedPosition root = PackedPosition::fromGame(start);
    Relabelling group[kMaxSymmetries];
    static SymmetryNumbers numbers;  // static: too large for the stack
    numbers.setGroup(group, symmetriesOf(root, group), root.colors(), root.rows());
    SymmetricKeys keys;
    keys.setGroup(numbers);
    PackedMove first[kMaxPositionMoves];
    const int count = root.legalMoves(first);
    ASSERT_EQ(count, 6);  // one two-block move from each stack to the next, all symmetric
    PositionKey firstKey{};
    for (int i = 0; i < count; ++i) {
        PackedPosition p = root;
        keys.reset(p);
        const PositionKey predicted = keys.keyAfter(p, first[i]);
        keys.toggleInto(keys, p, first[i]);
        p.apply(first[i]);
        EXPECT_EQ(keys.key().index, predicted.index);
        SymmetricKeys fresh;
        fresh.setGroup(numbers);
        fresh.reset(p);
        EXPECT_EQ(fresh.key().check, keys.key().check);
        if (i == 0) firstKey = keys.key();
        EXPECT_EQ(keys.key().index, firstKey.index);
        EXPECT_EQ(keys.key().check, firstKey.check);
        p.undo(first[i]);
        keys.toggleInto(keys, p, first[i]);
        EXPECT_EQ(keys.key().check, [&] {
            SymmetricKeys k;
            k.setGroup(numbers);
            k.reset(root);
            return k.key().check;
        }());
    }
}

TEST(TranspositionTable, KeepsTheHighestBoundAndForgets) {
    TranspositionTable table(std::size_t{1} << 16);
    const PositionKey a{0x1234'5678'9abc'def0ULL, 42};
    const PositionKey b{0x1234'5678'9abc'def0ULL, 43};  // same bucket, another position
    EXPECT_EQ(table.bound(a), 0);
    table.store(a, 17, 3);
    table.store(a, 12, 9);
    table.store(b, kUnsolvable, 1);
    EXPECT_EQ(table.bound(a), 17);
    EXPECT_EQ(table.bound(b), kUnsolvable);
    EXPECT_EQ(table.used(), 2u);
    // A full bucket gives way to newer entries; the oldest, least worked one goes first.
    for (uint64_t c = 100; c < 110; ++c) table.store({a.index, c}, 5, 20);
    EXPECT_EQ(table.bound(a), 0);
    table.clear();
    EXPECT_EQ(table.used(), 0u);
    EXPECT_GE(table.bytes(), std::size_t{1} << 15);
}

// A part of another size files positions elsewhere: the table forgets and keeps to that part,
// once cleared piece by piece; the same size again changes nothing.
TEST(TranspositionTable, FitsThePartInUseWithinTheRoomReserved) {
    TranspositionTable table(std::size_t{1} << 20);
    EXPECT_EQ(table.reservedBytes(), table.bytes());
    EXPECT_TRUE(table.ready());
    const PositionKey a{0x1234'5678'9abc'def0ULL, 42};
    table.store(a, 17, 3);
    table.fit(std::size_t{1} << 20);
    EXPECT_TRUE(table.ready());
    EXPECT_EQ(table.bound(a), 17);
    table.fit(std::size_t{1} << 16);
    EXPECT_FALSE(table.ready());
    EXPECT_FALSE(table.clearSome(std::size_t{1} << 15));
    EXPECT_TRUE(table.clearSome(std::size_t{1} << 15));
    EXPECT_EQ(table.bound(a), 0);
    EXPECT_LE(table.bytes(), std::size_t{1} << 16);
    table.store(a, 9, 3);
    EXPECT_EQ(table.used(), 1u);
    table.fit(std::size_t{1} << 30);  // more than reserved: all of it
    EXPECT_EQ(table.bytes(), table.reservedBytes());
    while (!table.clearSome(4096)) {
    }
    EXPECT_EQ(table.used(), 0u);
    EXPECT_EQ(table.bound(a), 0);
}

// Level 6 at the same width and seed: the beam ranked by progress meets a shortest line, the one
// ranked by the bound alone a longer one; each line is one the rules allow and solves.
TEST(BeamSearch, RankedByProgressMeetsAShortestLineOfLevelSix) {
    const PackedPosition root = PackedPosition::fromGame(newGame(6));
    BeamSearch beam(std::size_t{32} << 20);
    int length[2] = {};
    for (const BeamOrder order : {BeamOrder::bound, BeamOrder::progress}) {
        beam.start(root, kMoveListSize, 4096, 0, order);
        while (!beam.run(1 << 20)) {
        }
        const int n = beam.lineLength();
        ASSERT_GT(n, 0);
        PackedPosition p = root;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(p.allows(beam.line()[i])) << i;
            p.apply(beam.line()[i]);
        }
        EXPECT_TRUE(p.solved());
        length[order == BeamOrder::progress] = n;
    }
    EXPECT_EQ(length[1], levelMinimum(6).bestLine);
    EXPECT_GT(length[0], length[1]);
}

// A line of level 4 and positions near it: on it, a move off it and two moves off it (moves the
// rules can take back, so a join exists). Each join replays from its position and solves, is no
// longer than the way back plus the rest of the line, and is the shortest join: with one move
// less allowed there is none.
TEST(LineMemo, JoinsTheLineFromPositionsUpToTwoMovesAway) {
    const PackedPosition root = PackedPosition::fromGame(newGame(4));
    BeamSearch beam(std::size_t{8} << 20);
    beam.start(root, kMoveListSize, 1024, 0, BeamOrder::bound);
    while (!beam.run(1 << 20)) {
    }
    const int length = beam.lineLength();
    ASSERT_GT(length, 10);
    LineMemo memo;
    memo.remember(root, beam.line(), length);

    // A move from p that is not `avoid` and that the rules can take back.
    auto reversibleMove = [](const PackedPosition& p, const PackedMove& avoid) {
        PackedMove moves[kMaxPositionMoves];
        const int n = p.legalMoves(moves);
        for (int i = 0; i < n; ++i) {
            PackedPosition q = p;
            q.apply(moves[i]);
            if (!(moves[i] == avoid) && q.allows({moves[i].dst, moves[i].src, moves[i].count}))
                return moves[i];
        }
        return PackedMove{};
    };
    PackedPosition onLine = root;
    for (int i = 0; i < 5; ++i) onLine.apply(beam.line()[i]);
    PackedPosition offOne = root;
    offOne.apply(reversibleMove(root, beam.line()[0]));
    PackedPosition offTwo = offOne;
    offTwo.apply(reversibleMove(offOne, PackedMove{}));
    const struct {
        const char* where;
        PackedPosition p;
        int most;  // moves the join has at most
    } cases[] = {
        {"the root", root, length},
        {"five moves along", onLine, length - 5},
        {"a move off", offOne, length + 1},
        {"two moves off", offTwo, length + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        PackedMove line[kMoveListSize];
        const int n = memo.join(c.p, kMoveListSize, line);
        ASSERT_GT(n, 0);
        EXPECT_LE(n, c.most);
        PackedPosition p = c.p;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(p.allows(line[i])) << i;
            p.apply(line[i]);
        }
        EXPECT_TRUE(p.solved());
        EXPECT_EQ(memo.join(c.p, n - 1, line), 0);
    }
    PackedMove line[kMoveListSize];
    EXPECT_EQ(memo.join(PackedPosition::fromGame(newGame(5)), kMoveListSize, line), 0);
    memo.forget();
    EXPECT_EQ(memo.join(root, kMoveListSize, line), 0);
}

}  // namespace
}  // namespace bt
