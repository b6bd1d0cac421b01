// Answers questions about the position on the board on a thread of its own.
#include "ui/search/advisor.h"

#include <algorithm>
#include <chrono>

#include "core/search_text.h"

namespace bt {

Advisor::Advisor(std::size_t memoryBytes, AdviceBudget budget, int threads, QObject* parent)
    : QObject(parent), memoryBytes_(memoryBytes), budget_(budget), threads_(std::max(1, threads)) {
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

namespace {

// The same position reached by the same moves: the stacks shown and the moves to them.
bool samePosition(const AdvisorAnswer& a, const Game& g) {
    if (!a.isAbout(g)) return false;
    for (int s = 1; s <= g.colors(); ++s) {
        const Stack& x = a.asked.stacks[s];
        const Stack& y = g.stacks[s];
        if (x.height != y.height ||
            !std::equal(x.blocks + 1, x.blocks + x.height + 1, y.blocks + 1))
            return false;
    }
    return true;
}

}  // namespace

void Advisor::askHint(const Game& g, std::optional<int> startMinimum) {
    if (lastHint_ && lastHint_->startMinimum == startMinimum && samePosition(*lastHint_, g)) {
        const AdvisorAnswer answer = *lastHint_;
        emit answered(answer);
        return;
    }
    ask({AdvisorAnswer::Question::hint, g, startMinimum});
}

void Advisor::askIfStuck(const Game& g) {
    ask({AdvisorAnswer::Question::stuck, g, {}});
}

// The cancel flag is set under the lock that the worker takes a question under: it cuts short
// only a question older than the one now pending.
void Advisor::ask(const Question& q) {
    {
        std::lock_guard lock(mutex_);
        pending_ = q;
        ++asked_;
        cancel_ = true;
    }
    wake_.notify_one();
}

void Advisor::forget() {
    lastHint_.reset();
    std::lock_guard lock(mutex_);
    pending_.reset();
    ++asked_;
    cancel_ = true;
}

void Advisor::releaseMemory() {
    lastHint_.reset();
    {
        std::lock_guard lock(mutex_);
        pending_.reset();
        ++asked_;
        cancel_ = true;
        release_ = true;
    }
    wake_.notify_one();
}

void Advisor::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || release_ || pending_.has_value(); });
        if (quit_) return;
        if (release_) {
            // Given back on the worker, not under the lock: the window never waits for it.
            release_ = false;
            std::unique_ptr<ShortestSearch> old = std::move(search_);
            lock.unlock();
            old.reset();
            memoryHeld_ = 0;
            lock.lock();
            continue;
        }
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
            this, [this, answer] { deliver(answer); }, Qt::QueuedConnection);
    }
}

// A hint is kept to be given again, unless it found nothing: asked again, the search goes on
// from the bounds its table has learnt and may find a line.
void Advisor::deliver(const AdvisorAnswer& answer) {
    if (answer.question == AdvisorAnswer::Question::hint &&
        answer.verdict.verdict != Verdict::unknown)
        lastHint_ = answer;
    emit answered(answer);
}

void applyStartMinimum(PositionVerdict& v, std::optional<int> startMinimum) {
    if (v.verdict == Verdict::solvable && startMinimum && v.lineLength == *startMinimum) {
        v.shortest = true;
        v.lowerBound = v.lineLength;
    }
}

std::string hintAnswerText(const PositionVerdict& v) {
    switch (v.verdict) {
        case Verdict::solvable:
            if (v.firstMove.count == 0) return {};  // solved already: no next move
            return hintText(v.firstMove, v.shortest, v.lineLength);
        case Verdict::unknown:
            return kMsgNoHintInTime;
        default:
            return {};
    }
}

// The search's table is made on the worker, at the first question: the window never waits for
// it. Both parts of an answer share one budget.
AdvisorAnswer Advisor::work(const Question& q) {
    if (!search_) {
        search_ = makeShortestSearch(memoryBytes_, kLeastShortestMemory, threads_);
        memoryHeld_ = search_ ? search_->memoryBytes() : 0;
    }
    AdvisorAnswer answer;
    answer.question = q.kind;
    answer.asked = q.game;
    answer.startMinimum = q.startMinimum;
    const bool hint = q.kind == AdvisorAnswer::Question::hint;
    if (!search_) {  // without memory for a search nothing is known
        if (hint) answer.text = kMsgNoHintInTime;
        return answer;
    }
    const auto start = std::chrono::steady_clock::now();
    SearchBudget budget;
    budget.positions = budget_.positions;
    budget.seconds = budget_.maxSeconds;
    budget.cancel = &cancel_;
    answer.verdict =
        hint ? findHint(*search_, q.game, budget) : judgePosition(*search_, q.game, budget);
    if (hint) {
        applyStartMinimum(answer.verdict, q.startMinimum);
        answer.text = hintAnswerText(answer.verdict);
    }
    if (answer.verdict.verdict == Verdict::lost) {
        const std::chrono::duration<double> used = std::chrono::steady_clock::now() - start;
        budget.positions = std::max<int64_t>(budget_.positions - answer.verdict.positions, 1);
        budget.seconds = std::max(budget_.maxSeconds - used.count(), 0.001);
        answer.loss = findLosingMove(*search_, q.game, budget);
    }
    return answer;
}

bool AdvisorAnswer::isAbout(const Game& g) const {
    if (asked.level != g.level || asked.deal != g.deal || asked.maxMoves != g.maxMoves ||
        asked.moveNr != g.moveNr)
        return false;
    for (int i = 1; i < g.moveNr; ++i)
        if (asked.moveList[i].moveIndex != g.moveList[i].moveIndex) return false;
    return true;
}

}  // namespace bt
