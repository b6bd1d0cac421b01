// bricktowers-solve: sets up a level as the game does, makes the player's moves and searches.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/deal.h"
#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/shortest/shortest_search.h"
#include "core/solver.h"
#include "io/puzzle_file_io.h"
#include "tools/checkpoint_file.h"

namespace {

constexpr const char* kUsage =
    "usage: bricktowers-solve --level L [--deal N | --day YYYY-MM-DD] [--limit M]\n"
    "                         [--rating off|low|medium|high]\n"
    "                         [--moves \"S-D-C S-D-C ...\"] [--max-positions N] [--save F]\n"
    "                         [--shortest [--max-seconds S] [--memory MB] [--threads N]\n"
    "                                     [--checkpoint F [--checkpoint-every S]]]\n"
    "       bricktowers-solve --file F [--max-positions N] [--save F]\n"
    "                         [--shortest [--max-seconds S] [--memory MB] [--threads N]\n"
    "                                     [--checkpoint F [--checkpoint-every S]]]\n"
    "\n"
    "Sets up level L (1..7) as the game does, makes the given player's moves (source stack,\n"
    "destination stack, number of blocks), then searches for a solution within the moves limit\n"
    "(default: the level's upper end) and prints the result. --max-positions stops the search\n"
    "at the first slice boundary where N positions have been tried. When the moves solve the\n"
    "game already, the result is \"solved\" and nothing is searched (with --shortest too).\n"
    "--deal starts from deal N (1..16777215) of level L's size instead of the level's own\n"
    "start, --day from the deal of that date (UTC); the output then begins with the lines\n"
    "\"deal: L-N\" and \"start: \" with the stacks, each stack's colours bottom first.\n"
    "--file starts instead from the game in puzzle file F: its level, moves limit and rating,\n"
    "with its moves made as the player's (a saved list may be longer than the limit; the limit\n"
    "holds for the search's moves). --save writes the game after the search to puzzle file F,\n"
    "as the game saves it: its moves are the line printed. A move's \"L\" mark, as printed,\n"
    "may stand in --moves and is ignored.\n"
    "--shortest searches instead for a shortest line under the player's rules and proves it:\n"
    "result \"shortest\" when no line within the limit is shorter, \"best so far\" when stopped\n"
    "earlier by --max-seconds or --max-positions (the line is the best found, and no line has\n"
    "fewer moves than the lower bound), \"no solution\" when no line within the limit exists.\n"
    "--memory caps the memory it takes in MiB (default: half the machine's memory; a search\n"
    "takes only the part its level needs: 1 MiB on level 1, 32 on level 4, 4096 on level 7).\n"
    "--threads sets the threads it runs on (default: all the machine has); with 1 the search\n"
    "looks at the same positions on every run.\n"
    "--checkpoint keeps the shortest search in file F, so that a stopped proof goes on where it\n"
    "stood: where F exists the search resumes from it (a checkpoint of another position, moves,\n"
    "limit or --memory is refused), else it starts afresh. F is written every S seconds (default\n"
    "60; --checkpoint-every), when the search ends or is stopped by a limit, and on an interrupt\n"
    "or termination signal, after which the tool says in one line where it stopped and exits\n"
    "with status 3. F is replaced only once written in full, and kept at the end: run again, the\n"
    "tool answers from it at once. Positions and time are those of the run itself.\n";

struct Options {
    int level = 0;
    uint32_t deal = 0;  // 0: the level's own start
    int limit = 0;
    int rating = 0;
    std::vector<bt::Move> moves;
    bool movesFromFile = false;   // recorded moves: the moves limit is not asked of them
    int64_t maxPositions = 0;     // 0: search to the end
    std::string file;             // start from this puzzle file instead of level, limit, moves
    std::string save;             // write the game here after the search
    bool shortest = false;        // the shortest-line search instead of the game's own search
    double maxSeconds = 0;        // 0: no time limit
    int64_t memoryMiB = 0;        // 0: half the machine's memory
    int threads = 0;              // 0: all the machine has
    std::string checkpoint;       // keep the shortest search in this file
    double checkpointEvery = 60;  // seconds
    bool help = false;
};

// Thrown for bad input; its text names the problem in one line.
struct BadInput {
    std::string what;
};

template <typename Int>
Int parseNumber(std::string_view text, std::string_view option) {
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
        throw BadInput{std::string(option) + ": not a number: \"" + std::string(text) + "\""};
    return value;
}

// What the options that take a value have given so far, for the checks across options.
struct OptionsSeen {
    bool limit = false;
    bool setUp = false;  // any of --level, --deal, --day, --limit, --rating, --moves
    bool deal = false;   // --deal or --day
    std::optional<bt::DealDate> day;
    bool shortestOption = false;  // --max-seconds, --memory or --threads
    bool checkpointEvery = false;
};

bool takesValue(std::string_view arg) {
    return arg == "--level" || arg == "--deal" || arg == "--day" || arg == "--limit" ||
           arg == "--rating" || arg == "--moves" || arg == "--max-positions" || arg == "--file" ||
           arg == "--save" || arg == "--max-seconds" || arg == "--memory" || arg == "--threads" ||
           arg == "--checkpoint" || arg == "--checkpoint-every";
}

void takeValue(std::string_view arg, std::string_view value, Options& o, OptionsSeen& seen) {
    if (arg == "--file" || arg == "--save") {
        if (value.empty()) throw BadInput{std::string(arg) + ": file name missing"};
        (arg == "--file" ? o.file : o.save) = value;
    } else if (arg == "--checkpoint") {
        if (value.empty()) throw BadInput{"--checkpoint: file name missing"};
        o.checkpoint = value;
    } else if (arg == "--checkpoint-every") {
        seen.checkpointEvery = true;
        o.checkpointEvery = parseNumber<double>(value, arg);
        if (!(o.checkpointEvery > 0)) throw BadInput{"--checkpoint-every: must be above 0"};
    } else if (arg == "--max-seconds") {
        seen.shortestOption = true;
        o.maxSeconds = parseNumber<double>(value, arg);
        if (!(o.maxSeconds > 0)) throw BadInput{"--max-seconds: must be above 0"};
    } else if (arg == "--memory") {
        seen.shortestOption = true;
        o.memoryMiB = parseNumber<int64_t>(value, arg);
        if (o.memoryMiB < 1 || o.memoryMiB > 1 << 20)
            throw BadInput{"--memory: " + std::string(value) +
                           " is not a size in MiB (1..1048576)"};
    } else if (arg == "--threads") {
        seen.shortestOption = true;
        o.threads = parseNumber<int>(value, arg);
        if (o.threads < 1 || o.threads > 256)
            throw BadInput{"--threads: " + std::string(value) +
                           " is not a number of threads (1..256)"};
    } else if (arg == "--max-positions") {
        o.maxPositions = parseNumber<int64_t>(value, arg);
        if (o.maxPositions < 1) throw BadInput{"--max-positions: must be at least 1"};
    } else if (arg == "--level") {
        seen.setUp = true;
        o.level = parseNumber<int>(value, arg);
        if (o.level < 1 || o.level > bt::kLevelCount)
            throw BadInput{"--level: " + std::string(value) + " is not a level (1..7)"};
    } else if (arg == "--deal" || arg == "--day") {
        if (seen.deal) throw BadInput{"--deal and --day: give one of them, once"};
        seen.setUp = seen.deal = true;
        if (arg == "--day") {
            seen.day = bt::parseDealDate(value);
            if (!seen.day)
                throw BadInput{"--day: \"" + std::string(value) +
                               "\" is not a date of the form YYYY-MM-DD"};
            return;
        }
        const auto deal = parseNumber<int64_t>(value, arg);
        if (deal < 1 || deal > bt::kMaxDeal)
            throw BadInput{"--deal: " + std::string(value) + " is not a deal number (1..16777215)"};
        o.deal = static_cast<uint32_t>(deal);
    } else if (arg == "--limit") {
        seen.setUp = seen.limit = true;
        o.limit = parseNumber<int>(value, arg);
    } else if (arg == "--rating") {
        seen.setUp = true;
        const auto* name = std::find(std::begin(bt::ratingNames), std::end(bt::ratingNames), value);
        if (name == std::end(bt::ratingNames))
            throw BadInput{"--rating: \"" + std::string(value) +
                           "\" is not one of off, low, medium, high"};
        o.rating = static_cast<int>(name - std::begin(bt::ratingNames));
    } else {  // --moves
        seen.setUp = true;
        bt::ParsedMoves parsed = bt::parseMoves(value);
        if (!parsed.error.empty()) throw BadInput{"--moves: " + parsed.error};
        o.moves = std::move(parsed.moves);
    }
}

Options parseOptions(int argc, char** argv) {
    Options o;
    OptionsSeen seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
        if (arg == "--shortest") {
            o.shortest = true;
            continue;
        }
        if (!takesValue(arg))
            throw BadInput{"unknown option \"" + std::string(arg) + "\" (see --help)"};
        if (i + 1 >= argc) throw BadInput{std::string(arg) + ": value missing"};
        takeValue(arg, argv[++i], o, seen);
    }
    if (seen.shortestOption && !o.shortest)
        throw BadInput{"--max-seconds, --memory and --threads belong to --shortest"};
    if (!o.checkpoint.empty() && !o.shortest) throw BadInput{"--checkpoint belongs to --shortest"};
    if (seen.checkpointEvery && o.checkpoint.empty())
        throw BadInput{"--checkpoint-every belongs to --checkpoint"};
    if (!o.file.empty()) {
        if (seen.setUp)
            throw BadInput{
                "--file cannot be combined with --level, --deal, --day, --limit, --rating or "
                "--moves"};
        return o;
    }
    if (o.level == 0) throw BadInput{"--level is required (see --help)"};
    if (seen.day) o.deal = bt::dayDeal(o.level, *seen.day);
    const auto range = bt::movesLimitRange(o.level);
    if (!seen.limit) o.limit = range.max;
    if (o.limit < range.min || o.limit > range.max)
        throw BadInput{"--limit: " + std::to_string(o.limit) + " is outside level " +
                       std::to_string(o.level) + "'s range " + std::to_string(range.min) + ".." +
                       std::to_string(range.max)};
    return o;
}

