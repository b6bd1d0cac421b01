// Levels, the move table, start positions and the derived counts of a stack.
#include <gtest/gtest.h>

#include "core/move_list.h"
#include "game_fixture.h"

namespace bt {
namespace {

using test::newGame;
using test::stackOf;

// Moves are numbered from 1 and two-block moves come first. Within each half the sources rise, and
// a source's destinations start at the next stack and wrap round: 2 to 3, then 2 to 1. The
// one-block half repeats the same pair order, so 1 to 2 stands at 1 with two blocks and at 7 with
// one.
TEST(MoveTable, ThreeColoursInTableOrder) {
    Game g = newGame(1);
    const Move expected[] = {{1, 2, 2}, {1, 3, 2}, {2, 3, 2}, {2, 1, 2}, {3, 1, 2}, {3, 2, 2},
                             {1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {2, 1, 1}, {3, 1, 1}, {3, 2, 1}};
    ASSERT_EQ(g.moveTableSize, 12);
    EXPECT_EQ(g.pairCount, 6);
    EXPECT_EQ(g.movesPerSrc, 2);
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.moveTable[i].src, expected[i - 1].src);
        EXPECT_EQ(g.moveTable[i].dst, expected[i - 1].dst);
        EXPECT_EQ(g.moveTable[i].count, expected[i - 1].count);
    }
    // The entry just past the table has a count of 0, which no real move has.
    EXPECT_EQ(g.moveTable[13].count, 0);
}

TEST(MoveTable, IndexFormulaAndSizesOnEveryLevel) {
    // A level has level + 2 colours, and the table holds two counts for each ordered pair of
    // stacks: 2 * 3 * 2 = 12 on level 1, 2 * 9 * 8 = 144 on level 7. Levels start at 1, so
    // sizes[0] is a filler.
    const int sizes[] = {0, 12, 24, 40, 60, 84, 112, 144};
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        Game g = newGame(level);
        ASSERT_EQ(g.moveTableSize, sizes[level]);
        for (int i = 1; i <= g.moveTableSize; ++i) {
            const Move& m = g.moveTable[i];
            EXPECT_EQ(moveTableIndex(g, m.src, m.dst, m.count), i);
            // The reference search adds pairCount to an index to get from a two-block move to the
            // one-block move of the same pair, so both halves must list the pairs alike.
            if (i <= g.pairCount) {
                EXPECT_EQ(g.moveTable[i + g.pairCount].src, m.src);
                EXPECT_EQ(g.moveTable[i + g.pairCount].dst, m.dst);
            }
        }
    }
}

TEST(Levels, MovesLimitRanges) {
    struct Case {
        int level, min, max;
    } const cases[] = {{1, 5, 8},   {2, 11, 18}, {3, 19, 32}, {4, 27, 46},
                       {5, 39, 65}, {6, 51, 85}, {7, 66, 111}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        test::RecordingView view;
        Game g;
        g.level = static_cast<uint8_t>(c.level);
        // Only the level is set beforehand, so the range has to come from the level alone. The
        // view is told once: the minimum, the maximum, and the maximum again, which is also what
        // g.maxMoves now holds.
        setMovesLimitRange(g, view);
        EXPECT_EQ(g.maxMoves, c.max);
        ASSERT_EQ(view.calls.size(), 1u);
        EXPECT_EQ(view.calls[0], "limit " + std::to_string(c.min) + ' ' + std::to_string(c.max) +
                                     ' ' + std::to_string(c.max));
    }
}

