// Answers questions about the position on the board on a thread of its own: the next move of a
// shortest line (a hint), and whether the game can still be won (the "stuck" warning).
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/game_state.h"
#include "core/shortest/position_verdict.h"
#include "core/shortest/shortest_search.h"

namespace bt {

// How long a hint may take; a stuck check gets as long, so that it rarely has to say nothing.
inline constexpr double kHintSeconds = 3.0;
// The advisor's own table of learnt bounds: a few seconds of search fill a small part of it.
inline constexpr std::size_t kAdvisorMemory = std::size_t{128} << 20;

struct AdvisorAnswer {
    enum class Question : uint8_t { hint, stuck };
    Question question = Question::hint;
    Game asked;  // the game as it was asked about
    PositionVerdict verdict;
    // Only when the position is lost: from which move on.
    LossPoint loss;
};

// One question at a time; a new one replaces a question not yet answered and cuts short the
// one being worked on. Answers arrive on the thread that owns the advisor, through answered().
class Advisor : public QObject {
    Q_OBJECT

  public:
    explicit Advisor(std::size_t memoryBytes = kAdvisorMemory, QObject* parent = nullptr);
    ~Advisor() override;
    Advisor(const Advisor&) = delete;
    Advisor& operator=(const Advisor&) = delete;

    // The next move of a shortest line from the position after moves 1..moveNr-1 of g.
    void askHint(const Game& g);
    // Whether any line within the moves limit is left, and if not, from which move on.
    void askIfStuck(const Game& g);
    // Drops the question not yet answered and cuts short the one being worked on.
    void forget();

  signals:
    void answered(const AdvisorAnswer& answer);

  private:
    struct Question {
        AdvisorAnswer::Question kind;
        Game game;
    };

    void ask(AdvisorAnswer::Question kind, const Game& g);
    void workerLoop();
    AdvisorAnswer work(const Question& q);

    const std::size_t memoryBytes_;
    std::unique_ptr<ShortestSearch> search_;  // the worker's, made when first needed

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Question> pending_;
    bool quit_ = false;
    std::atomic<bool> cancel_{false};  // the question being worked on is no longer wanted
    uint64_t asked_ = 0;               // questions asked so far; an answer to an older is dropped

    std::thread thread_;
};

}  // namespace bt