// The level, limit, rating and moves of the game in o.file, as if given as options.
void takeGameFromFile(Options& o) {
    const bt::LoadOutcome loaded =
        bt::loadPuzzleFile(QString::fromLocal8Bit(o.file.c_str()), bt::Game{});
    if (loaded.status != bt::LoadStatus::loaded) throw BadInput{loaded.message};
    const bt::Game& g = *loaded.game;
    o.level = g.level;
    o.deal = g.deal;
    o.limit = g.maxMoves;
    o.rating = g.ratingItem;
    for (int i = 1; i <= g.lastMove; ++i) o.moves.push_back(g.moveOf(i));
    o.movesFromFile = true;
}

// The game as the window sets it up, with the player's moves made and fixed.
bt::Game setUp(const Options& o) {
    bt::Game g;
    bt::NullView view;
    bt::setUpLevel(g, view, o.level, o.deal);
    g.maxMoves = static_cast<uint8_t>(o.limit);
    g.ratingItem = static_cast<uint8_t>(o.rating);
    bt::setRatingExponent(g);
    int nr = 0;
    for (const bt::Move& m : o.moves) {
        ++nr;
        const bt::MoveRule rule = o.movesFromFile ? bt::checkMoveRules(g, m.src, m.dst, m.count)
                                                  : bt::checkPlayerMove(g, m.src, m.dst, m.count);
        if (rule != bt::MoveRule::ok)
            throw BadInput{"--moves: move " + std::to_string(nr) + " (" + bt::formatMove(m) +
                           ") is not allowed: " + bt::moveRuleText(rule)};
        bt::commitPlayerMove(g, m.src, m.dst, m.count);
    }
    bt::computeThresholds(g);
    return g;
}

