// The shortest-line search against plain breadth-first search, the reference numbers of moves of
// levels 1 to 5, the player's fixed moves, slicing, and what it writes into the game.
#include "core/shortest/shortest_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "breadth_first.h"
#include "core/level_table.h"
#include "core/move_list.h"
#include "core/move_notation.h"
#include "game_fixture.h"

namespace bt {
namespace {

using test::newGame;

constexpr std::size_t kTestMemory = std::size_t{32} << 20;

ShortestOutcome runToEnd(ShortestSearch& s, int64_t slice = 1'000'000) {
    ShortestOutcome o;
    while ((o = s.run(slice)) == ShortestOutcome::searching) {
    }
    return o;
}

Game withMoves(int level, const std::vector<Move>& moves, int limit = 0) {
    Game g = newGame(level, limit);
    for (const Move& m : moves) {
        EXPECT_EQ(checkPlayerMove(g, m.src, m.dst, m.count), MoveRule::ok) << formatMove(m);
        commitPlayerMove(g, m.src, m.dst, m.count);
    }
    return g;
}

// The line replayed from the level's start under the player's rules ends solved.
::testing::AssertionResult replaysAndSolves(const Game& from, const ShortestLine& line) {
    Game g = newGame(from.level, from.maxMoves);
    for (int i = 1; i <= line.length; ++i) {
        const Move& m = line.moves[i];
        if (checkPlayerMove(g, m.src, m.dst, m.count) != MoveRule::ok)
            return ::testing::AssertionFailure()
                   << "move " << i << " " << formatMove(m) << " is not allowed";
        commitPlayerMove(g, m.src, m.dst, m.count);
    }
    if (!isSolved(g)) return ::testing::AssertionFailure() << "the line does not solve";
    return ::testing::AssertionSuccess();
}

TEST(ShortestSearch, AgreesWithBreadthFirstSearchFromTheStartAtEveryLimit) {
    ShortestSearch search(kTestMemory);
    for (int level = 1; level <= 3; ++level) {
        const int fewest = test::exploreAll(newGame(level)).toGoal[0];
        const MovesLimitRange range = movesLimitRange(level);
        for (int limit = range.min; limit <= range.max; ++limit) {
            SCOPED_TRACE(testing::Message() << "level " << level << " limit " << limit);
            const Game g = newGame(level, limit);
            search.start(g);
            if (fewest <= limit) {
                ASSERT_EQ(runToEnd(search), ShortestOutcome::shortest);
                EXPECT_EQ(search.line().length, fewest);
                EXPECT_EQ(search.lowerBound(), fewest);
                EXPECT_TRUE(replaysAndSolves(g, search.line()));
            } else {
                ASSERT_EQ(runToEnd(search), ShortestOutcome::noSolution);
                EXPECT_GT(search.lowerBound(), limit);
                EXPECT_EQ(search.line().length, 0);
            }
        }
    }
}

// Positions after player's moves, solvable or not, against the fewest moves the reference finds;
// the search keeps the player's moves in front of its line.
TEST(ShortestSearch, AgreesWithBreadthFirstSearchAfterPlayersMoves) {
    ShortestSearch search(kTestMemory);
    for (int level = 2; level <= 3; ++level) {
        const test::ReachableSet set = test::exploreAll(newGame(level));
        const int limit = movesLimitRange(level).max;
        int solvable = 0;
        int lost = 0;
        for (size_t i = 1; i < set.positions.size(); i += 37) {
            const std::vector<Move> way = test::wayTo(set, static_cast<int>(i));
            if (static_cast<int>(way.size()) > limit) continue;
            const Game g = withMoves(level, way, limit);
            SCOPED_TRACE(testing::Message() << "level " << level << " after " << formatLine(g));
            search.start(g);
            const ShortestOutcome o = runToEnd(search);
            const int total = set.toGoal[i] < 0 ? -1 : set.fromRoot[i] + set.toGoal[i];
            if (total >= 0 && total <= limit) {
                ++solvable;
                ASSERT_EQ(o, ShortestOutcome::shortest);
                ASSERT_EQ(search.line().length, total);
                for (size_t k = 0; k < way.size(); ++k)
                    EXPECT_EQ(formatMove(search.line().moves[k + 1]), formatMove(way[k]));
                EXPECT_TRUE(replaysAndSolves(g, search.line()));
            } else {
                ++lost;
                ASSERT_EQ(o, ShortestOutcome::noSolution);
            }
        }
        EXPECT_GT(solvable, 0);
        EXPECT_GT(lost, 0);
    }
}

// Helper threads change which positions are looked at, never the answer: the same positions
// after player's moves, on two threads and on three, in small slices.
TEST(ShortestSearch, HelperThreadsKeepTheAnswer) {
    ShortestSearch two(kTestMemory, 2);
    ShortestSearch three(kTestMemory, 3);
    EXPECT_EQ(two.threads(), 2);
    int checked = 0;
    for (int level = 2; level <= 3; ++level) {
        const test::ReachableSet set = test::exploreAll(newGame(level));
        const int limit = movesLimitRange(level).max;
        for (size_t i = 0; i < set.positions.size(); i += 97) {
            const std::vector<Move> way = test::wayTo(set, static_cast<int>(i));
            if (static_cast<int>(way.size()) > limit) continue;
            const Game g = withMoves(level, way, limit);
            SCOPED_TRACE(testing::Message() << "level " << level << " after " << formatLine(g));
            const int total = set.toGoal[i] < 0 ? -1 : set.fromRoot[i] + set.toGoal[i];
            for (ShortestSearch* search : {&two, &three}) {
                search->start(g);
                const ShortestOutcome o = runToEnd(*search, 500);
                if (total >= 0 && total <= limit) {
                    ASSERT_EQ(o, ShortestOutcome::shortest);
                    ASSERT_EQ(search->line().length, total);
                    EXPECT_TRUE(replaysAndSolves(g, search->line()));
                } else {
                    ASSERT_EQ(o, ShortestOutcome::noSolution);
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
    two.start(newGame(4));
    ASSERT_EQ(runToEnd(two), ShortestOutcome::shortest);
    EXPECT_EQ(two.line().length, 37);
    EXPECT_TRUE(replaysAndSolves(newGame(4), two.line()));
}

// After these moves of level 5 the first beam's line is a move longer than the shortest and the
// bound comes within two moves of it: the search goes straight to a pass one move below the line,
// which meets a shorter line, and goes on to prove that one. The answer agrees with the question
// for any line, which runs one plain pass to the limit: none within one move less.
TEST(ShortestSearch, APassBelowTheBestLineThatMeetsAShorterOneGoesOnToProveIt) {
    const std::vector<Move> moves = {{7, 1, 2}, {7, 2, 1}, {5, 6, 2},
                                     {3, 7, 1}, {5, 1, 1}, {5, 2, 2}};
    const Game g = withMoves(5, moves);
    ShortestSearch search;  // the tool's memory: its table takes the level's share
    search.start(g);
    int longest = 0;
    ShortestOutcome o;
    while ((o = search.run(4096)) == ShortestOutcome::searching)
        longest = std::max(longest, search.line().length);
    ASSERT_EQ(o, ShortestOutcome::shortest);
    const int fewest = search.line().length;
    EXPECT_EQ(fewest, 56);
    EXPECT_GT(longest, fewest);
    EXPECT_EQ(search.lowerBound(), fewest);
    EXPECT_TRUE(replaysAndSolves(g, search.line()));

    ShortestSearch any(kTestMemory);
    any.start(withMoves(5, moves, fewest - 1), ShortestGoal::anyLine);
    EXPECT_EQ(runToEnd(any), ShortestOutcome::noSolution);
}

TEST(ShortestSearch, ProvesTheReferenceNumbersOfMovesOfLevelsOneToFour) {
    ShortestSearch search(std::size_t{64} << 20);
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        const Game g = newGame(level);
        search.forget();
        search.start(g);
        ASSERT_EQ(runToEnd(search), ShortestOutcome::shortest);
        EXPECT_EQ(search.line().length, levelTable[level].parMoves);
        EXPECT_EQ(search.lowerBound(), levelTable[level].parMoves);
        EXPECT_TRUE(replaysAndSolves(g, search.line()));
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(ShortestSearch, ProvesTheReferenceNumberOfMovesOfLevelFive) {
    if (kSanitized) GTEST_SKIP() << "too slow under the sanitizers; the Release build runs it";
    ShortestSearch search(std::size_t{256} << 20);
    const Game g = newGame(5);
    search.start(g);
    ASSERT_EQ(runToEnd(search), ShortestOutcome::shortest);
    EXPECT_EQ(search.line().length, 52);
    EXPECT_EQ(search.lowerBound(), 52);
    EXPECT_TRUE(replaysAndSolves(g, search.line()));
}

// The game's own search finds nothing here at any rating; a line of 17 moves in all exists.
TEST(ShortestSearch, FindsTheLevelTwoLineTheRatedSearchMisses) {
    ShortestSearch search(kTestMemory);
    const Game g = withMoves(2, {{2, 3, 1}}, 18);
    search.start(g);
    ASSERT_EQ(runToEnd(search), ShortestOutcome::shortest);
    EXPECT_EQ(search.line().length, 17);
    EXPECT_EQ(formatMove(search.line().moves[1]), "2-3-1");
    EXPECT_TRUE(replaysAndSolves(g, search.line()));
}

TEST(ShortestSearch, TinySlicesGiveTheSameAnswerAsOneRun) {
    struct Case {
        int level;
        std::vector<Move> moves;
        int limit;
    } const cases[] = {
        {2, {}, 18},          {3, {}, 32}, {3, {{1, 2, 2}, {1, 4, 2}, {5, 1, 1}}, 32},
        {2, {{1, 2, 1}}, 18}, {4, {}, 46},
    };
    for (const Case& c : cases) {
        const Game g = withMoves(c.level, c.moves, c.limit);
        SCOPED_TRACE(testing::Message() << "level " << c.level << " after " << formatLine(g));
        ShortestSearch whole(kTestMemory);
        ShortestSearch sliced(kTestMemory);
        whole.start(g);
        sliced.start(g);
        const ShortestOutcome o = runToEnd(whole, int64_t{1} << 40);
        int slices = 0;
        while (sliced.run(c.level == 4 ? 97 : 1) == ShortestOutcome::searching) ++slices;
        EXPECT_GT(slices, 10);
        EXPECT_EQ(sliced.outcome(), o);
        EXPECT_EQ(sliced.positions(), whole.positions());
        EXPECT_EQ(sliced.lowerBound(), whole.lowerBound());
        ASSERT_EQ(sliced.line().length, whole.line().length);
        for (int i = 1; i <= whole.line().length; ++i)
            EXPECT_EQ(formatMove(sliced.line().moves[i]), formatMove(whole.line().moves[i]));
    }
}

// A search stopped early still holds a line from the quick first search once that has ended, and a
// lower bound that never exceeds the answer.
TEST(ShortestSearch, BestLineSoFarReplaysAndTheBoundRises) {
    ShortestSearch search(kTestMemory);
    const Game g = newGame(4);
    search.start(g);
    int bound = search.lowerBound();
    bool lineSeen = false;
    while (search.run(5000) == ShortestOutcome::searching) {
        EXPECT_GE(search.lowerBound(), bound);
        EXPECT_LE(search.lowerBound(), 37);
        bound = search.lowerBound();
        if (search.line().length > 0) {
            lineSeen = true;
            EXPECT_TRUE(replaysAndSolves(g, search.line()));
        }
    }
    EXPECT_TRUE(lineSeen);
}

TEST(ShortestSearch, StartsThatNeedNoSearch) {
    ShortestSearch search(kTestMemory);
    // Already solved by the player's moves: the line is those moves.
    const std::vector<Move> solution = {{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1},
                                        {3, 1, 2}, {2, 3, 2}, {1, 2, 1}};
    Game solved = withMoves(1, solution);
    search.start(solved);
    EXPECT_EQ(search.outcome(), ShortestOutcome::shortest);
    EXPECT_EQ(search.line().length, 7);
    EXPECT_EQ(search.lowerBound(), 7);
    // The limit used up by the player's moves, unsolved.
    Game full = withMoves(1, {{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1}, {3, 1, 2}}, 5);
    search.start(full);
    EXPECT_EQ(search.outcome(), ShortestOutcome::noSolution);
    // More moves than the limit (a loaded game): nothing within it.
    full.maxMoves = 4;
    search.start(full);
    EXPECT_EQ(search.outcome(), ShortestOutcome::noSolution);
}

// A level that needs a large table has it cleared by slices, a piece each, so that a search asked
// to stop (a closing window) never waits for the whole table; the beams, which need no table, have
// a line on hand before that. The answer is the same.
TEST(ShortestSearch, ALargeTableIsMadeReadyOverSeveralSlicesAfterALineIsFound) {
    ShortestSearch search(std::size_t{256} << 20, 1);
    search.start(newGame(6));
    EXPECT_EQ(search.outcome(), ShortestOutcome::searching);
    EXPECT_GT(search.lowerBound(), 0);  // the bound of the position itself is known at once
    int slices = 0;
    while (search.line().length == 0 && slices < 1000) {
        search.run(kShortestSliceBudget);
        ++slices;
    }
    ASSERT_GT(search.line().length, 0);
    const int64_t atLine = search.positions();
    int clearing = 0;
    while (search.positions() == atLine && clearing < 1000) {
        search.run(kShortestSliceBudget);
        ++clearing;
    }
    EXPECT_GT(clearing, 2);  // slices that only clear a piece of the table
    EXPECT_EQ(search.outcome(), ShortestOutcome::searching);
    // Level 1 takes a table of another size again, and still agrees with breadth-first search.
    search.start(newGame(1));
    EXPECT_EQ(runToEnd(search), ShortestOutcome::shortest);
    EXPECT_EQ(search.line().length, test::exploreAll(newGame(1)).toGoal[0]);
}

TEST(ShortestSearch, WritesTheLineIntoTheGameAsTheDesignsSearchLeavesASolution) {
    ShortestSearch search(kTestMemory);
    Game g = withMoves(2, {{2, 3, 1}}, 18);
    g.moveList[5].threshold = 9;
    g.trialMoves = 5;
    search.start(g);
    ASSERT_EQ(runToEnd(search), ShortestOutcome::shortest);
    const Game before = g;
    ASSERT_TRUE(search.writeLine(g));
    EXPECT_EQ(g.lastMove, 17);
    EXPECT_EQ(g.moveNr, 18);
    EXPECT_EQ(g.searchStart, before.searchStart);
    EXPECT_EQ(g.trialMoves, 5);
    EXPECT_EQ(g.moveList[5].threshold, 9);
    EXPECT_TRUE(isSolved(g));
    for (int i = 1; i <= 17; ++i) {
        EXPECT_EQ(g.moveList[i].link, 0);
        EXPECT_EQ(formatMove(g.moveOf(i)), formatMove(search.line().moves[i]));
    }
    for (int k = 1; k <= g.colors(); ++k) EXPECT_EQ(g.stacks[k].lastTouch() != 0, true);
    // The game no longer shows the position the search started from.
    EXPECT_FALSE(search.writeLine(g));
    EXPECT_EQ(g.lastMove, 17);
}

TEST(ShortestSearch, StoredBoundsHelpTheNextSearchWithoutChangingItsAnswer) {
    ShortestSearch search(kTestMemory);
    const Game g = newGame(4);
    search.start(g);
    runToEnd(search);
    const int64_t first = search.positions();
    search.start(g);
    runToEnd(search);
    EXPECT_LT(search.positions(), first);
    EXPECT_EQ(search.line().length, 37);
}

}  // namespace
}  // namespace bt
