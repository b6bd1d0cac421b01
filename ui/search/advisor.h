// Answers questions about the position on the board on a worker thread of its own: the next
// move of a shortest line (a hint), and whether the game can still be won (the "stuck" warning).
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/game_state.h"
#include "core/shortest/position_verdict.h"
#include "core/shortest/shortest_search.h"
#include "ui/search/search_worker.h"

namespace bt {

// A hint's budget is counted in the search's own progress: a busy machine gives the answer a
// little later. About 3 seconds of one core of the development machine (helper threads on the
// other cores end a proof sooner); never more than kHintMaxSeconds, however busy the machine. A
// stuck check gets as much, so that it rarely has to say nothing.
inline constexpr int64_t kHintPositions = 6'000'000;
inline constexpr double kHintMaxSeconds = 15.0;
// The advisor's own table of learnt bounds: a few seconds of search fill a small part of it.
inline constexpr std::size_t kAdvisorMemory = std::size_t{128} << 20;

inline constexpr const char* kMsgNoHintInTime = "no hint found in time";

struct AdviceBudget {
    int64_t positions = kHintPositions;
    double maxSeconds = kHintMaxSeconds;
};

struct AdvisorAnswer {
    enum class Question : uint8_t { hint, stuck };
    Question question = Question::hint;
    Game asked;  // the game as it was asked about
    // The fewest moves the game's start is proven to need, as the question gave it.
    std::optional<int> startMinimum;
    PositionVerdict verdict;
    // Only when the position is lost: from which move on.
    LossPoint loss;
    // A hint's words: the next move of a line proven shortest, or of the best line found when
    // the budget was spent, or kMsgNoHintInTime when no line at all was found. Empty for a
    // lost position and for a stuck check.
    std::string text;

    // The answer is about `g`: the same start, limit and moves up to the position shown.
    bool isAbout(const Game& g) const;
};

// A line found from the position after moves 1..moveNr-1 that makes, with those moves,
// `startMinimum` moves in all is a shortest line from there, whatever the search could prove
// in its budget: no line from the start is shorter. `startMinimum` is the proven fewest moves
// of the game's start, when known.
void applyStartMinimum(PositionVerdict& v, std::optional<int> startMinimum);

// The words of a hint with verdict `v` (see AdvisorAnswer::text).
std::string hintAnswerText(const PositionVerdict& v);

// One question at a time; a new one replaces a question not yet answered and cuts short the
// one being worked on. Answers arrive on the thread that owns the advisor, through answered().
class Advisor : public QObject {
    Q_OBJECT

  public:
    // A hint's search runs on `threads` threads (the stuck check on one: helpers share only the
    // search for a shortest line). With one, the answer never depends on how busy the machine is;
    // with more, a proof ends sooner and more of them end within the budget, and which line is
    // found may vary from run to run.
    explicit Advisor(std::size_t memoryBytes = kAdvisorMemory, AdviceBudget budget = {},
                     int threads = machineThreads(), QObject* parent = nullptr);
    ~Advisor() override;
    Advisor(const Advisor&) = delete;
    Advisor& operator=(const Advisor&) = delete;

    // The next move of a shortest line from the position after moves 1..moveNr-1 of g;
    // `startMinimum` is the proven fewest moves of g's start, when known. The same question
    // as the last hint answered, with nothing forgotten since, is answered at once, before
    // askHint returns: a search would only find the same line again.
    void askHint(const Game& g, std::optional<int> startMinimum = {});
    // Whether any line within the moves limit is left, and if not, from which move on.
    void askIfStuck(const Game& g);
    // Drops the question not yet answered and cuts short the one being worked on.
    void forget();
    // Forgets as above and gives the table of learnt bounds back: they belong to the positions
    // of one game. The next question makes a new one.
    void releaseMemory();
    // The memory of the table of learnt bounds now held, in bytes; 0 when none.
    std::size_t memoryHeld() const { return memoryHeld_.load(); }

  signals:
    void answered(const AdvisorAnswer& answer);

  private:
    struct Question {
        AdvisorAnswer::Question kind;
        Game game;
        std::optional<int> startMinimum;
    };
    class Answering;

    void ask(const Question& q);
    void cancelAnswer();
    void deliver(const AdvisorAnswer& answer);
    AdvisorAnswer work(const Question& q, const std::atomic<bool>& cancel);

    const std::size_t memoryBytes_;
    const AdviceBudget budget_;
    const int threads_;
    std::unique_ptr<ShortestSearch> search_;  // the worker's, made when first needed
    std::atomic<std::size_t> memoryHeld_{0};
    std::optional<AdvisorAnswer> lastHint_;  // the owner's thread's; see askHint
    // The question being answered is no longer wanted: the flag of the last one asked.
    std::shared_ptr<std::atomic<bool>> cancel_;
    SearchWorker worker_;  // last: joined before what its jobs use goes
};

}  // namespace bt
