// Threshold curves of the rating test.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace bt {
namespace {

// Returns the thresholds of moves 1 to limit, so element 0 belongs to move 1. It also expects
// every later entry of the move list to be 0, which makes each caller check the unused tail too.
std::vector<int> thresholds(int level, int limit, int rating) {
    Game g = test::newGame(level, limit, rating);
    std::vector<int> t;
    for (int i = 1; i <= limit; ++i) t.push_back(g.moveList[i].threshold);
    for (int i = limit + 1; i <= kMoveListSize; ++i) EXPECT_EQ(g.moveList[i].threshold, 0);
    return t;
}

// The zeros and the tail together must make up the moves limit: 14 + 4 = 18 for level 2 at rating
// 0.
std::vector<int> zerosThen(int zeros, std::vector<int> tail) {
    std::vector<int> t(static_cast<size_t>(zeros), 0);
    t.insert(t.end(), tail.begin(), tail.end());
    return t;
}

// Widening a float to double is exact, so these compare the stored float values themselves; a
// plain 2.64 as a double would not be equal.
TEST(Rating, ExponentsAreTheStoredFloats) {
    EXPECT_EQ(static_cast<double>(ratingExponents[2]), 2.6400001049041748);
    EXPECT_EQ(static_cast<double>(ratingExponents[3]), 2.3199999332427979);
}

TEST(Rating, ThresholdTables) {
    // A threshold is the home-run sum required after that move. With {1, 8, 0} nothing is asked
    // until move 7, which must leave at least 1, and move 8 must leave all 6. Higher ratings may
    // ask for progress earlier, but short limits can give equal tables, as with limit 5 and
    // ratings 1 to 3.
    struct Case {
        int level, limit, rating;
        std::vector<int> expected;
    } const cases[] = {
        {1, 8, 0, {0, 0, 0, 0, 0, 0, 1, 6}},
        {1, 8, 1, {0, 0, 0, 0, 1, 2, 4, 6}},
        {1, 8, 2, {0, 0, 0, 0, 1, 2, 4, 6}},
        {1, 8, 3, {0, 0, 0, 1, 2, 3, 4, 6}},
        {1, 5, 0, {0, 0, 0, 0, 6}},
        {1, 5, 1, {0, 0, 1, 3, 6}},
        {1, 5, 2, {0, 0, 1, 3, 6}},
        {1, 5, 3, {0, 0, 1, 3, 6}},
        {2, 18, 0, zerosThen(14, {1, 3, 6, 12})},
        {2, 18, 1, zerosThen(7, {1, 1, 2, 2, 3, 4, 5, 6, 8, 10, 12})},
        {2, 18, 2, zerosThen(7, {1, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12})},
        {2, 18, 3, zerosThen(6, {1, 1, 2, 3, 3, 4, 5, 6, 7, 9, 10, 12})},
        {3, 32, 3, zerosThen(8, {1, 1, 1, 2,  2,  2,  3,  4,  4,  5,  5,  6,
                                 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20})},
        {1, 1, 0, {6}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thresholds(c.level, c.limit, c.rating), c.expected)
            << "level " << c.level << " limit " << c.limit << " rating " << c.rating;
    }
}

// The last threshold is always full progress, so a line that reaches the limit unsolved is cut.
TEST(Rating, LastThresholdIsFullProgressOnEveryLevelAndLimit) {
    for (int level = 1; level <= 7; ++level) {
        const auto range = movesLimitRange(level);
        // Full progress is every block at home: n stacks of n - 1 blocks, so 6 on level 1 and 72
        // on level 7.
        const int p = levelTable[level].colors * (levelTable[level].colors - 1);
        for (int limit = range.min; limit <= range.max; ++limit)
            for (int rating = 0; rating < 4; ++rating) {
                const auto t = thresholds(level, limit, rating);
                ASSERT_EQ(t.back(), p) << level << ' ' << limit << ' ' << rating;
                // Thresholds may stay level from one move to the next but never fall.
                for (size_t i = 1; i < t.size(); ++i) ASSERT_LE(t[i - 1], t[i]);
            }
    }
}

}  // namespace
}  // namespace bt