// Each stack starts without its own colour. Levels 1 and 2 list the others in rising order from
// the bottom; levels 3 and 7 count down from the stack's number and wrap, so stack 3 of five holds
// 2, 1, 5, 4.
TEST(StartPosition, LevelsOneTwoThreeAndSeven) {
    using V = std::vector<int>;
    Game g1 = newGame(1);
    EXPECT_EQ(stackOf(g1, 1), (V{2, 3}));
    EXPECT_EQ(stackOf(g1, 2), (V{1, 3}));
    EXPECT_EQ(stackOf(g1, 3), (V{1, 2}));
    Game g2 = newGame(2);
    EXPECT_EQ(stackOf(g2, 1), (V{2, 3, 4}));
    EXPECT_EQ(stackOf(g2, 4), (V{1, 2, 3}));
    Game g3 = newGame(3);
    EXPECT_EQ(stackOf(g3, 1), (V{5, 4, 3, 2}));
    EXPECT_EQ(stackOf(g3, 3), (V{2, 1, 5, 4}));
    EXPECT_EQ(stackOf(g3, 5), (V{4, 3, 2, 1}));
    Game g7 = newGame(7);
    EXPECT_EQ(stackOf(g7, 1), (V{9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(stackOf(g7, 9), (V{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(StartPosition, DerivedCountsAndStacksOutOfPlay) {
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        Game g = newGame(level);
        EXPECT_EQ(g.moveNr, 1);
        for (int s = 1; s <= kMaxStacks; ++s) {
            const Stack& st = g.stacks[s];
            const bool inPlay = s <= g.colors();
            EXPECT_EQ(st.home, inPlay ? s : 0);
            // Slot 0 lies under the first block and holds the home colour. The reference search
            // reads it when it compares the top two blocks of a stack of height 1.
            EXPECT_EQ(st.blocks[0], st.home);
            EXPECT_EQ(st.height, inPlay ? g.colors() - 1 : 0);
            EXPECT_EQ(st.homeRun, 0);
            // Neighbouring blocks differ at the start, so the top run is a single block.
            EXPECT_EQ(st.topRun, inPlay ? 1 : 0);
            EXPECT_EQ(st.linkCount, 0);
        }
    }
}

TEST(StartPosition, DrawsEveryStackThroughTheView) {
    Game g;
    g.level = 1;
    buildMoveTable(g);
    test::RecordingView view;
    setStartPosition(g, view);
    // A block call gives stack, position and colour, so "block 1 2 3" is colour 3 at position 2 of
    // stack 1. Each stack is cleared before its blocks are drawn from the bottom up.
    const std::vector<std::string> expected = {"clear 1", "block 1 1 2", "block 1 2 3",
                                               "clear 2", "block 2 1 1", "block 2 2 3",
                                               "clear 3", "block 3 1 1", "block 3 2 2"};
    EXPECT_EQ(view.calls, expected);
}

// The home run counts own-colour blocks from the bottom; the top run counts equal blocks at the
// top, without those of the home run. So {1, 1} on stack 1 gives 2 and 0, while {2, 1, 1} gives 0
// and 2 because its own colour does not reach the bottom.
TEST(StackCounts, HomeRunAndTopRun) {
    struct Case {
        int own;
        std::vector<int> blocks;
        int homeRun, topRun;
    } const cases[] = {
        {1, {1, 1, 3, 3}, 2, 2}, {1, {1, 1}, 2, 0},    {1, {2, 1, 1}, 0, 2},
        {1, {1, 3, 1}, 1, 1},    {2, {2, 3, 2}, 1, 1}, {1, {}, 0, 0},
        {1, {3}, 0, 1},          {1, {2, 2, 2}, 0, 3}, {1, {1, 2, 2, 2}, 1, 3},
    };
    for (const auto& c : cases) {
        Game g = newGame(3);
        Stack& st = g.stacks[c.own];
        st.height = static_cast<uint8_t>(c.blocks.size());
        for (size_t i = 0; i < c.blocks.size(); ++i)
            st.blocks[i + 1] = static_cast<uint8_t>(c.blocks[i]);
        updateHomeRun(g, c.own);
        updateTopRun(g, c.own);
        EXPECT_EQ(st.homeRun, c.homeRun) << "stack " << c.own << " size " << c.blocks.size();
        EXPECT_EQ(st.topRun, c.topRun) << "stack " << c.own << " size " << c.blocks.size();
    }
}

TEST(Solved, NeedsEveryStackFullOfItsOwnColour) {
    for (int level : {1, 7}) {
        SCOPED_TRACE(level);
        Game g = newGame(level);
        const int n = g.colors();
        for (int s = 1; s <= n; ++s) {
            g.stacks[s].height = static_cast<uint8_t>(n - 1);
            for (int p = 1; p < n; ++p) g.stacks[s].blocks[p] = static_cast<uint8_t>(s);
            updateHomeRun(g, s);
        }
        EXPECT_EQ(homeRunSum(g), n * (n - 1));  // 6 at three colours, 72 at nine
        test::RecordingView view;
        checkSolved(g, view);
        EXPECT_EQ(view.calls,
                  std::vector<std::string>{"message Solution found. Congratulations !"});

        // The last stack loses one block, which leaves 5 of 6 home on level 1. The block's colour
        // still stands in the array above the new height, so the count must stop at the height.
        g.stacks[n].height = static_cast<uint8_t>(n - 2);
        updateHomeRun(g, n);
        view.calls.clear();
        checkSolved(g, view);
        EXPECT_TRUE(view.calls.empty());
    }
}

}  // namespace
}  // namespace bt
