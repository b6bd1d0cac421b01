// Runs bricktowers-solve itself: one case of each result, and bad input refused with status 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "core/solver.h"
#include "io/puzzle_file.h"
#include "tests/core/game_fixture.h"

namespace {

// The status stays -1 unless the command started and ended by a normal exit, so a run that failed
// to start matches neither the 0 nor the 2 the tests ask for.
struct ToolRun {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// The arguments go through a shell: double quotes inside args keep a list of moves together as one
// argument, and a path with a space in it would be split. The caller is held up until the tool
// ends.
ToolRun runTool(const std::string& args) {
    ToolRun r;
    const std::string command = std::string(SOLVE_TOOL) + ' ' + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    // The output is read to its end before pclose. Closing the pipe earlier could end a tool that
    // is still writing by SIGPIPE, and the status would no longer be its own.
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The lines of a report.
std::vector<std::string> linesOf(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Takes the text between newlines, empty lines included. For "a\nb\n" it finds ends at 1 and 3
    // and leaves start at 4, the size of the text, so the last newline adds no empty line.
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(out.substr(start, end - start));
    // Text after the last newline still counts as a line, so a report cut off in the middle of a
    // line shows its rest.
    if (start < out.size()) lines.push_back(out.substr(start));
    return lines;
}

// Digits alone pass: an empty string, a sign, a decimal point or a space makes it false. The
// length is not limited, so a caller that converts the text relies on the figure fitting its type.
bool isNumber(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The report with the figures of its two timing lines replaced by <n>, once they are checked
// to be whole numbers.
std::string withoutTimes(const std::string& out) {
    std::string result;
    // The line is a copy because it may be rewritten below. No line starts with two of the
    // prefixes: "positions per second: " has a space where "positions: " has its colon.
    for (std::string line : linesOf(out)) {
        for (const std::string prefix :
             {"search time: ", "positions per second: ", "positions: "}) {
            if (line.rfind(prefix, 0) != 0) continue;
            std::string figure = line.substr(prefix.size());
            // The unit is cut off for the digit check and put back afterwards, so "search time: 12
            // ms" becomes "search time: <n> ms" and a lost unit still shows in a comparison. A
            // figure of nothing but " ms" is too short to count.
            const bool ms = figure.size() > 3 && figure.compare(figure.size() - 3, 3, " ms") == 0;
            if (ms) figure.resize(figure.size() - 3);
            // A figure that is not a whole number leaves the line as it was. The comparison in the
            // test then fails and shows the odd text.
            if (isNumber(figure)) line = prefix + "<n>" + (ms ? " ms" : "");
        }
        // Every line gets a newline here, so a report with no newline at its end looks the same as
        // one that has it.
        result += line + '\n';
    }
    return result;
}

// Compares whole reports, the number of trial moves among them, so a change in the order in which
// the search tries moves fails here even when the lines stay right. A search that finds no
// solution is still a good run with status 0. With a limit of 1000 positions, the case of 101
// trial moves ends by itself and is not reported as stopped.
TEST(SolveTool, ReportsEachResult) {
    struct Case {
        const char* args;
        const char* expected;
    } const cases[] = {
        {"--level 1",
         "result: solved\nmoves: 7\ntrial moves: 7\n"
         "line: 1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1\n"
         "search time: <n> ms\npositions per second: <n>\n"},
        {"--level 2 --rating high",
         "result: solved\nmoves: 15\ntrial moves: 31\n"
         "line: 1-4-2 3-1-2 2-1-1 2-3-2 4-3-2 1-3-2 1-2-2 4-2-2 4-1-1 3-4-2 3-4-1L 3-2-2 3-1-2 "
         "2-3-2 2-3-1L\n"
         "search time: <n> ms\npositions per second: <n>\n"},
        {"--level 2 --limit 11",
         "result: no solution\nmoves: 0\ntrial moves: 678\nline: \n"
         "search time: <n> ms\npositions per second: <n>\n"},
        {"--level 2 --limit 11 --rating high --max-positions 1000",
         "result: no solution\nmoves: 0\ntrial moves: 101\nline: \n"
         "search time: <n> ms\npositions per second: <n>\n"},
        {"--level 3 --moves \"3-4-2 3-1-2\" --rating low",
         nullptr},  // checked below: the line keeps the player's moves
        // Solved by the moves given: nothing to search, whatever the limit.
        {"--level 1 --moves \"1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1\"",
         "result: solved\nmoves: 7\ntrial moves: 0\n"
         "line: 1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1\n"
         "search time: <n> ms\npositions per second: <n>\n"},
        {"--level 1 --limit 7 --moves \"1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1\"",
         "result: solved\nmoves: 7\ntrial moves: 0\n"
         "line: 1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1\n"
         "search time: <n> ms\npositions per second: <n>\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        // A null expectation asks for two pieces of the report instead of the whole. The space at
        // the end of the second piece demands that at least one move follows the two given.
        if (c.expected != nullptr) {
            EXPECT_EQ(withoutTimes(r.out), c.expected) << c.args;
        } else {
            EXPECT_NE(r.out.find("result: solved\n"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("line: 3-4-2 3-1-2 "), std::string::npos) << r.out;
        }
    }
}

// Runs a search that must be stopped by its limit and returns its trial moves, or -1 when the
// report has another shape. That value fails the callers' checks against 100000. ASSERT macros
// cannot be used here, as they need a function that returns nothing.
int64_t stoppedTrials(const std::string& args) {
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 0);
    const auto lines = linesOf(withoutTimes(r.out));
    EXPECT_EQ(lines.size(), 6u) << r.out;
    // The lines are picked by index below, so a report of another length must leave here; the
    // EXPECT above records the failure but goes on.
    if (lines.size() != 6u) return -1;
    EXPECT_EQ(lines[0], "result: stopped");
    EXPECT_EQ(lines[4], "search time: <n> ms");
    EXPECT_EQ(lines[5], "positions per second: <n>");
    // Cuts the label off: in "trial moves: 678" the ": " is at 11, so the figure starts at 13.
    const std::string trials = lines[2].substr(lines[2].find(": ") + 2);
    EXPECT_TRUE(isNumber(trials)) << lines[2];
    return isNumber(trials) ? std::stoll(trials) : -1;
}

// The search stops only between slices: any limit up to the first slice's count stops there.
TEST(SolveTool, StopsAtASliceBoundary) {
    // A limit of 1 still lets the whole first slice run, which tells its size without fixing it in
    // the test. If it were 100003 trial moves, limits of 1 and 100003 would both stop there, while
    // 100004 would need a second slice and end above 200003.
    const int64_t oneSlice = stoppedTrials("--level 7 --max-positions 1");
    EXPECT_GE(oneSlice, 100000);
    EXPECT_EQ(stoppedTrials("--level 7 --max-positions " + std::to_string(oneSlice)), oneSlice);
    EXPECT_GT(stoppedTrials("--level 7 --max-positions " + std::to_string(oneSlice + 1)),
              oneSlice + 100000);
}

// Bad input must give status 2, one line of text and no report. The cases mix text that does not
// parse, values just outside a range (levels 0 and 8 around 1 to 7), moves the rules refuse, and
// options that do not go together.
TEST(SolveTool, RefusesBadInputWithOneLine) {
    const char* cases[] = {
        "",
        "--level 0",
        "--level 8",
        "--level x",
        "--level 1 --limit 4",
        "--level 1 --limit 9",
        "--level 1 --rating max",
        "--level 1 --moves 1-3",
        "--level 1 --moves 1-2-1-1",
        "--level 1 --moves 12-3-1",
        "--level 1 --moves 1-2-2",  // the lower block does not match
        "--level 1 --moves \"1-3-2 1-3-2\"",
        "--level 1 --moves 1-4-1",
        "--level 1 --max-positions 0",
        "--level 1 --limit",
        "--frobnicate",
        "--level 1 --deal 0",
        "--level 1 --deal 16777216",
        "--level 1 --deal -3",
        "--level 1 --deal x",
        "--level 1 --day 2026-02-30",
        "--level 1 --day 18.12.2026",
        "--level 1 --deal 1 --day 2026-12-18",
        "--level 1 --deal 1 --deal 2",
        "--deal 1",
        "--file game.brtw --deal 1",
    };
    for (const char* args : cases) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << args;
        // Counting newlines catches a second message or a usage text printed after the error.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
        EXPECT_EQ(r.out.find("result:"), std::string::npos) << args;
    }
}

// A folder for puzzle files, removed with everything in it.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the name it chose over the six X characters, so this has to be an array
        // of its own and not a pointer to a literal.
        char name[] = "/tmp/bricktowers-solve-XXXXXX";
        path = mkdtemp(name) != nullptr ? name : "";
    }
    // Runs also when an ASSERT leaves the test early. A copy of a TempDir would remove the same
    // folder when it ends, so keep one object for each folder.
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Gives the moves behind "line: ", or an empty string both for a report with an empty line and for
// one with no such line.
std::string lineOf(const std::string& out) {
    for (const std::string& line : linesOf(out))
        if (line.starts_with("line: ")) return line.substr(6);
    return "";
}

// A saved game starts the tool again at its level, limit and rating, with its moves fixed.
TEST(SolveTool, SavesAndLoadsPuzzleFiles) {
    // The second case is stopped after its first slice, so a search that has not ended is saved
    // too. Both cases write to the same path, which also has the second save replace the first
    // file.
    TempDir dir;
    const std::string file = dir.path + "/game.brtw";
    const struct Case {
        const char* setUp;
        const char* moves;
    } cases[] = {
        {"--level 3 --limit 30 --rating low", " --moves \"3-4-2 3-1-2\""},
        {"--level 4 --limit 40 --rating medium", " --max-positions 1"},
    };
    for (const Case& c : cases) {
        const ToolRun saved = runTool(std::string(c.setUp) + c.moves + " --save " + file);
        ASSERT_EQ(saved.status, 0) << saved.out;
        // The size is the same whatever the number of moves: a puzzle file has a fixed length.
        EXPECT_EQ(std::filesystem::file_size(file), 624u);
        std::string line = lineOf(saved.out);
        // Makes sure that the line holds marks to remove; without them the step below would test
        // nothing.
        EXPECT_NE(line.find('L'), std::string::npos) << "a search line with links: " << line;
        // Moves read from a file are made as the player's moves and printed with no L, so the
        // marks have to go before the lines are compared.
        std::erase(line, 'L');

        // The saved moves need only start the new line, since the search may add moves of its own
        // in the one slice it gets.
        const ToolRun loaded = runTool("--file " + file + " --max-positions 1");
        EXPECT_EQ(loaded.status, 0) << loaded.out;
        EXPECT_TRUE(lineOf(loaded.out).starts_with(line)) << loaded.out;
        // Gives the level, limit, rating and moves by hand and wants the same report, trial moves
        // included. The run from the file was told none of them, so they must have come from the
        // file.
        const ToolRun given =
            runTool(std::string(c.setUp) + " --max-positions 1 --moves \"" + line + '"');
        EXPECT_EQ(withoutTimes(loaded.out), withoutTimes(given.out)) << c.setUp;
    }
}

// Writes the image without going through the tool, so a test can save a game in a state it has set
// by hand. The stream is a temporary that closes at the end of the statement, so the file is
// complete when the tool opens it.
void writeGame(const std::string& file, const bt::Game& g) {
    const auto bytes = bt::buildPuzzleImage(g).bytes();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A game saved after its limit was lowered below its length: level 2 solved in 15 moves, limit
// 11. Its moves are made as recorded, and they solve the game: nothing is searched.
TEST(SolveTool, OpensAListLongerThanTheLimit) {
    TempDir dir;
    // Searches slice by slice until the result is something other than a used-up budget. The limit
    // is lowered only afterwards: level 2 needs 15 moves, so a search with a limit of 11 would
    // find no line to save.
    bt::Game g = bt::test::newGame(2);
    while (bt::searchSlice(g) == bt::SliceResult::budgetUsed) {
    }
    std::string line = bt::test::lineOf(g);
    std::erase(line, 'L');  // made again as the player's moves, which carry no run on
    g.maxMoves = 11;
    writeGame(dir.path + "/long.brtw", g);
    const ToolRun r = runTool("--file " + dir.path + "/long.brtw");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(withoutTimes(r.out), "result: solved\nmoves: 15\ntrial moves: 0\nline: " + line +
                                       "\nsearch time: <n> ms\npositions per second: <n>\n");
}

TEST(SolveTool, RefusesBadPuzzleFilesWithOneLine) {
    TempDir dir;
    const std::string good = dir.path + "/good.brtw";
    ASSERT_EQ(runTool("--level 1 --save " + good).status, 0);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::string flipped = bytes;
    // One bit is changed and the length kept, so the file passes the check of its size and is
    // refused by its checksum.
    flipped[12] ^= 1;
    const struct File {
        const char* name;
        // The file of zeros has the full 624 bytes for the same reason: it must get as far as the
        // check of its contents. The file of 100 bytes is the one that tests the length.
        std::string data;
    } files[] = {{"/zero.brtw", std::string(624, '\0')},
                 {"/flipped.brtw", flipped},
                 {"/short.brtw", bytes.substr(0, 100)}};
    for (const File& f : files) std::ofstream(dir.path + f.name, std::ios::binary) << f.data;
    const std::string pipe = dir.path + "/pipe.brtw";
    // Nothing holds the other end of this pipe. An ordinary open would wait for it without end, so
    // the tool has to look at the kind of file first, both when loading and when saving.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    const std::string combined =
        "--file cannot be combined with --level, --deal, --day, --limit, --rating or --moves";
    // Only the end of the message is compared, which leaves the folder's random name out of most
    // of the expected texts.
    const struct Case {
        std::string args;
        std::string lineEnd;
    } cases[] = {
        {"--file " + good + " --level 1", combined},
        {"--limit 8 --file " + good, combined},
        {"--file " + good + " --rating low", combined},
        {"--file " + good + " --moves 1-3-2", combined},
        {"--file " + dir.path + "/zero.brtw", "game data error"},
        {"--file " + dir.path + "/flipped.brtw", "data checksum error"},
        {"--file " + dir.path + "/short.brtw", "holds only 100 bytes; a puzzle file holds 624"},
        {"--file " + dir.path + "/missing.brtw", "missing.brtw: No such file or directory"},
        {"--level 1 --save " + dir.path + "/none/x.brtw", "x.brtw: No such file or directory"},
        {"--level 1 --save " + dir.path, "Filename refers to a directory"},
        {"--file " + pipe, "pipe.brtw: not a regular file (a named pipe)"},
        {"--level 1 --save " + pipe, "pipe.brtw: not a regular file (a named pipe)"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
        EXPECT_TRUE(r.out.starts_with("bricktowers-solve: ")) << r.out;
        EXPECT_TRUE(r.out.ends_with(c.lineEnd + '\n')) << c.args << ": " << r.out;
    }
}

// The shortest-line search's report: six lines in a fixed order; the line replays and solves
// under the player's rules and keeps the player's moves.
struct ShortestReport {
    // The fields start with values no good report has, so a report of the wrong shape fails the
    // checks of the caller as well.
    std::string result;
    int moves = -1;
    int lowerBound = -1;
    std::string line;
    // The figure as the tool printed it, kept as text: tests compare it between runs or with "0".
    std::string positions;
};

ShortestReport shortestReport(const std::string& args) {
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.out;
    const std::vector<std::string> lines = linesOf(withoutTimes(r.out));
    EXPECT_EQ(lines.size(), 6u) << r.out;
    ShortestReport report;
    // As in stoppedTrials, the indexing below needs all six lines.
    if (lines.size() != 6u) return report;
    const char* prefixes[] = {
        "result: ", "moves: ", "lower bound: ", "line: ", "positions: ", "search time: "};
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(lines[i].starts_with(prefixes[i])) << r.out;
    EXPECT_EQ(lines[4], "positions: <n>");
    EXPECT_EQ(lines[5], "search time: <n> ms");
    // The offsets are the lengths of the prefixes checked above: "lower bound: 37" cut at 13
    // leaves "37". A change to a label needs a change here too.
    report.result = lines[0].substr(8);
    report.moves = std::stoi(lines[1].substr(7));
    report.lowerBound = std::stoi(lines[2].substr(13));
    report.line = lines[3].substr(6);
    // Goes back to the raw output, because withoutTimes has replaced this figure by <n>.
    for (const std::string& l : linesOf(r.out))
        if (l.starts_with("positions: ")) report.positions = l.substr(11);
    return report;
}

::testing::AssertionResult solves(int level, const std::string& line) {
    // Replays the line from the level's own start, so it does not fit a line that belongs to a
    // deal. The player's moves at its front must be part of the line.
    bt::Game g = bt::test::newGame(level);
    const bt::ParsedMoves parsed = bt::parseMoves(line);
    if (!parsed.error.empty()) return ::testing::AssertionFailure() << parsed.error;
    for (const bt::Move& m : parsed.moves) {
        // Each move is checked on the position the moves before it have left, and the replay stops
        // at the first one refused. The failure names that move, which a plain bool could not.
        if (bt::checkMoveRules(g, m.src, m.dst, m.count) != bt::MoveRule::ok)
            return ::testing::AssertionFailure() << bt::formatMove(m) << " is not allowed";
        bt::commitPlayerMove(g, m.src, m.dst, m.count);
    }
    if (!bt::isSolved(g)) return ::testing::AssertionFailure() << "does not solve";
    return ::testing::AssertionSuccess();
}

// A deal is named and its start given before the report; a saved deal opens as the same deal.
TEST(SolveTool, StartsFromADeal) {
    TempDir dir;
    const std::string file = dir.path + "/deal.brtw";
    const struct Case {
        const char* args;
        const char* deal;
        const char* start;
        const char* result;
    } cases[] = {
        {"--level 1 --deal 1", "deal: 1-1", "start: 23 13 21", "result: solved"},
        {"--level 3 --day 2026-12-18 --shortest", "deal: 3-6664135",
         "start: 2345 5314 4521 2351 2341", "result: shortest"},
    };
    for (const Case& c : cases) {
        // Adds the arguments to failures inside the loop, which would otherwise not tell which
        // case they belong to.
        SCOPED_TRACE(c.args);
        const std::vector<std::string> lines = linesOf(runTool(c.args).out);
        // For a deal, two lines come before the report, so the result stands at index 2. This is
        // also why shortestReport, which wants exactly six lines, is not used here.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.deal);
        EXPECT_EQ(lines[1], c.start);
        EXPECT_EQ(lines[2], c.result);
    }
    // Stopped after one slice, so the file holds a deal with moves already made and both have to
    // come back from it.
    const ToolRun saved = runTool("--level 5 --deal 1234567 --max-positions 1 --save " + file);
    ASSERT_EQ(saved.status, 0) << saved.out;
    const ToolRun loaded = runTool("--file " + file + " --max-positions 1");
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    const std::vector<std::string> lines = linesOf(loaded.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "deal: 5-1234567");
    EXPECT_EQ(lines[1], "start: 754632 174635 174265 357216 713246 347251 462153");
    // The file must give the same report as the deal and its moves typed in, which shows that the
    // moves were replayed on the deal's start and not on the level's own.
    EXPECT_EQ(withoutTimes(loaded.out),
              withoutTimes(runTool("--level 5 --deal 1234567 --max-positions 1 --moves \"" +
                                   lineOf(saved.out) + '"')
                               .out));
}

TEST(SolveTool, ShortestReportsEachResult) {
    const struct Case {
        const char* args;
        int level;
        const char* result;
        int moves;
        int lowerBound;
        const char* lineStart;
    } cases[] = {
        {"--level 1 --shortest", 1, "shortest", 7, 7, ""},
        {"--level 4 --shortest --memory 64", 4, "shortest", 37, 37, ""},
        // The game's own search finds nothing here; the player's move stays first.
        {"--level 2 --moves 2-3-1 --shortest", 2, "shortest", 17, 17, "2-3-1 "},
        {"--level 2 --limit 14 --shortest", 2, "no solution", 0, 15, ""},
        {"--level 3 --moves \"1-2-2 1-4-2\" --limit 19 --shortest", 3, "no solution", 0, 20, ""},
        // Solved by the moves given: no move more is the shortest way on.
        {"--level 1 --moves \"1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1\" --shortest", 1, "solved",
         7, 7, "1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ShortestReport r = shortestReport(c.args);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.moves, c.moves);
        EXPECT_EQ(r.lowerBound, c.lowerBound);
        EXPECT_TRUE(r.line.starts_with(c.lineStart)) << r.line;
        // Zero moves stands for no line at all, so there is nothing to replay and the line must be
        // empty.
        if (c.moves > 0) {
            EXPECT_TRUE(solves(c.level, r.line));
        } else {
            EXPECT_EQ(r.line, "");
        }
    }
}

// With one thread the search looks at the same positions on every run; with two it finds the
// same answer.
TEST(SolveTool, ShortestOnOneThreadRepeatsAndOnTwoAgrees) {
    const ShortestReport first = shortestReport("--level 4 --shortest --threads 1");
    const ShortestReport again = shortestReport("--level 4 --shortest --threads 1");
    EXPECT_EQ(first.result, "shortest");
    EXPECT_EQ(first.positions, again.positions);
    EXPECT_EQ(first.line, again.line);
    // Two threads can meet in a different order on each run, so the test tries three times. It
    // does not compare the lines or the positions with the first run: another line of 37 moves is
    // as good, and the replay checks it.
    for (int run = 0; run < 3; ++run) {
        const ShortestReport two = shortestReport("--level 4 --shortest --threads 2");
        EXPECT_EQ(two.result, "shortest");
        EXPECT_EQ(two.moves, 37);
        EXPECT_TRUE(solves(4, two.line));
    }
}

// Stopped early, it gives the best line it has and a lower bound below it.
TEST(SolveTool, ShortestStoppedEarlyGivesTheBestLineSoFar) {
    // One case is stopped by time and the other by positions. How far the first one gets depends
    // on the machine, so the test asks for bounds and not for exact figures.
    for (const char* args : {"--level 7 --shortest --max-seconds 0.5 --memory 64",
                             "--level 6 --shortest --max-positions 3000000 --memory 64"}) {
        SCOPED_TRACE(args);
        const ShortestReport r = shortestReport(args);
        EXPECT_EQ(r.result, "best so far");
        // Character 8 is the digit after "--level ", so the arguments must begin with a level of
        // one digit.
        EXPECT_GE(r.lowerBound, args[8] == '7' ? 72 : 56);
        // The search may be stopped before it has any line. If it has one, that line must be
        // longer than the bound; were they equal, the line would be proven and the result would be
        // "shortest".
        if (r.moves > 0) {
            EXPECT_GT(r.moves, r.lowerBound);
            EXPECT_TRUE(solves(args[8] - '0', r.line));
        }
    }
}

// A saved shortest line opens again as the game's moves: the game is solved, and both searches
// say so.
TEST(SolveTool, ShortestSavesItsLine) {
    TempDir dir;
    const std::string file = dir.path + "/short.brtw";
    const ShortestReport saved = shortestReport("--level 3 --shortest --save " + file);
    ASSERT_EQ(saved.result, "shortest");
    // The moves in the file already solve the game, so the answer is "solved" and no longer
    // "shortest", with the same line.
    const ShortestReport loaded = shortestReport("--file " + file + " --shortest");
    EXPECT_EQ(loaded.result, "solved");
    EXPECT_EQ(loaded.line, saved.line);
    EXPECT_EQ(loaded.moves, 26);
    const ToolRun ownSearch = runTool("--file " + file);
    EXPECT_TRUE(ownSearch.out.starts_with("result: solved\nmoves: 26\ntrial moves: 0\n"))
        << ownSearch.out;
}

// Covers values out of range, values that are not numbers, values left out, and options given
// without the one they depend on. The checkpoint options form a chain: --checkpoint-every needs
// --checkpoint, which needs --shortest.
TEST(SolveTool, ShortestRefusesBadValuesWithOneLine) {
    const struct Case {
        const char* args;
        const char* lineEnd;
    } cases[] = {
        {"--level 1 --shortest --max-seconds 0", "--max-seconds: must be above 0"},
        {"--level 1 --shortest --max-seconds -3", "--max-seconds: must be above 0"},
        {"--level 1 --shortest --max-seconds soon", "--max-seconds: not a number: \"soon\""},
        {"--level 1 --shortest --memory 0", "--memory: 0 is not a size in MiB (1..1048576)"},
        {"--level 1 --shortest --memory 2000000",
         "--memory: 2000000 is not a size in MiB (1..1048576)"},
        {"--level 1 --shortest --memory lots", "--memory: not a number: \"lots\""},
        {"--level 1 --shortest --memory", "--memory: value missing"},
        {"--level 1 --max-seconds 5", "--max-seconds, --memory and --threads belong to --shortest"},
        {"--level 1 --memory 64", "--max-seconds, --memory and --threads belong to --shortest"},
        {"--level 1 --threads 2", "--max-seconds, --memory and --threads belong to --shortest"},
        {"--level 1 --shortest --threads 0", "--threads: 0 is not a number of threads (1..256)"},
        {"--level 1 --checkpoint x.ckpt", "--checkpoint belongs to --shortest"},
        {"--level 1 --shortest --checkpoint-every 5", "--checkpoint-every belongs to --checkpoint"},
        {"--level 1 --shortest --checkpoint x.ckpt --checkpoint-every 0",
         "--checkpoint-every: must be above 0"},
        {"--level 1 --shortest --checkpoint", "--checkpoint: value missing"},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
        EXPECT_TRUE(r.out.ends_with(std::string(c.lineEnd) + '\n')) << c.args << ": " << r.out;
    }
}

// A proof stopped by a limit goes on from its checkpoint to the same answer as one run; run
// again, the finished checkpoint answers at once.
TEST(SolveTool, ShortestGoesOnFromACheckpoint) {
    TempDir dir;
    const std::string moves = "6-7-2 6-2-2 1-2-1 1-3-2";
    // All three runs share these arguments. A checkpoint is refused when the level, the moves
    // made, the moves limit or the table size differ, so a change for one run alone would end it
    // with status 2.
    const std::string args = "--level 5 --moves \"" + moves +
                             "\" --shortest --threads 1 --memory 64 --checkpoint " + dir.path +
                             "/level5.ckpt";
    const ShortestReport stopped = shortestReport(args + " --max-positions 400000");
    EXPECT_EQ(stopped.result, "best so far");
    // The first run must stop short of the proof, or the second would have nothing left to do. If
    // the search comes to need fewer positions, the limit of 400000 has to go down with it.
    EXPECT_LT(stopped.lowerBound, 52);
    const ShortestReport resumed = shortestReport(args);
    EXPECT_EQ(resumed.result, "shortest");
    EXPECT_EQ(resumed.moves, 52);
    EXPECT_EQ(resumed.lowerBound, 52);
    EXPECT_TRUE(resumed.line.starts_with(moves + ' ')) << resumed.line;
    EXPECT_TRUE(solves(5, resumed.line));
    const ShortestReport again = shortestReport(args);
    EXPECT_EQ(again.result, "shortest");
    EXPECT_EQ(again.moves, 52);
    // No position is looked at: the answer comes from the finished checkpoint.
    EXPECT_EQ(again.positions, "0");
}

// Runs the tool in the background, its output into `out`; its process id, or -1.
pid_t startTool(const std::vector<std::string>& args, const std::string& out) {
    // Starts the tool with no shell between, so the process id is the tool's own and a signal sent
    // to it reaches the search. The caller has to wait for the process.
    std::vector<char*> argv;
    std::string program = SOLVE_TOOL;
    argv.push_back(program.data());
    // posix_spawn takes pointers to writable text, hence the copies. They are all made before the
    // first pointer is taken and stay unchanged until the call, so the pointers remain good.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: standard output is opened on the file, then
    // standard error is made a copy of it. The other way round, error messages would go to the
    // test's own output.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and pid has no defined value
    // after a failure, so it is set back to -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Stopped by a signal, the tool writes its checkpoint, says where it stopped in one line and
// ends with status 3; the next run goes on from there.
TEST(SolveTool, ShortestStopsOnASignalWithItsCheckpoint) {
    TempDir dir;
    const std::string file = dir.path + "/level6.ckpt";
    const std::string out = dir.path + "/out.txt";
    // The very short checkpoint interval makes the file appear early, so the wait below is brief;
    // that wait gives up after 2000 steps of 10 ms, about 20 seconds.
    const pid_t pid = startTool({"--level", "6", "--shortest", "--threads", "1", "--memory", "64",
                                 "--checkpoint", file, "--checkpoint-every", "0.01"},
                                out);
    ASSERT_GT(pid, 0);
    // The first checkpoint says that the search runs, signals caught.
    for (int i = 0; i < 2000 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // An EXPECT and not an ASSERT: the signal and the wait below must still happen, or the tool
    // would be left running after the test.
    EXPECT_TRUE(std::filesystem::exists(file));
    kill(pid, SIGTERM);
    int status = 0;
    // The output is read only after the process has ended, so the text in the file is complete.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A tool that did not catch SIGTERM would be ended by it and fail here, as that is not an exit
    // with a status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::ifstream in(out);
    const std::string said{std::istreambuf_iterator<char>(in), {}};
    const std::string start = "bricktowers-solve: stopped at lower bound ";
    ASSERT_TRUE(said.starts_with(start)) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.ends_with("--checkpoint " + file + " goes on from there\n")) << said;
    // stoi reads the digits after the fixed start and stops at the first other character, so the
    // rest of the sentence does not matter.
    const int bound = std::stoi(said.substr(start.size()));
    EXPECT_GE(bound, 56);

    // With one position allowed the search stops again almost at once. The bound must still be no
    // lower than the one announced, so the work done before the signal was kept.
    const ShortestReport resumed = shortestReport(
        "--level 6 --shortest --threads 1 --memory 64 --max-positions 1 --checkpoint " + file);
    EXPECT_EQ(resumed.result, "best so far");
    EXPECT_GE(resumed.lowerBound, bound);
}

TEST(SolveTool, ShortestRefusesABadCheckpointWithOneLine) {
    TempDir dir;
    const std::string level1 = dir.path + "/level1.ckpt";
    // A good checkpoint of level 1 with the default limit and memory. The first four cases each
    // change one thing against it: the level, the moves made, the limit (7 where the checkpoint
    // has 8), or the table size.
    ASSERT_EQ(runTool("--level 1 --shortest --checkpoint " + level1).status, 0);
    const std::string game = dir.path + "/game.brtw";
    // A puzzle file is a regular file that can be read, so it is refused for its contents and not
    // for its kind.
    ASSERT_EQ(runTool("--level 1 --save " + game).status, 0);
    const std::string pipe = dir.path + "/pipe.ckpt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct Case {
        std::string args;
        std::string lineEnd;
    } cases[] = {
        {"--level 2 --checkpoint " + level1, level1 + ": a checkpoint of another level"},
        {"--level 1 --moves 1-3-2 --checkpoint " + level1,
         level1 + ": a checkpoint of another position or other moves made"},
        {"--level 1 --limit 7 --checkpoint " + level1,
         level1 + ": a checkpoint for a moves limit of 8, not 7"},
        {"--level 1 --memory 1 --checkpoint " + level1,
         level1 + ": a checkpoint of a table of 1 MiB; this search's table takes 898 KiB (see "
                  "its memory)"},
        {"--level 1 --checkpoint " + game, game + ": not a checkpoint of a shortest-line search"},
        {"--level 1 --checkpoint " + pipe, pipe + ": not a regular file (a named pipe)"},
        {"--level 1 --checkpoint " + dir.path, dir.path + ": not a regular file (a folder)"},
        {"--level 1 --checkpoint " + dir.path + "/none/x.ckpt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        // --shortest is added here for all the cases, since --checkpoint without it is refused
        // with another message.
        const ToolRun r = runTool(c.args + " --shortest");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
        EXPECT_TRUE(r.out.starts_with("bricktowers-solve: ")) << r.out;
        EXPECT_TRUE(r.out.ends_with(c.lineEnd + '\n')) << c.args << ": " << r.out;
    }
}

// Asking for help is a good run with status 0, unlike an empty command line, which is refused with
// status 2. Only a few pieces of the text are fixed, so the rest can be reworded freely.
TEST(SolveTool, Help) {
    const ToolRun r = runTool("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: bricktowers-solve"), std::string::npos);
    EXPECT_NE(r.out.find("bricktowers-solve --file F"), std::string::npos);
    EXPECT_NE(r.out.find("--shortest"), std::string::npos);
}

}  // namespace
