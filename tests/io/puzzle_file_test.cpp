// A game through the file image and back, and every way an image is refused.
#include "io/puzzle_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/deal.h"
#include "core/level_setup.h"
#include "core/rating.h"
#include "core/solver.h"
#include "tests/io/puzzle_images.h"

namespace bt {
namespace {

using test::levelOneSolved;
using test::levelThreeInPlay;
using test::lineOf;
using test::newGame;
using test::patched;

LoadOutcome read(const FileImage& image, const Game& current = Game{}) {
    return readPuzzleImage(image, current, "folder/game.brtw");
}

TEST(PuzzleFile, LayoutOfASavedGame) {
    const auto bytes = buildPuzzleImage(levelOneSolved()).bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), std::string("\x0b") + "bricktowers");
    struct Field {
        int offset;
        int value;
        const char* what;
    } const fields[] = {
        {12, 1, "level"},
        {13, 0, "rating item"},
        {14, 8, "moves limit"},
        {15, 7, "lastMove"},
        {16, 8, "searchStart"},
        {17, 0, "no deal"},
        {18, 0, "no deal"},
        {19, 0, "no deal"},
        {20, 2, "move 1: 1-3-2 is entry 2 of the table"},
        {21, 0, "move 1: link"},
        {22, 0, "move 1: threshold"},
        {44, 7, "move 7: 1-2-1"},
        {48, 0, "entry 8 is empty"},
    };
    for (const Field& f : fields) EXPECT_EQ(bytes[f.offset], f.value) << f.what;
    for (int p = 23; p < 620; p += 4) EXPECT_EQ(bytes[p], 0) << "byte " << p;
}

TEST(PuzzleFile, RoundTripKeepsEveryField) {
    const Game saved = levelThreeInPlay();
    Game current = test::newGame(5);
    current.trialMoves = 123456789;
    current.searchCycles = 987654321;
    const LoadOutcome out = readPuzzleImage(buildPuzzleImage(saved), current, "/a/b/my game.brtw");
    ASSERT_EQ(out.status, LoadStatus::loaded) << out.message;
    EXPECT_EQ(out.message, "game loaded: my game.brtw");
    ASSERT_TRUE(out.game);
    const Game& g = *out.game;
    EXPECT_EQ(g.level, 3);
    EXPECT_EQ(g.ratingItem, 2);
    EXPECT_EQ(g.ratingExponent, ratingExponents[2]);
    EXPECT_EQ(g.maxMoves, 30);
    EXPECT_EQ(g.lastMove, 2);
    EXPECT_EQ(g.searchStart, 2);
    for (int i = 1; i <= kMoveListSize; ++i) {
        EXPECT_EQ(g.moveList[i].moveIndex, saved.moveList[i].moveIndex) << "entry " << i;
        EXPECT_EQ(g.moveList[i].link, saved.moveList[i].link) << "entry " << i;
        EXPECT_EQ(g.moveList[i].threshold, saved.moveList[i].threshold) << "entry " << i;
    }
    // Ready to replay: the level's table, its start position, no links; the counters kept.
    const Game start = test::newGame(3);
    EXPECT_EQ(g.moveTableSize, 40);
    EXPECT_EQ(g.moveNr, 1);
    for (int s = 1; s <= kMaxStacks; ++s) {
        EXPECT_EQ(test::stackOf(g, s), test::stackOf(start, s)) << "stack " << s;
        EXPECT_EQ(g.stacks[s].home, start.stacks[s].home);
        EXPECT_EQ(g.stacks[s].linkCount, 0);
    }
    EXPECT_EQ(g.trialMoves, 123456789);
    EXPECT_EQ(g.searchCycles, 987654321);
}

// A deal keeps its number in bytes 17 to 19, little-endian, and opens as the same deal: the same
// start, with its moves.
TEST(PuzzleFile, ADealOpensAsTheSameDeal) {
    for (const uint32_t deal : {1u, 0x12345u, 0xabcdefu, kMaxDeal}) {
        Game saved = newGame(4);
        NullView view;
        setUpLevel(saved, view, 4, deal);
        const Move first = saved.moveTable[1];
        const bool movable =
            checkPlayerMove(saved, first.src, first.dst, first.count) == MoveRule::ok;
        if (movable) commitPlayerMove(saved, first.src, first.dst, first.count);
        const auto bytes = buildPuzzleImage(saved).bytes();
        EXPECT_EQ(bytes[17], deal & 0xff);
        EXPECT_EQ(bytes[18], (deal >> 8) & 0xff);
        EXPECT_EQ(bytes[19], deal >> 16);
        const LoadOutcome out = read(buildPuzzleImage(saved));
        ASSERT_EQ(out.status, LoadStatus::loaded) << out.message;
        EXPECT_EQ(out.game->deal, deal);
        EXPECT_EQ(out.game->lastMove, movable ? 1 : 0);
        Game start = newGame(4);
        setUpLevel(start, view, 4, deal);
        for (int s = 1; s <= 6; ++s)
            EXPECT_EQ(test::stackOf(*out.game, s), test::stackOf(start, s));
    }
}

