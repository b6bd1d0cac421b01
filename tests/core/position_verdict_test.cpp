// Verdicts for the hint and the "stuck" warning against breadth-first search on every position
// the player can reach on levels 2 and 3, the losing move of a lost game, and the texts.
#include "core/shortest/position_verdict.h"

#include <gtest/gtest.h>

#include <vector>

#include "breadth_first.h"
#include "core/level_table.h"
#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "core/search_text.h"
#include "core/shortest/beam_search.h"
#include "core/shortest/packed_position.h"
#include "game_fixture.h"

namespace bt {
namespace {

using test::newGame;

constexpr std::size_t kTestMemory = std::size_t{32} << 20;

Game withMoves(int level, const std::vector<Move>& moves, int limit = 0) {
    Game g = newGame(level, limit);
    for (const Move& m : moves) commitPlayerMove(g, m.src, m.dst, m.count);
    return g;
}

TEST(PositionVerdict, AgreesWithBreadthFirstSearchOnEveryReachablePosition) {
    ShortestSearch search(kTestMemory);
    for (int level = 2; level <= 3; ++level) {
        const test::ReachableSet set = test::exploreAll(newGame(level));
        const int limit = movesLimitRange(level).max;
        int lost = 0;
        for (size_t i = 0; i < set.positions.size(); ++i) {
            const std::vector<Move> way = test::wayTo(set, static_cast<int>(i));
            const Game g = withMoves(level, way, limit);
            const PositionVerdict v = judgePosition(search, g, {});
            const bool solvable = set.toGoal[i] >= 0 && set.fromRoot[i] + set.toGoal[i] <= limit;
            ASSERT_EQ(v.verdict, solvable ? Verdict::solvable : Verdict::lost)
                << "level " << level << " after " << formatLine(g);
            if (solvable) {
                EXPECT_LE(v.lineLength, limit);
                if (set.toGoal[i] > 0) {
                    Game next = g;
                    ASSERT_EQ(
                        checkPlayerMove(next, v.firstMove.src, v.firstMove.dst, v.firstMove.count),
                        MoveRule::ok);
                }
            }
            lost += !solvable;
        }
        EXPECT_GT(lost, static_cast<int>(set.positions.size()) * 9 / 10);
    }
}

// On level 5 after these three moves the narrow first beam meets no line; a wider beam, in its
// turn beside the pass to the limit, finds one, which replays within the limit.
TEST(PositionVerdict, AWiderBeamFindsALineThePassIsSlowToMeet) {
    const Game g = withMoves(5, {{3, 4, 2}, {3, 6, 2}, {7, 3, 1}});
    BeamSearch first(std::size_t{8} << 20);
    first.start(PackedPosition::fromGame(g), g.maxMoves - (g.moveNr - 1), 256, 0, BeamOrder::bound);
    while (!first.run(1 << 20)) {
    }
    ASSERT_EQ(first.lineLength(), 0);
    ShortestSearch search(kTestMemory);
    const PositionVerdict v = judgePosition(search, g, {250'000, 0, nullptr});
    ASSERT_EQ(v.verdict, Verdict::solvable);
    EXPECT_LE(v.positions, 250'000);
    EXPECT_LE(v.lineLength, g.maxMoves);
    const ShortestLine& line = search.line();
    ASSERT_EQ(line.length, v.lineLength);
    Game replayed = g;
    for (int i = g.moveNr; i <= line.length; ++i) {
        const Move& m = line.moves[i];
        ASSERT_EQ(checkPlayerMove(replayed, m.src, m.dst, m.count), MoveRule::ok) << i;
        commitPlayerMove(replayed, m.src, m.dst, m.count);
    }
    EXPECT_TRUE(isSolved(replayed));
}

// The hint's move leads to a position one move nearer to the solution than the one it starts
// from.
TEST(PositionVerdict, HintIsTheNextMoveOfAShortestLine) {
    ShortestSearch search(kTestMemory);
    for (const std::vector<Move>& way : std::vector<std::vector<Move>>{
             {{1, 2, 2}, {1, 4, 2}}, {{2, 3, 2}}, {}, {{3, 4, 2}, {3, 1, 1}}}) {
        const Game g = withMoves(3, way);
        SCOPED_TRACE(formatLine(g));
        const int before = test::exploreAll(g).toGoal[0];
        const PositionVerdict v = findHint(search, g, {});
        if (before < 0 || g.moveNr - 1 + before > g.maxMoves) {
            EXPECT_EQ(v.verdict, Verdict::lost);
            continue;
        }
        ASSERT_EQ(v.verdict, Verdict::solvable);
        EXPECT_TRUE(v.shortest);
        EXPECT_EQ(v.lineLength, g.moveNr - 1 + before);
        Game next = g;
        ASSERT_EQ(checkPlayerMove(next, v.firstMove.src, v.firstMove.dst, v.firstMove.count),
                  MoveRule::ok);
        commitPlayerMove(next, v.firstMove.src, v.firstMove.dst, v.firstMove.count);
        EXPECT_EQ(test::exploreAll(next).toGoal[0], before - 1);
    }
}

// Where the limit leaves many moves to spare, a verdict after the player's move joins the line
// found for the position before: solvable at once, with a line that replays within the limit. A
// search that knows no line cannot tell within the same budget.
TEST(PositionVerdict, AMoveAwayFromTheLastLineIsJoinedToIt) {
    ShortestSearch search(kTestMemory);
    const Game start = newGame(7);
    ASSERT_EQ(judgePosition(search, start, {}).verdict, Verdict::solvable);
    // Along that line, the first move off it that the rules let the player take back.
    const ShortestLine line = search.line();
    Game g = start;
    bool off = false;
    for (int k = 1; k <= line.length && !off; ++k) {
        const Move next = line.moves[k];
        for (int src = 1; src <= start.colors(); ++src)
            for (int dst = 1; dst <= start.colors(); ++dst)
                for (int count = 1; count <= 2 && !off; ++count) {
                    const bool onLine = src == next.src && dst == next.dst && count == next.count;
                    if (onLine || checkPlayerMove(g, src, dst, count) != MoveRule::ok) continue;
                    Game after = g;
                    commitPlayerMove(after, src, dst, count);
                    off = checkPlayerMove(after, dst, src, count) == MoveRule::ok;
                    if (off) g = after;
                }
        if (!off) commitPlayerMove(g, next.src, next.dst, next.count);
    }
    ASSERT_TRUE(off);

    const SearchBudget onePosition{1, 0, nullptr};
    const PositionVerdict v = judgePosition(search, g, onePosition);
    ASSERT_EQ(v.verdict, Verdict::solvable);
    EXPECT_EQ(v.positions, 0);
    EXPECT_LE(v.lineLength, g.maxMoves);
    Game replayed = g;
    for (int i = g.moveNr; i <= search.line().length; ++i) {
        const Move& m = search.line().moves[i];
        ASSERT_EQ(checkPlayerMove(replayed, m.src, m.dst, m.count), MoveRule::ok) << i;
        commitPlayerMove(replayed, m.src, m.dst, m.count);
    }
    EXPECT_TRUE(isSolved(replayed));

    ShortestSearch fresh(kTestMemory);
    EXPECT_EQ(judgePosition(fresh, g, onePosition).verdict, Verdict::unknown);
}

TEST(PositionVerdict, FindsTheFirstLosingMoveOfALostGame) {
    ShortestSearch search(kTestMemory);
    const test::ReachableSet set = test::exploreAll(newGame(3));
    const int limit = movesLimitRange(3).max;
    int checked = 0;
    for (size_t i = 0; i < set.positions.size() && checked < 40; i += 53) {
        const std::vector<Move> way = test::wayTo(set, static_cast<int>(i));
        const Game g = withMoves(3, way, limit);
        // The expected answer: the last position along the game's own line (a shortest way to
        // position i, so the k-th position on it is k moves from the start) that is solvable.
        int expected = -1;
        for (int at = static_cast<int>(i); at >= 0; at = set.parent[at])
            if (expected < 0 && set.toGoal[at] >= 0 && set.fromRoot[at] + set.toGoal[at] <= limit)
                expected = set.fromRoot[at];
        const LossPoint p = findLosingMove(search, g, {});
        SCOPED_TRACE(formatLine(g));
        if (expected == static_cast<int>(way.size())) {
            EXPECT_EQ(p.verdict, Verdict::solvable);
        } else {
            EXPECT_EQ(p.verdict, Verdict::lost);
            EXPECT_EQ(p.lastSolvable, expected);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
    // A moves limit below the level's fewest moves: not even the start is solvable.
    const LossPoint none = findLosingMove(search, withMoves(2, {{1, 2, 1}}, 14), {});
    EXPECT_EQ(none.verdict, Verdict::lost);
    EXPECT_EQ(none.lastSolvable, -1);
}

TEST(PositionVerdict, GameAfterTakesMovesBackWithoutTouchingTheList) {
    const Game g = withMoves(2, {{2, 3, 1}, {1, 2, 1}, {4, 1, 1}});
    const Game after1 = gameAfter(g, 1);
    const Game direct = withMoves(2, {{2, 3, 1}});
    EXPECT_EQ(after1.moveNr, 2);
    EXPECT_EQ(after1.lastMove, 1);
    EXPECT_EQ(after1.searchStart, 2);
    EXPECT_EQ(test::stacksOf(after1), test::stacksOf(direct));
    EXPECT_EQ(after1.moveList[3].moveIndex, g.moveList[3].moveIndex);
}

TEST(PositionVerdict, StopsWhenTheBudgetIsSpentOrCancelled) {
    ShortestSearch search(kTestMemory);
    const Game g = newGame(6);
    const PositionVerdict byPositions = findHint(search, g, {1000, 0, nullptr});
    EXPECT_EQ(byPositions.verdict, Verdict::unknown);
    EXPECT_LE(byPositions.positions, 1000 + 200);
    std::atomic<bool> cancel{true};
    const PositionVerdict cancelled = judgePosition(search, g, {0, 0, &cancel});
    EXPECT_EQ(cancelled.verdict, Verdict::unknown);
    EXPECT_EQ(cancelled.positions, 0);
}

TEST(SearchText, WordsForTheMessageLine) {
    EXPECT_EQ(shortestProgressText(64), "searching in progress... no line under 64 moves");
    EXPECT_EQ(shortestProgressText(77, 91),
              "searching in progress... no line under 77 moves; best so far 91");
    EXPECT_EQ(hintText({3, 1, 2}, true, 37), "hint (shortest): 2 blocks from stack 3 to stack 1");
    EXPECT_EQ(hintText({4, 2, 1}, true, 5), "hint (shortest): 1 block from stack 4 to stack 2");
    EXPECT_EQ(hintText({3, 1, 2}, false, 107),
              "hint (best line found, 107 moves): 2 blocks from stack 3 to stack 1");
    EXPECT_EQ(lostText(5), "no solution from here; take back to move 5");
    EXPECT_EQ(lostText(0), "no solution within the moves limit");
}

}  // namespace
}  // namespace bt