// A deal's name and its start, for the output's first lines.
std::string startLines(const bt::Game& g) {
    bt::Game start = g;
    bt::NullView view;
    bt::setStartPosition(start, view);
    return "deal: " + bt::dealName(g.level, g.deal) + "\nstart: " + bt::formatStacks(start) + '\n';
}

// A game solved by the given moves has no search to run: the game's own search would find
// nothing more, by its rules, and report "no solution".
constexpr const char* kAlreadySolved = "solved";

const char* resultText(bt::SliceResult r) {
    switch (r) {
        case bt::SliceResult::solved:
            return "solved";
        case bt::SliceResult::noSolution:
            return "no solution";
        default:
            return "stopped";
    }
}

// The search's own time comes from the monotonic clock: the cycle counter's calibration would
// cost half a second of waiting for every run of the tool.
void printReport(const bt::Game& g, const char* result, std::chrono::nanoseconds searchTime) {
    const double seconds = std::chrono::duration<double>(searchTime).count();
    const long long perSecond =
        seconds > 0 ? static_cast<long long>(static_cast<double>(g.trialMoves) / seconds) : 0;
    std::printf("result: %s\n", result);
    std::printf("moves: %d\n", g.lastMove);
    std::printf("trial moves: %lld\n", static_cast<long long>(g.trialMoves));
    std::printf("line: %s\n", bt::formatLine(g).c_str());
    std::printf("search time: %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(searchTime).count()));
    std::printf("positions per second: %lld\n", perSecond);
}

const char* resultText(bt::ShortestOutcome o) {
    switch (o) {
        case bt::ShortestOutcome::shortest:
            return "shortest";
        case bt::ShortestOutcome::noSolution:
            return "no solution";
        default:
            return "best so far";
    }
}

// --save: false, with the reason on the error stream, when the file cannot be written.
bool saveGame(const Options& options, const bt::Game& game) {
    if (options.save.empty()) return true;
    const bt::FileResult saved =
        bt::savePuzzleFile(QString::fromLocal8Bit(options.save.c_str()), game);
    if (!saved.ok) std::fprintf(stderr, "bricktowers-solve: %s\n", saved.error.c_str());
    return saved.ok;
}

// Set by an interrupt or termination signal while the search keeps a checkpoint: the search
// stops at the next slice boundary and writes its checkpoint.
volatile std::sig_atomic_t stopSignal = 0;
// The status of a search stopped by a signal.
constexpr int kStoppedStatus = 3;

extern "C" void onStopSignal(int) {
    stopSignal = 1;
}

// The first signal asks for a stop; a second one ends the tool at once, as without a checkpoint
// (the file written last stays whole).
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// --checkpoint: false, with the reason on the error stream, when the file cannot be written.
bool writeCheckpoint(const Options& options, const bt::ShortestSearch& search) {
    const std::string why = bt::writeCheckpointFile(options.checkpoint, search);
    if (!why.empty()) std::fprintf(stderr, "bricktowers-solve: %s\n", why.c_str());
    return why.empty();
}

// Searches for a shortest line until it is proven or a limit stops it; the game then holds the
// line found, as after the game's own search. Returns the exit status.
int searchShortest(const Options& options, bt::Game& game) {
    const bool solvedAlready = bt::isSolved(game);
    std::unique_ptr<bt::ShortestSearch> search;
    std::size_t memoryBytes = static_cast<std::size_t>(options.memoryMiB) << 20;
    if (memoryBytes == 0) {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageBytes = sysconf(_SC_PAGESIZE);
        memoryBytes = pages > 0 && pageBytes > 0 ? static_cast<std::size_t>(pages) *
                                                       static_cast<std::size_t>(pageBytes) / 2
                                                 : bt::kDefaultShortestMemory;
    }
    try {
        search = std::make_unique<bt::ShortestSearch>(
            memoryBytes, options.threads > 0 ? options.threads : bt::machineThreads());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "bricktowers-solve: --memory: cannot take %lld MiB\n",
                     static_cast<long long>(memoryBytes >> 20));
        return 2;
    }
    const bool keep = !options.checkpoint.empty();
    if (keep) catchStopSignals();
    const auto started = std::chrono::steady_clock::now();
    if (keep) {
        if (const std::string why = bt::startFromCheckpoint(options.checkpoint, *search, game);
            !why.empty()) {
            std::fprintf(stderr, "bricktowers-solve: %s\n", why.c_str());
            return 2;
        }
    } else {
        search->start(game);
    }
    // The tool has no screen to keep answering, so its slices are eight times the game's: the
    // helper threads work only within a slice and are stopped and woken an eighth as often
    // (level 5 ends 2 % sooner).
    constexpr int64_t kSlice = 8 * bt::kShortestSliceBudget;
    auto written = started;
    while (search->run(kSlice) == bt::ShortestOutcome::searching) {
        if (stopSignal != 0) break;
        const auto now = std::chrono::steady_clock::now();
        if (options.maxPositions != 0 && search->positions() >= options.maxPositions) break;
        if (options.maxSeconds > 0 &&
            std::chrono::duration<double>(now - started).count() >= options.maxSeconds)
            break;
        if (keep &&
            std::chrono::duration<double>(now - written).count() >= options.checkpointEvery) {
            if (!writeCheckpoint(options, *search)) return 2;
            written = std::chrono::steady_clock::now();
        }
    }
    const auto searchTime = std::chrono::steady_clock::now() - started;
    if (keep && !writeCheckpoint(options, *search)) return 2;
    if (stopSignal != 0 && !search->finished()) {
        std::fprintf(stderr,
                     "bricktowers-solve: stopped at lower bound %d, best line %d moves; "
                     "--checkpoint %s goes on from there\n",
                     search->lowerBound(), search->line().length, options.checkpoint.c_str());
        return kStoppedStatus;
    }
    const bt::ShortestOutcome outcome = search->outcome();
    search->writeLine(game);
    game.trialMoves += search->positions();
    game.searchCycles += search->cycles();
    if (!saveGame(options, game)) return 2;
    // A position that cannot be solved at all has no finite bound: the limit plus one holds.
    int bound = search->lowerBound();
    if (outcome == bt::ShortestOutcome::noSolution) bound = std::min(bound, game.maxMoves + 1);
    std::printf("result: %s\n", solvedAlready ? kAlreadySolved : resultText(outcome));
    std::printf("moves: %d\n", search->line().length);
    std::printf("lower bound: %d\n", bound);
    std::printf("line: %s\n", search->line().length > 0 ? bt::formatLine(game).c_str() : "");
    std::printf("positions: %lld\n", static_cast<long long>(search->positions()));
    std::printf("search time: %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(searchTime).count()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bt::Game game;
    std::string dealLines;
    try {
        options = parseOptions(argc, argv);
        if (options.help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!options.file.empty()) takeGameFromFile(options);
        game = setUp(options);
        if (game.deal != 0) dealLines = startLines(game);
    } catch (const BadInput& e) {
        std::fprintf(stderr, "bricktowers-solve: %s\n", e.what.c_str());
        return 2;
    }
    std::fputs(dealLines.c_str(), stdout);
    if (options.shortest) return searchShortest(options, game);
    const auto started = std::chrono::steady_clock::now();
    const char* result = kAlreadySolved;
    if (!bt::isSolved(game)) {
        bt::SliceResult r;
        while ((r = bt::searchSlice(game)) == bt::SliceResult::budgetUsed) {
            if (options.maxPositions != 0 && game.trialMoves >= options.maxPositions) break;
        }
        result = resultText(r);
    }
    const auto searchTime = std::chrono::steady_clock::now() - started;
    if (!saveGame(options, game)) return 2;
    printReport(game, result, searchTime);
    return 0;
}