TEST(PuzzleFile, AnyChangedBitIsAChecksumError) {
    const FileImage good = buildPuzzleImage(levelThreeInPlay());
    const int positions[] = {0,  1,  11, 12, 13,  14,  15,  16,  17,  19,
                             20, 21, 22, 23, 300, 618, 619, 620, 621, 623};
    for (const int p : positions)
        for (const int bit : {0, 7}) {
            FileImage image = good;
            image.fileBuffer[p / 4] ^= 1u << (8 * (p % 4) + bit);
            const LoadOutcome out = read(image);
            EXPECT_EQ(out.status, LoadStatus::checksumError) << "byte " << p << " bit " << bit;
            EXPECT_EQ(out.message, "data checksum error");
            EXPECT_FALSE(out.game);
        }
}

TEST(PuzzleFile, WrongSignatureIsAGameDataError) {
    const FileImage good = buildPuzzleImage(levelOneSolved());
    const FileImage cases[] = {
        FileImage{},                          // 624 zero bytes: checksum 0 is right
        patched(good, {{1, 'B'}}),            // "Bricktowers"
        patched(good, {{0, 10}}),             // "bricktower"
        patched(good, {{0, 12}, {12, 's'}}),  // "bricktowerss"
    };
    for (const FileImage& image : cases) {
        const LoadOutcome out = read(image);
        EXPECT_EQ(out.status, LoadStatus::gameDataError);
        EXPECT_EQ(out.message, "game data error");
        EXPECT_FALSE(out.game);
    }
}

TEST(PuzzleFile, RatingAboveHighSelectsHigh) {
    for (const auto& [byte, item] : {std::pair{3, 3}, {7, 3}, {255, 3}, {1, 1}}) {
        const LoadOutcome out = read(patched(buildPuzzleImage(levelOneSolved()), {{13, byte}}));
        ASSERT_EQ(out.status, LoadStatus::loaded) << byte;
        EXPECT_EQ(out.game->ratingItem, item) << byte;
        EXPECT_EQ(out.game->ratingExponent, ratingExponents[item]) << byte;
    }
}

// Values the game cannot run with, behind a right checksum and signature. The base game is
// the level-1 solution, limit 8; level 1 starts with stacks (2,3), (1,3), (1,2) of room 4.
TEST(PuzzleFile, ValuesOutsideTheGameAreRefused) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, uint8_t>> bytes;
    } const cases[] = {
        {"level 0", {{12, 0}}},
        {"level 8", {{12, 8}}},
        {"level 2: limit 8 outside 11..18", {{12, 2}}},
        {"limit 4 below 5..8", {{14, 4}}},
        {"limit 9 above 5..8", {{14, 9}}},
        {"limit 0", {{14, 0}}},
        {"lastMove 151", {{15, 151}}},
        {"lastMove 255", {{15, 255}}},
        {"lastMove 8 reaches an empty entry", {{15, 8}}},
        {"move 3 index 13 beyond the table", {{28, 13}}},
        {"move 7 index 255", {{44, 255}}},
        {"move 1 index 0", {{20, 0}}},
        {"move 1: 1-3-1 puts 3 on 2", {{20, 8}}},
        {"move 1: 1-2-2 puts lower block 2 on 3", {{20, 1}}},
        {"move 2: 1-2-1 from the emptied stack 1", {{24, 7}}},
        {"move 2: 2-1-1 puts 3 on the empty stack 1", {{24, 10}}},
        {"move 2: 2-3-1 onto the full stack 3", {{24, 9}}},
        {"move 7: 3-2-1 puts 3 on 2", {{44, 12}}},
    };
    const FileImage good = buildPuzzleImage(levelOneSolved());
    ASSERT_EQ(read(good).status, LoadStatus::loaded);
    for (const Case& c : cases) {
        const LoadOutcome out = read(patched(good, c.bytes));
        EXPECT_EQ(out.status, LoadStatus::gameDataError) << c.what;
        EXPECT_EQ(out.message, "game data error") << c.what;
        EXPECT_FALSE(out.game) << c.what;
    }
}

