// Answers questions about the position on the board on a worker thread of its own.
#include "ui/search/advisor.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/search_text.h"

namespace bt {

// The job on the worker: one question, answered in one go; the search's own budget and the
// cancel flag keep it short.
class Advisor::Answering final : public SearchWorker::Job {
  public:
    Answering(Advisor& advisor, Question question, std::shared_ptr<std::atomic<bool>> cancel)
        : advisor_(advisor), question_(std::move(question)), cancel_(std::move(cancel)) {}

    bool step() override {
        AdvisorAnswer answer = advisor_.work(question_, *cancel_);
        post([&advisor = advisor_, answer = std::move(answer)] { advisor.deliver(answer); });
        return false;
    }

  private:
    Advisor& advisor_;
    const Question question_;
    const std::shared_ptr<std::atomic<bool>> cancel_;
};

Advisor::Advisor(std::size_t memoryBytes, AdviceBudget budget, int threads, QObject* parent)
    : QObject(parent), memoryBytes_(memoryBytes), budget_(budget), threads_(std::max(1, threads)) {}

// The question being worked on is cut short, so that the worker is joined soon.
Advisor::~Advisor() {
    cancelAnswer();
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

// A new question cuts short the one being worked on: its answer would be dropped anyway.
void Advisor::ask(const Question& q) {
    cancelAnswer();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    worker_.request(std::make_unique<Answering>(*this, q, cancel_));
}

void Advisor::cancelAnswer() {
    if (cancel_) *cancel_ = true;
}

void Advisor::forget() {
    lastHint_.reset();
    cancelAnswer();
    worker_.drop();
}

// Given back on the worker once the question being worked on has stopped: the window never
// waits for it.
void Advisor::releaseMemory() {
    forget();
    worker_.giveBack([this] {
        search_.reset();
        memoryHeld_ = 0;
    });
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
AdvisorAnswer Advisor::work(const Question& q, const std::atomic<bool>& cancel) {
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
    budget.cancel = &cancel;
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
