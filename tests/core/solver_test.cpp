// The solution search: worked examples, slicing, fixed moves, and agreement with a literal
// step-by-step rendering of the algorithm on every level.
#include "core/solver.h"

#include <gtest/gtest.h>

#include "core/move_list.h"
#include "game_fixture.h"
#include "reference_search.h"

namespace bt {
namespace {

using test::lineOf;
using test::newGame;

SliceResult searchToEnd(Game& g, int32_t budget = kSliceBudget) {
    SliceResult r;
    while ((r = searchSlice(g, budget)) == SliceResult::budgetUsed) {
    }
    return r;
}

// Makes the player's moves, each one checked against the rules first.
void play(Game& g, std::initializer_list<Move> moves) {
    for (const Move& m : moves) {
        ASSERT_EQ(checkPlayerMove(g, m.src, m.dst, m.count), MoveRule::ok) << formatMove(m);
        commitPlayerMove(g, m.src, m.dst, m.count);
    }
}

TEST(Search, WorkedExamples) {
    struct Case {
        int level, limit, rating;
        SliceResult result;
        const char* line;
        int64_t trials;
    } const cases[] = {
        {1, 8, 0, SliceResult::solved, "1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1", 7},
        {1, 8, 3, SliceResult::solved, "1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1", 7},
        {2, 18, 0, SliceResult::solved,
         "1-4-2 3-1-2 2-1-1 2-3-2 4-3-2 1-3-2 1-2-2 4-2-2 4-1-1 3-4-2 3-4-1L 3-2-2 3-1-2 2-3-2 "
         "2-3-1L",
         31},
        {1, 5, 0, SliceResult::noSolution, "", -1},
        {2, 11, 0, SliceResult::noSolution, "", 678},
        {2, 11, 3, SliceResult::noSolution, "", 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " limit " << c.limit);
        Game g = newGame(c.level, c.limit, c.rating);
        EXPECT_EQ(searchToEnd(g), c.result);
        EXPECT_EQ(lineOf(g), c.line);
        if (c.trials >= 0) {
            EXPECT_EQ(g.trialMoves, c.trials);
        }
        if (c.result == SliceResult::noSolution) {
            EXPECT_EQ(g.moveNr, 1);
            EXPECT_EQ(g.lastMove, 0);
            const Game start = newGame(c.level);
            for (int s = 1; s <= g.colors(); ++s)
                EXPECT_EQ(test::stackOf(g, s), test::stackOf(start, s));
        }
    }
}

TEST(Search, LevelOneFitsOneSliceAndCountsCycles) {
    Game g = newGame(1);
    EXPECT_EQ(searchSlice(g), SliceResult::solved);
    EXPECT_GT(g.searchCycles, 0);
}

TEST(Search, BudgetOfOneGivesTheSameLineAsOneLargeSlice) {
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(level);
        Game big = newGame(level, 0, 2);
        Game small = big;
        EXPECT_EQ(searchToEnd(big, 100'000'000), SliceResult::solved);
        EXPECT_EQ(searchToEnd(small, 1), SliceResult::solved);
        EXPECT_EQ(lineOf(small), lineOf(big));
        EXPECT_EQ(small.trialMoves, big.trialMoves);
        EXPECT_EQ(small.lastMove, big.lastMove);
    }
}

// Replays moves 1..lastMove from the start position under the player's rules.
bool lineSolves(const Game& g) {
    Game replay = newGame(g.level, g.maxMoves);
    for (int i = 1; i <= g.lastMove; ++i) {
        const Move& m = g.moveOf(i);
        if (checkPlayerMove(replay, m.src, m.dst, m.count) != MoveRule::ok) return false;
        commitPlayerMove(replay, m.src, m.dst, m.count);
    }
    return isSolved(replay);
}

TEST(Search, SearchesOnAfterASolution) {
    Game g = newGame(3, 26, 3);
    std::vector<std::string> lines;
    while (lines.size() < 4 && searchToEnd(g) == SliceResult::solved) {
        EXPECT_TRUE(lineSolves(g)) << lineOf(g);
        if (!lines.empty()) {
            EXPECT_NE(lineOf(g), lines.back());
        }
        lines.push_back(lineOf(g));
    }
    EXPECT_EQ(lines.size(), 4u);
}

TEST(Search, SolvedStartIsNoSolution) {
    Game g = newGame(1);
    play(g, {{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1}, {3, 1, 2}, {2, 3, 2}, {1, 2, 1}});
    ASSERT_TRUE(isSolved(g));
    EXPECT_EQ(searchToEnd(g), SliceResult::noSolution);
    EXPECT_EQ(g.lastMove, 7);
    EXPECT_EQ(g.trialMoves, 1);
}

TEST(Search, KeepsThePlayersMoves) {
    Game g = newGame(3);
    play(g, {{3, 4, 2}, {3, 1, 2}});
    ASSERT_EQ(g.searchStart, 3);
    ASSERT_EQ(searchToEnd(g), SliceResult::solved);
    EXPECT_EQ(lineOf(g).substr(0, 12), "3-4-2 3-1-2 ");
    EXPECT_TRUE(lineSolves(g));
    EXPECT_LE(g.lastMove, g.maxMoves);
    EXPECT_EQ(g.searchStart, 3);
}

// Leaving a replay before the last fixed move unfixes the moves beyond the cut; the search
// from there then takes them back like its own instead of stopping after its first line.
TEST(Search, AfterAReplayCutBelowTheFixedMoves) {
    Game g = newGame(2);
    NullView view;
    play(g, {{1, 4, 2}, {2, 4, 1}, {3, 4, 1}});
    setStartPosition(g, view);
    stepForward(g, view);
    truncateMoveList(g, view);
    Game fresh = newGame(2);
    play(fresh, {{1, 4, 2}});
    EXPECT_EQ(searchToEnd(g), SliceResult::solved);
    EXPECT_EQ(searchToEnd(fresh), SliceResult::solved);
    EXPECT_EQ(lineOf(g), lineOf(fresh));
    EXPECT_EQ(g.trialMoves, fresh.trialMoves);
}

// Everything the search leaves in the model, unused places included.
void expectSameModel(const Game& a, const Game& b) {
    for (int s = 1; s <= kMaxStacks; ++s) {
        const Stack& x = a.stacks[s];
        const Stack& y = b.stacks[s];
        ASSERT_EQ(x.height, y.height) << "stack " << s;
        ASSERT_EQ(x.homeRun, y.homeRun) << "stack " << s;
        ASSERT_EQ(x.topRun, y.topRun) << "stack " << s;
        ASSERT_EQ(x.linkCount, y.linkCount) << "stack " << s;
        for (int p = 0; p <= kMaxRows; ++p) ASSERT_EQ(x.blocks[p], y.blocks[p]) << s << ' ' << p;
        for (int l = 0; l <= kMoveListSize; ++l) ASSERT_EQ(x.links[l], y.links[l]) << s << ' ' << l;
    }
    for (int i = 1; i <= kMoveListSize; ++i) {
        ASSERT_EQ(a.moveList[i].moveIndex, b.moveList[i].moveIndex) << "entry " << i;
        ASSERT_EQ(a.moveList[i].link, b.moveList[i].link) << "entry " << i;
        ASSERT_EQ(a.moveList[i].threshold, b.moveList[i].threshold) << "entry " << i;
    }
    ASSERT_EQ(a.moveNr, b.moveNr);
    ASSERT_EQ(a.lastMove, b.lastMove);
    ASSERT_EQ(a.searchStart, b.searchStart);
    ASSERT_EQ(a.trialMoves, b.trialMoves);
}

// The fast search against the literal one, slice after slice, on every level and rating, from
// the start and after fixed player moves: results and the whole model must agree.
TEST(Search, AgreesWithTheStepByStepSearch) {
    struct Case {
        int level, limit, rating, playerMoves;
        int32_t budget;
        int slices;
    } const cases[] = {
        {1, 8, 0, 0, 3, 200},      {1, 6, 1, 0, 5, 200},      {2, 11, 0, 0, 37, 200},
        {2, 18, 3, 1, 1000, 50},   {3, 32, 0, 0, 5000, 20},   {3, 25, 2, 2, 5000, 20},
        {4, 46, 3, 0, 20000, 10},  {4, 30, 1, 3, 20000, 10},  {5, 65, 0, 0, 50000, 10},
        {5, 50, 2, 0, 50000, 10},  {6, 85, 0, 2, 50000, 6},   {6, 60, 3, 0, 50000, 6},
        {7, 111, 0, 0, 100000, 6}, {7, 111, 2, 0, 100000, 6}, {7, 80, 1, 4, 100000, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " limit " << c.limit << " rating "
                                        << c.rating << " player moves " << c.playerMoves);
        Game fast = newGame(c.level, c.limit, c.rating);
        // A few player moves first: the first legal move of the table each time.
        for (int k = 0; k < c.playerMoves; ++k)
            for (int i = 1; i <= fast.moveTableSize; ++i) {
                const Move& m = fast.moveTable[i];
                if (checkPlayerMove(fast, m.src, m.dst, m.count) == MoveRule::ok) {
                    commitPlayerMove(fast, m.src, m.dst, m.count);
                    break;
                }
            }
        Game slow = fast;
        for (int slice = 0; slice < c.slices; ++slice) {
            const SliceResult a = searchSlice(fast, c.budget);
            const SliceResult b = reference::searchSlice(slow, c.budget);
            ASSERT_EQ(a, b) << "slice " << slice;
            expectSameModel(fast, slow);
            if (a == SliceResult::noSolution) break;
        }
    }
}

// A reset under a running search puts the start position back while the fixed moves stay
// counted; the search goes on from there and must still agree.
TEST(Search, AgreesAfterAResetUnderTheSearch) {
    for (int rating = 0; rating < 4; ++rating) {
        Game fast = newGame(3, 26, rating);
        NullView view;
        play(fast, {{1, 2, 2}, {1, 4, 2}, {5, 1, 1}});
        Game slow = fast;
        searchSlice(fast, 50);
        reference::searchSlice(slow, 50);
        setStartPosition(fast, view);
        setStartPosition(slow, view);
        for (int slice = 0; slice < 50; ++slice) {
            const SliceResult a = searchSlice(fast, 200);
            ASSERT_EQ(a, reference::searchSlice(slow, 200)) << rating << ' ' << slice;
            expectSameModel(fast, slow);
            if (a != SliceResult::budgetUsed) break;
        }
    }
}

}  // namespace
}  // namespace bt
