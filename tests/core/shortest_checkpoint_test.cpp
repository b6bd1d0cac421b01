// A shortest-line proof stopped, written to a checkpoint and resumed in another search object
// ends as one run does; a damaged checkpoint or one of another question is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/shortest/shortest_search.h"
#include "game_fixture.h"

namespace bt {
namespace {

using test::newGame;

constexpr std::size_t kTestMemory = std::size_t{32} << 20;

using Bytes = std::vector<uint8_t>;

Bytes checkpointOf(const ShortestSearch& search) {
    Bytes bytes;
    EXPECT_TRUE(search.saveCheckpoint([&](const uint8_t* data, std::size_t count) {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    }));
    return bytes;
}

// Hands the bytes out `piece` at a time, as a file may.
std::string resume(ShortestSearch& search, const Game& g, const Bytes& bytes,
                   ShortestGoal goal = ShortestGoal::shortest, std::size_t piece = 1 << 20) {
    std::size_t next = 0;
    return search.resume(g, goal, [&](uint8_t* data, std::size_t count) {
        const std::size_t n = std::min({count, piece, bytes.size() - next});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(next), n, data);
        next += n;
        return n;
    });
}

ShortestOutcome runToEnd(ShortestSearch& s) {
    ShortestOutcome o;
    while ((o = s.run()) == ShortestOutcome::searching) {
    }
    return o;
}

// The level's start with the first `count` moves of a shortest line made by the player.
Game partWay(int level, const char* line, int count) {
    Game g = newGame(level);
    const ParsedMoves parsed = parseMoves(line);
    for (int i = 0; i < count; ++i) {
        const Move& m = parsed.moves[static_cast<std::size_t>(i)];
        EXPECT_EQ(checkPlayerMove(g, m.src, m.dst, m.count), MoveRule::ok) << formatMove(m);
        commitPlayerMove(g, m.src, m.dst, m.count);
    }
    return g;
}

// Shortest lines of levels 5 and 6 (docs/shortest-lines.md), as far as the tests make moves.
constexpr const char* kLevel5 = "6-7-2 6-2-2 1-2-1 1-3-2 6-1-2 5-6-1";
constexpr const char* kLevel6 =
    "4-5-2 4-6-1 4-8-2 4-2-2 3-4-1 3-5-1 7-8-1 7-1-2 7-4-2 2-4-2 7-3-2 6-7-2";

// A few moves into the line the proofs stay short; the checkpoint is written while the first
// beams run, and in the middle of the passes.
TEST(ShortestCheckpoint, AResumedProofEndsAsOneRunDoes) {
    const struct Case {
        int level;
        const char* line;
        int moves;
        std::vector<int64_t> stops;  // positions
    } cases[] = {
        {5, kLevel5, 6, {1, 300'000}},
        {6, kLevel6, 12, {400'000}},
    };
    for (const Case& c : cases) {
        const Game g = partWay(c.level, c.line, c.moves);
        ShortestSearch oneRun(kTestMemory);
        oneRun.start(g);
        ASSERT_EQ(runToEnd(oneRun), ShortestOutcome::shortest);
        ShortestSearch stopped(kTestMemory);
        ShortestSearch resumed(kTestMemory);
        for (const int64_t stopAt : c.stops) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " stopped at " << stopAt);
            stopped.forget();
            stopped.start(g);
            while (stopped.positions() < stopAt) stopped.run();
            ASSERT_EQ(stopped.outcome(), ShortestOutcome::searching);
            EXPECT_LT(stopped.lowerBound(), oneRun.lowerBound()) << "stopped before the proof";
            const Bytes bytes = checkpointOf(stopped);

            ASSERT_EQ(resume(resumed, g, bytes), "");
            EXPECT_GE(resumed.lowerBound(), stopped.lowerBound());
            ASSERT_EQ(runToEnd(resumed), ShortestOutcome::shortest);
            EXPECT_EQ(resumed.lowerBound(), oneRun.lowerBound());
            EXPECT_EQ(resumed.line().length, oneRun.line().length);
            Game after = g;
            ASSERT_TRUE(resumed.writeLine(after));
            EXPECT_TRUE(isSolved(after));
            EXPECT_EQ(formatLine(after).rfind(formatLine(g), 0), 0u)
                << "the fixed moves stay first";
        }
    }
}

// A checkpoint of a finished proof answers at once.
TEST(ShortestCheckpoint, AFinishedProofResumesFinished) {
    const Game g = newGame(3);
    ShortestSearch search(kTestMemory);
    search.start(g);
    ASSERT_EQ(runToEnd(search), ShortestOutcome::shortest);
    const Bytes bytes = checkpointOf(search);
    ShortestSearch again(kTestMemory);
    ASSERT_EQ(resume(again, g, bytes), "");
    EXPECT_EQ(again.outcome(), ShortestOutcome::shortest);
    EXPECT_EQ(again.line().length, 26);
    EXPECT_EQ(again.positions(), 0);
}

Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

Bytes flipped(Bytes b, std::size_t at) {
    b[at] ^= 0x10;
    return b;
}

Bytes appended(Bytes b) {
    b.push_back(0);
    return b;
}

// Whatever is refused, the search it was given to runs on to the right answer: no bound of a
// refused file stays in its table.
TEST(ShortestCheckpoint, RefusesADamagedCheckpointOrOneOfAnotherQuestion) {
    // A finished proof leaves the most in the table.
    const Game level3 = newGame(3);
    ShortestSearch proof(kTestMemory);
    proof.start(level3);
    ASSERT_EQ(runToEnd(proof), ShortestOutcome::shortest);
    const Bytes good = checkpointOf(proof);
    ASSERT_GT(good.size(), 1000u);

    Game moved = level3;
    commitPlayerMove(moved, 3, 4, 2);
    const std::string limit = std::to_string(level3.maxMoves);
    const std::string ends = "the checkpoint ends early";
    const std::string damaged = "the checkpoint is damaged";
    const struct Case {
        const char* name;
        Bytes bytes;
        Game game;
        ShortestGoal goal;
        std::size_t memory;
        std::string why;
        int fewest;  // after the refusal; 0 for any answer
    } cases[] = {
        {"good, read a few bytes at a time", good, level3, ShortestGoal::shortest, kTestMemory, "",
         26},
        {"empty",
         {},
         level3,
         ShortestGoal::shortest,
         kTestMemory,
         "not a checkpoint of a shortest-line search",
         26},
        {"not one", flipped(good, 2), level3, ShortestGoal::shortest, kTestMemory,
         "not a checkpoint of a shortest-line search", 26},
        {"cut in its question", cut(good, 30), level3, ShortestGoal::shortest, kTestMemory, ends,
         26},
        {"cut in its table", cut(good, good.size() / 2), level3, ShortestGoal::shortest,
         kTestMemory, ends, 26},
        {"a byte short", cut(good, good.size() - 1), level3, ShortestGoal::shortest, kTestMemory,
         ends, 26},
        {"a byte too long", appended(good), level3, ShortestGoal::shortest, kTestMemory, damaged,
         26},
        {"a bit flipped in its table", flipped(good, good.size() / 2), level3,
         ShortestGoal::shortest, kTestMemory, damaged, 26},
        {"a bit flipped in its hash", flipped(good, good.size() - 3), level3,
         ShortestGoal::shortest, kTestMemory, damaged, 26},
        {"another format", flipped(good, 8), level3, ShortestGoal::shortest, kTestMemory,
         "a checkpoint of format 17; this program reads 1", 26},
        {"another level", good, newGame(4), ShortestGoal::shortest, kTestMemory,
         "a checkpoint of another level", 37},
        {"another position", good, moved, ShortestGoal::shortest, kTestMemory,
         "a checkpoint of another position or other moves made", 0},
        {"another limit", good, newGame(3, 30), ShortestGoal::shortest, kTestMemory,
         "a checkpoint for a moves limit of " + limit + ", not 30", 26},
        {"another goal", good, level3, ShortestGoal::anyLine, kTestMemory,
         "a checkpoint of another question (shortest line or any line)", 0},
        {"another table size", good, level3, ShortestGoal::shortest, std::size_t{8} << 20,
         "a checkpoint of a table of 8 MiB; this search's table takes 7178 KiB (see its memory)",
         26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortestSearch search(c.memory);
        EXPECT_EQ(resume(search, c.game, c.bytes, c.goal, 7), c.why);
        const ShortestOutcome o = runToEnd(search);
        if (c.fewest == 0) continue;
        EXPECT_EQ(o, ShortestOutcome::shortest);
        EXPECT_EQ(search.line().length, c.fewest);
    }
}

}  // namespace
}  // namespace bt
