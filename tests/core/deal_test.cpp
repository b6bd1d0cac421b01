// Numbered deals: the same number deals the same start everywhere, every deal is a fair start of
// its level's size, the deal of the day, and the proven fewest moves of small deals.
#include "core/deal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "breadth_first.h"
#include "core/level_setup.h"
#include "core/move_notation.h"
#include "core/shortest/shortest_search.h"
#include "game_fixture.h"

namespace bt {
namespace {

// Sets the deal up through setUpLevel, as a real game would, and gives its stacks as text: stack 1
// first, each written from the bottom up.
std::string startOf(int level, uint32_t deal) {
    Game g;
    NullView view;
    setUpLevel(g, view, level, deal);
    return formatStacks(g);
}

// Pinned: a change here changes every shared deal number and every deal of the day.
TEST(Deal, NumbersDealTheSameStartsEverywhere) {
    // In each start the digits of stack k are the colours other than k, bottom first. In "23 13
    // 21" stack 3 has 2 at the bottom and 1 on top.
    struct Case {
        int level;
        uint32_t deal;
        const char* start;
    };
    const Case cases[] = {
        {1, 1, "23 13 21"},
        {1, 2, "23 31 21"},
        {1, 1234567, "32 13 12"},
        {1, 16777215, "32 31 21"},
        {2, 1, "243 314 214 231"},
        {2, 2, "423 341 421 321"},
        {2, 1234567, "432 314 124 213"},
        {2, 16777215, "342 431 142 123"},
        {3, 1, "5432 5314 1425 5231 2314"},
        {3, 2, "4532 5341 4251 3215 4132"},
        {3, 1234567, "2534 5314 4512 1352 2413"},
        {3, 16777215, "3542 4531 1542 2135 4123"},
        {4, 1, "63542 41563 26451 23165 63421 31245"},
        {4, 2, "65234 53164 14652 25631 41362 43125"},
        {4, 1234567, "54362 36514 51264 61325 62341 23145"},
        {4, 16777215, "42635 31564 15462 53216 42631 24513"},
        {5, 1, "735426 563714 715264 516372 746312 723541 624531"},
        {5, 2, "642735 134657 572164 531672 134267 512473 652314"},
        {5, 1234567, "754632 174635 174265 357216 713246 347251 462153"},
        {5, 16777215, "364275 431567 421765 731526 346217 352417 135246"},
        {6, 1, "5864327 6578413 1847265 8261357 3241678 3478521 1635428 2176435"},
        {6, 2, "7258436 7531684 7182456 2137586 2781346 5423781 3241865 3752614"},
        {6, 1234567, "3284567 3471685 5487126 1387526 2468371 5218347 1643528 4367521"},
        {6, 16777215, "2843675 6354718 7815642 8213657 6713428 1785423 6215483 5647231"},
        {7, 1, "29436758 85631749 28594176 92183756 36792418 23954718 19468325 75436291 42376518"},
        {7, 2, "87942536 79568134 64827159 71238695 49378612 18579423 38462195 19743625 85617342"},
        {7, 1234567,
         "25748693 86934715 82469175 31628597 14829736 35218794 84351629 53421769 51386427"},
        {7, 16777215,
         "67953842 37169548 95471826 86732195 79832164 98345712 13625849 42317569 53628417"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startOf(c.level, c.deal), c.start) << "deal " << dealName(c.level, c.deal);
}

// Deal 0 means no shuffle. On level 3 each stack runs down from the colour before its own and
// wraps after 1, so stack 3 is 2 1 5 4; level 1 does not follow that order.
TEST(Deal, DealZeroIsTheLevelsOwnStart) {
    EXPECT_EQ(startOf(1, 0), "23 13 12");
    EXPECT_EQ(startOf(3, 0), "5432 1543 2154 3215 4321");
}

// Every stack holds one block of each other colour; the derived counts are those of a start.
TEST(Deal, EveryDealIsAStartOfItsLevelsSize) {
    for (int level = 1; level <= kLevelCount; ++level) {
        const int n = levelTable[level].colors;
        for (uint32_t deal : {1u, 2u, 77u, 4096u, kMaxDeal}) {
            Game g;
            NullView view;
            setUpLevel(g, view, level, deal);
            SCOPED_TRACE(dealName(level, deal));
            EXPECT_EQ(g.deal, deal);
            EXPECT_EQ(g.moveNr, 1);
            EXPECT_EQ(g.lastMove, 0);
            EXPECT_EQ(g.maxMoves, movesLimitRange(level).max);
            for (int k = 1; k <= n; ++k) {
                const Stack& st = g.stacks[k];
                // Blocks count from 1, hence the + 1. With n - 1 different colours, none of them
                // k, and the lowest and highest as checked below, the stack can only hold each
                // other colour once.
                std::set<int> colours(st.blocks + 1, st.blocks + 1 + st.height);
                EXPECT_EQ(st.height, n - 1);
                EXPECT_EQ(static_cast<int>(colours.size()), n - 1);
                EXPECT_EQ(colours.count(k), 0u);
                // The lowest colour is 1 unless that is the stack's own, and the highest is n
                // unless that is: with 5 colours, stack 1 spans 2 to 5 and stack 5 spans 1 to 4.
                EXPECT_EQ(*colours.begin(), k == 1 ? 2 : 1);
                EXPECT_EQ(*colours.rbegin(), k == n ? n - 1 : n);
                // No block lies on the stack of its own colour, and no two neighbours are alike,
                // so the top run is a single block.
                EXPECT_EQ(st.homeRun, 0);
                EXPECT_EQ(st.topRun, 1);
            }
        }
    }
}

// Each of the (n-1)! orders of a stack comes up about equally often.
TEST(Deal, TheShuffleIsUnbiased) {
    constexpr int kDeals = 24'000;
    // Indexed by stack and by the three colours read as a decimal number, bottom first: 2, 4, 3
    // counts at 243. The largest possible index is 432, well inside the array.
    int seen[kMaxStacks + 1][1 << 12] = {};
    for (uint32_t deal = 1; deal <= kDeals; ++deal) {
        DealtStacks dealt;
        dealStacks(2, deal, dealt);
        for (int k = 1; k <= 4; ++k) ++seen[k][dealt[k][0] * 100 + dealt[k][1] * 10 + dealt[k][2]];
    }
    for (int k = 1; k <= 4; ++k) {
        int orders = 0;
        for (int count : seen[k]) {
            // Most indexes are no order at all and stay 0. An order that is never dealt is skipped
            // here as well, and is caught by the count of orders after the loop.
            if (count == 0) continue;
            ++orders;
            // 24000 deals over 3! = 6 orders make 4000 for each, with 400 either way allowed.
            EXPECT_NEAR(count, kDeals / 6, kDeals / 6 / 10) << "stack " << k;
        }
        EXPECT_EQ(orders, 6) << "stack " << k;
    }
}

// Only four, two and two digits joined by hyphens pass, with nothing after them. Signs, a year 0
// and days the month lacks are refused; 2000 is a leap year and 1900 is not.
TEST(Deal, DatesParseStrictly) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2026-12-18", true},   {"2024-02-29", true},  {"2000-02-29", true},  {"1900-02-29", false},
        {"2026-02-29", false},  {"2026-13-01", false}, {"2026-00-10", false}, {"2026-04-31", false},
        {"2026-4-01", false},   {"2026-04-1", false},  {"26-04-2026", false}, {"2026/04/01", false},
        {"+026-04-01", false},  {"2026-+4-01", false}, {"", false},           {"0000-01-01", false},
        {"2026-01-01x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDealDate(c.text).has_value(), c.valid) << c.text;
}

// The pinned values show that one date gives each level its own deal, and that the next day gives
// level 5 another.
TEST(Deal, TheDealOfTheDayIsFixedByLevelAndDate) {
    struct Case {
        int level;
        DealDate date;
        uint32_t deal;
    };
    const Case cases[] = {
        {1, {2026, 12, 18}, 5997008}, {2, {2026, 12, 18}, 9881203},  {3, {2026, 12, 18}, 6664135},
        {4, {2026, 12, 18}, 6174109}, {5, {2026, 12, 18}, 8564097},  {6, {2026, 12, 18}, 8361138},
        {7, {2026, 12, 18}, 2196337}, {5, {2026, 12, 19}, 11677672}, {5, {2027, 1, 1}, 9322042},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayDeal(c.level, c.date), c.deal) << "level " << c.level << " on " << c.date.year
                                                    << '-' << c.date.month << '-' << c.date.day;
    // A set drops repeats, so 31 entries mean that no two days of that January share a deal.
    std::set<uint32_t> deals;
    for (int d = 1; d <= 31; ++d) deals.insert(dayDeal(5, {2027, 1, d}));
    EXPECT_EQ(deals.size(), 31u);
}

// Exactly the starts that no line within the default limit solves are kept out, at every start
// of 3 and 4 colours.
TEST(Deal, StartsThatCannotBeSolvedAreNeverDealt) {
    for (int level = 1; level <= 2; ++level) {
        const int n = levelTable[level].colors;
        Game g = test::newGame(level);
        // The orders of one stack are (n-1)!, and the starts are that to the power n: 2^3 = 8 on
        // level 1 and 6^4 = 1296 on level 2.
        int orders = 1;
        for (int i = 2; i < n; ++i) orders *= i;
        int total = 1;
        for (int k = 1; k <= n; ++k) total *= orders;
        int keptOut = 0;
        for (int code = 0; code < total; ++code) {
            DealtStacks start{};
            // The code is read as one digit per stack in base `orders`, stack 1 first. On level 2,
            // code 8 gives stack 1 the digit 8 % 6 = 2 and stack 2 the digit 1, so the start is
            // 324 143 124 123.
            int rest = code;
            for (int k = 1; k <= n; ++k) {
                uint8_t* blocks = start[k];
                int filled = 0;
                // Filled in rising order because next_permutation goes on from the order it finds;
                // a digit below `orders` then never wraps round to the first order.
                for (int c = 1; c <= n; ++c)
                    if (c != k) blocks[filled++] = static_cast<uint8_t>(c);
                for (int skip = rest % orders; skip > 0; --skip)
                    std::next_permutation(blocks, blocks + filled);
                rest /= orders;
                // The run counts are left alone here: exploreAll takes only heights and blocks
                // from the root and derives the runs itself.
                g.stacks[k].height = static_cast<uint8_t>(n - 1);
                std::copy(blocks, blocks + n - 1, g.stacks[k].blocks + 1);
            }
            // Position 0 is the root, so this is the fewest moves from the start, or -1 when no
            // solved position can be reached.
            const int fewest = test::exploreAll(g).toGoal[0];
            const bool solvable = fewest >= 0 && fewest <= g.maxMoves;
            EXPECT_EQ(dealable(level, start), solvable) << formatStacks(g);
            keptOut += solvable ? 0 : 1;
        }
        EXPECT_EQ(keptOut, level == 1 ? 2 : 84);
    }
}

// The shortest search proves the fewest moves a deal needs, as breadth-first search counts them.
TEST(Deal, FewestMovesOfSmallDealsAgreeWithBreadthFirstSearch) {
    ShortestSearch search(std::size_t{32} << 20);
    struct Case {
        int level;
        uint32_t firstDeal;
        uint32_t deals;
    };
    // Level 3 gets only two deals, as exploreAll visits every reachable position and their number
    // grows quickly with the colours.
    for (const Case c : {Case{1, 1, 20}, Case{2, 1, 30}, Case{3, 1, 2}}) {
        for (uint32_t deal = c.firstDeal; deal < c.firstDeal + c.deals; ++deal) {
            SCOPED_TRACE(dealName(c.level, deal));
            Game g = test::newGame(c.level);
            NullView view;
            setUpLevel(g, view, c.level, deal);
            const int fewest = test::exploreAll(g).toGoal[0];
            search.start(g);
            ShortestOutcome outcome;
            // The search works in slices and reports `searching` until it has an answer, so it has
            // to be called again.
            while ((outcome = search.run(1'000'000)) == ShortestOutcome::searching) {
            }
            // A deal that needs more moves than the limit counts as unsolvable for the search,
            // though breadth-first search, which ignores the limit, finds a way.
            if (fewest >= 0 && fewest <= g.maxMoves) {
                ASSERT_EQ(outcome, ShortestOutcome::shortest);
                EXPECT_EQ(search.line().length, fewest);
            } else {
                EXPECT_EQ(outcome, ShortestOutcome::noSolution);
            }
        }
    }
}

}  // namespace
}  // namespace bt
