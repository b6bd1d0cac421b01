// The fewest moves of the game's start, proven in the background while the player plays.
#include "ui/search/par_prover.h"

#include <chrono>
#include <memory>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/proven_minimum.h"

namespace bt {

// Up to 7 colours a search fills 32 MiB of its table and at most 32 MiB of beam pages, whatever
// room it is given; at 8 colours a table of 1 GiB is taken at once, at 9 the same.
std::size_t parMemory(int colors) {
    return colors <= 7 ? std::size_t{512} << 20 : std::size_t{1} << 30;
}

double parSeconds(int colors) {
    return colors <= 8 ? 1800.0 : 180.0;
}

// The job on the worker: the search is made at its first slice and goes as soon as the work is
// over, so that a proven deal holds no memory.
class ParProver::Proof final : public SearchWorker::Job {
  public:
    Proof(ParProgress start, int threads, std::atomic<std::size_t>& memoryHeld)
        : known_(start), threads_(threads), memoryHeld_(memoryHeld) {}
    ~Proof() override { release(); }
    Proof(const Proof&) = delete;
    Proof& operator=(const Proof&) = delete;

    // `deliver` runs on the window's thread.
    std::function<void(const ParProgress&)> deliver;

    bool step() override {
        const auto begin = std::chrono::steady_clock::now();
        if (!search_ && !startSearch()) return false;
        const ShortestOutcome outcome = search_->run(kShortestSliceBudget);
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ParProgress now = known_;
        now.lowerBound = search_->lowerBound();
        now.bestLine = search_->line().length;
        now.ended = outcome != ShortestOutcome::searching || seconds_ >= budget_;
        if (now.lowerBound != known_.lowerBound || now.bestLine != known_.bestLine || now.ended) {
            known_ = now;
            post([d = deliver, now] { d(now); });
        }
        if (now.ended) release();
        return !now.ended;
    }

  private:
    bool startSearch() {
        Game g;
        NullView view;
        setUpLevel(g, view, known_.level, known_.deal);
        budget_ = parSeconds(g.colors());
        search_ = makeShortestSearch(parMemory(g.colors()), kLeastShortestMemory, threads_);
        if (!search_) {  // without memory nothing can be proven: the bounds stay unknown
            known_.ended = true;
            post([d = deliver, now = known_] { d(now); });
            return false;
        }
        memoryHeld_ = search_->memoryBytes();
        search_->start(g);
        return true;
    }
    void release() {
        search_.reset();
        memoryHeld_ = 0;
    }

    ParProgress known_;
    const int threads_;
    std::atomic<std::size_t>& memoryHeld_;
    std::unique_ptr<ShortestSearch> search_;
    double seconds_ = 0;
    double budget_ = 0;
};

ParProver::ParProver(int threads, QObject* parent)
    : QObject(parent), threads_(threads < 1 ? 1 : threads) {}

ParProver::~ParProver() = default;

void ParProver::prove(int level, uint32_t deal) {
    if (level == progress_.level && deal == progress_.deal) return;
    ParProgress start;
    start.level = level;
    start.deal = deal;
    if (deal == 0) {
        worker_.drop();
        const LevelMinimum known = levelMinimum(level);
        start.lowerBound = known.lowerBound;
        start.bestLine = known.bestLine;
        start.ended = true;
        take(start);
        return;
    }
    auto proof = std::make_unique<Proof>(start, threads_, memoryHeld_);
    proof->deliver = [this](const ParProgress& p) { take(p); };
    worker_.request(std::move(proof));
    take(start);
}

void ParProver::setPaused(bool paused) {
    worker_.setParked(paused);
}

std::optional<int> ParProver::par() const {
    if (!progress_.proven()) return std::nullopt;
    return progress_.bestLine;
}

void ParProver::take(const ParProgress& progress) {
    progress_ = progress;
    emit progressed();
}

}  // namespace bt
