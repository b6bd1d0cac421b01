// The table of fewest moves in docs/shortest-lines.md: every line in it solves its level from
// the start under the player's rules, with as many moves as the table says (a proven minimum) or
// at least the bound it gives; the small levels' minima are proven again here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_table.h"
#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "core/shortest/shortest_search.h"
#include "game_fixture.h"

namespace bt {
namespace {

struct Row {
    int level = 0;
    bool proven = false;  // "37": the minimum; "≥ 66": a lower bound only
    int moves = 0;
    std::string line;
};

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The rows of the table whose first cell is a level.
std::vector<Row> tableRows() {
    std::ifstream in(BRICKTOWERS_DOCS_DIR "/shortest-lines.md");
    EXPECT_TRUE(in.good()) << "docs/shortest-lines.md is missing";
    std::vector<Row> rows;
    std::string text;
    while (std::getline(in, text)) {
        if (!text.starts_with("| ")) continue;
        std::vector<std::string> cells;
        std::stringstream cellsText(text.substr(1));
        std::string cell;
        while (std::getline(cellsText, cell, '|')) cells.push_back(trimmed(cell));
        if (cells.size() < 3 || cells[0].empty() || cells[0][0] < '1' || cells[0][0] > '7')
            continue;
        Row r;
        r.level = std::stoi(cells[0]);
        const std::string atLeast = "\u2265 ";
        r.proven = !cells[1].starts_with(atLeast);
        r.moves = std::stoi(r.proven ? cells[1] : cells[1].substr(atLeast.size()));
        r.line = cells[2];
        rows.push_back(r);
    }
    return rows;
}

TEST(ShortestLinesTable, EveryLineSolvesItsLevelWithTheMovesGiven) {
    const std::vector<Row> rows = tableRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kLevelCount));
    ShortestSearch search(std::size_t{64} << 20);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level);
        EXPECT_EQ(r.level, &r - rows.data() + 1);
        const ParsedMoves parsed = parseMoves(r.line);
        ASSERT_EQ(parsed.error, "");
        Game g = test::newGame(r.level, 150);
        for (const Move& m : parsed.moves) {
            ASSERT_EQ(checkPlayerMove(g, m.src, m.dst, m.count), MoveRule::ok) << formatMove(m);
            commitPlayerMove(g, m.src, m.dst, m.count);
        }
        EXPECT_TRUE(isSolved(g));
        const int length = static_cast<int>(parsed.moves.size());
        if (r.proven) {
            EXPECT_EQ(length, r.moves);
        } else {
            EXPECT_GT(length, r.moves);
        }
        if (r.level <= 4) {
            EXPECT_TRUE(r.proven);
            search.start(test::newGame(r.level));
            while (search.run() == ShortestOutcome::searching) {
            }
            EXPECT_EQ(search.outcome(), ShortestOutcome::shortest);
            EXPECT_EQ(search.line().length, r.moves);
        }
    }
}

}  // namespace
}  // namespace bt