TEST(PuzzleFile, SearchStartIsBroughtIntoTheList) {
    struct Case {
        int lastMove;
        int searchStart;
        int expected;
    } const cases[] = {
        {7, 0, 1},   {7, 1, 1}, {7, 3, 3}, {7, 8, 8}, {7, 9, 8},
        {7, 255, 8}, {0, 5, 1}, {3, 3, 3}, {3, 8, 4},
    };
    const FileImage good = buildPuzzleImage(levelOneSolved());
    for (const Case& c : cases) {
        const LoadOutcome out = read(patched(good, {{15, static_cast<uint8_t>(c.lastMove)},
                                                    {16, static_cast<uint8_t>(c.searchStart)}}));
        ASSERT_EQ(out.status, LoadStatus::loaded) << c.lastMove << ' ' << c.searchStart;
        EXPECT_EQ(out.game->lastMove, c.lastMove);
        EXPECT_EQ(out.game->searchStart, c.expected) << c.lastMove << ' ' << c.searchStart;
    }
}

// The search takes back only moves it could have made itself; a move that took blocks out of a
// home run stays fixed, with every move before it.
TEST(PuzzleFile, SearchStartStaysAboveAMoveThatBrokeAHomeRun) {
    struct Case {
        int lastMoveIndex;  // entry 7: 1-2-1 (index 7) ends the solution; 2-1-1 (index 10)
                            // takes stack 2's only block, which is its home run
        int searchStart;
        int expected;
    } const cases[] = {{7, 1, 1}, {7, 5, 5}, {10, 1, 8}, {10, 7, 8}, {10, 8, 8}};
    const FileImage good = buildPuzzleImage(levelOneSolved());
    for (const Case& c : cases) {
        const LoadOutcome out = read(patched(good, {{44, static_cast<uint8_t>(c.lastMoveIndex)},
                                                    {16, static_cast<uint8_t>(c.searchStart)}}));
        ASSERT_EQ(out.status, LoadStatus::loaded) << c.lastMoveIndex << ' ' << c.searchStart;
        EXPECT_EQ(out.game->searchStart, c.expected) << c.lastMoveIndex << ' ' << c.searchStart;
    }
}

// The game saves a list longer than its limit when the limit is lowered after a search: level 2
// solved in 15 moves, then the limit set to 11. Such a file opens again; the limit holds for
// moves still to be made, so a search from its end backs up into the limit or ends.
TEST(PuzzleFile, AListLongerThanTheLimitOpens) {
    Game solved = newGame(2);
    while (searchSlice(solved) == SliceResult::budgetUsed) {
    }
    ASSERT_EQ(solved.lastMove, 15);
    ASSERT_EQ(solved.searchStart, 1);
    solved.maxMoves = 11;
    const LoadOutcome out = read(buildPuzzleImage(solved));
    ASSERT_EQ(out.status, LoadStatus::loaded) << out.message;
    Game g = *out.game;
    EXPECT_EQ(g.maxMoves, 11);
    EXPECT_EQ(g.lastMove, 15);
    EXPECT_EQ(lineOf(g), lineOf(solved));

    NullView view;
    while (g.moveNr <= g.lastMove) stepForward(g, view);
    EXPECT_TRUE(isSolved(g));
    // The search's own moves beyond the limit go back; no line within 11 moves exists.
    computeThresholds(g);
    SliceResult r;
    while ((r = searchSlice(g)) == SliceResult::budgetUsed) {
    }
    EXPECT_EQ(r, SliceResult::noSolution);
    EXPECT_EQ(g.moveNr, 1);
    EXPECT_EQ(g.lastMove, 0);

    // Moves held fixed beyond the limit end the search at once, with nothing added.
    Game fixed = *out.game;
    while (fixed.moveNr <= fixed.lastMove) stepForward(fixed, view);
    fixed.searchStart = 14;
    computeThresholds(fixed);
    EXPECT_EQ(searchSlice(fixed), SliceResult::noSolution);
    EXPECT_EQ(fixed.lastMove, 13);
}

}  // namespace
}  // namespace bt
