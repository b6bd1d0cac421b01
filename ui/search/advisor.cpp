// Answers questions about the position on the board on a thread of its own.
#include "ui/search/advisor.h"

#include <chrono>

namespace bt {

Advisor::Advisor(std::size_t memoryBytes, QObject* parent)
    : QObject(parent), memoryBytes_(memoryBytes) {
    thread_ = std::thread([this] { workerLoop(); });
}

Advisor::~Advisor() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        pending_.reset();
        cancel_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Advisor::askHint(const Game& g) {
    ask(AdvisorAnswer::Question::hint, g);
}

void Advisor::askIfStuck(const Game& g) {
    ask(AdvisorAnswer::Question::stuck, g);
}

// The cancel flag is set under the lock that the worker takes a question under: it cuts short
// only a question older than the one now pending.
void Advisor::ask(AdvisorAnswer::Question kind, const Game& g) {
    {
        std::lock_guard lock(mutex_);
        pending_ = Question{kind, g};
        ++asked_;
        cancel_ = true;
    }
    wake_.notify_one();
}

void Advisor::forget() {
    std::lock_guard lock(mutex_);
    pending_.reset();
    ++asked_;
    cancel_ = true;
}

void Advisor::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
        if (quit_) return;
        const Question question = *pending_;
        pending_.reset();
        cancel_ = false;
        const uint64_t serial = asked_;
        lock.unlock();
        AdvisorAnswer answer = work(question);
        lock.lock();
        if (quit_) return;
        if (serial != asked_) continue;  // forgotten, or a newer question waits
        QMetaObject::invokeMethod(
            this, [this, answer] { emit answered(answer); }, Qt::QueuedConnection);
    }
}

// The search's table is made on the worker, at the first question: the window never waits for
// it. Both parts of an answer share one budget of time.
AdvisorAnswer Advisor::work(const Question& q) {
    // Helper threads on every core the machine has.
    if (!search_)
        search_ = makeShortestSearch(memoryBytes_, std::size_t{16} << 20, machineThreads());
    AdvisorAnswer answer;
    answer.question = q.kind;
    answer.asked = q.game;
    if (!search_) return answer;  // without memory for a search nothing is known
    const auto start = std::chrono::steady_clock::now();
    SearchBudget budget;
    budget.seconds = kHintSeconds;
    budget.cancel = &cancel_;
    answer.verdict = q.kind == AdvisorAnswer::Question::hint
                         ? findHint(*search_, q.game, budget)
                         : judgePosition(*search_, q.game, budget);
    if (answer.verdict.verdict == Verdict::lost) {
        const std::chrono::duration<double> used = std::chrono::steady_clock::now() - start;
        budget.seconds = std::max(kHintSeconds - used.count(), 0.001);
        answer.loss = findLosingMove(*search_, q.game, budget);
    }
    return answer;
}

}  // namespace bt
