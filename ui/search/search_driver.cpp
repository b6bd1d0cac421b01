// Runs the solution search on a worker thread and turns its progress into the window's texts.
#include "ui/search/search_driver.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/game_view.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/search_text.h"
#include "core/shortest/position_verdict.h"

namespace bt {

namespace {

// How a search that stopped with `result` stands: a slice that used its budget up was paused,
// or had the start position put back under it.
SearchState stateAfter(SliceResult result) {
    switch (result) {
        case SliceResult::solved:
            return SearchState::solved;
        case SliceResult::noSolution:
            return SearchState::noSolution;
        case SliceResult::budgetUsed:
            break;
    }
    return SearchState::none;
}

}  // namespace

// The job on the worker: the search from a go, or from a hold let go, until it stops.
class SearchDriver::Run final : public SearchWorker::Job {
  public:
    using Clock = std::chrono::steady_clock;

    explicit Run(SearchDriver& driver) : driver_(driver) {}
    bool step() override { return driver_.stepSearch(*this); }

    bool firstSlice = true;      // its snapshot is shown at once
    Clock::time_point lastCopy;  // when the last snapshot was taken

  private:
    SearchDriver& driver_;
};

std::string shortestFoundText(int moves) {
    return "shortest line found: " + std::to_string(moves) + " moves";
}

SearchDriver::SearchDriver(Session& session, int32_t sliceBudget, QObject* parent)
    : QObject(parent), session_(session), sliceBudget_(sliceBudget) {
    qRegisterMetaType<SearchState>();
}

// The worker, joined first, steps the search no further than the slice under way.
SearchDriver::~SearchDriver() = default;

void SearchDriver::setStopAfter(int64_t trials) {
    std::lock_guard lock(mutex_);
    stopAfter_ = trials;
}

void SearchDriver::releaseMemory() {
    {
        std::lock_guard lock(mutex_);
        if (holder_ == Holder::searching) {
            releaseRequested_ = true;  // given back where the search stops
            return;
        }
    }
    worker_.giveBack([this] {
        shortest_.reset();
        memoryHeld_ = 0;
    });
}

void SearchDriver::clearSearchCounters() {
    if (running()) return;
    session_.game.searchCycles = 0;
    session_.game.trialMoves = 0;
}

void SearchDriver::enterSearchMode(SearchKind kind) {
    pauseAndWait();
    state_ = SearchState::none;
    stopSearch_ = true;
    kind_ = kind;
    shortestAfresh_ = true;
    // A shortest line may take blocks out of a home run; the first-line search must not take
    // such a move back.
    Game& g = session_.game;
    if (kind_ == SearchKind::firstLine)
        g.searchStart = std::max<uint8_t>(
            g.searchStart, static_cast<uint8_t>(firstSearchableMove(g, g.moveNr - 1)));
    clearSearchCounters();
    computeThresholds(g);
    emit gameShown(g);
    emit goEnabledChanged(true);
    emit goCaptionChanged("go");
    emit messageChanged(kMsgStartSearch);
}

// A request for the search, when it still runs; false when it has stopped already.
bool SearchDriver::askSearch(Request request) {
    std::lock_guard lock(mutex_);
    if (holder_ != Holder::searching) return false;
    requests_ = requests_ | request;
    return true;
}

void SearchDriver::onGoClicked() {
    if (running()) {
        // A search that ended before the click: its end is what the user gets to see.
        if (!askSearch(Request::pause)) takeNews();
        return;
    }
    startSearch();
}

// The worker is idle, so the session's game can be copied; from here the session holds what
// the screen shows.
void SearchDriver::startSearch() {
    stopSearch_ = false;
    state_ = SearchState::running;
    emit goCaptionChanged("pause");
    {
        std::lock_guard lock(mutex_);
        searched_ = session_.game;
    }
    runOnWorker();
}

// The window thread lets go of searched_: from here the worker holds it.
void SearchDriver::runOnWorker() {
    {
        std::lock_guard lock(mutex_);
        holder_ = Holder::searching;
    }
    worker_.request(std::make_unique<Run>(*this));
}

void SearchDriver::resetSearch() {
    if (running()) {
        if (askSearch(Request::reset)) return;
        takeNews();  // the search had already ended: reset as after any stop
    }
    Game& g = session_.game;
    NullView quiet;
    setStartPosition(g, quiet);
    clearMoveList(g, quiet);
    clearSearchCounters();
    shortestAfresh_ = true;
    state_ = SearchState::none;
    emit gameShown(g);
    emit messageChanged(kMsgStartSearch);
    emit goCaptionChanged("go");
}

void SearchDriver::pauseAndWait() {
    if (!running()) return;
    {
        std::unique_lock lock(mutex_);
        if (holder_ == Holder::searching) requests_ = requests_ | Request::pause;
        idle_.wait(lock, [this] { return holder_ == Holder::idle; });
    }
    takeNews();
}

void SearchDriver::whileHeld(const std::function<void(const Game&)>& use) {
    if (!running()) {
        use(session_.game);
        return;
    }
    bool held = false;
    {
        std::unique_lock lock(mutex_);
        // A pause the user asked for stays the user's: it is reported below as usual.
        const bool ownPause = holder_ == Holder::searching && !has(requests_, Request::pause);
        if (holder_ == Holder::searching) requests_ = requests_ | Request::pause;
        idle_.wait(lock, [this] { return holder_ == Holder::idle; });
        if (ownPause && news_.stopped == SliceResult::budgetUsed) {
            news_.stopped.reset();
            held = true;
        }
    }
    if (!held) {
        takeNews();
        use(session_.game);
        return;
    }
    // The worker waits for the next run: the searched game is the window thread's meanwhile.
    use(searched_);
    runOnWorker();
}

// One slice on the worker and the boundary after it; false once the search stopped. Memory
// asked back meanwhile goes once the window is no longer kept waiting.
bool SearchDriver::stepSearch(Run& run) {
    const SliceResult result =
        kind_ == SearchKind::shortestLine ? shortestSlice() : searchSlice(searched_, sliceBudget_);
    std::unique_ptr<ShortestSearch> released;
    bool more = true;
    {
        std::lock_guard lock(mutex_);
        more = takeBoundary(run, result);
        if (!more && releaseRequested_) {
            releaseRequested_ = false;
            released = std::move(shortest_);
        }
    }
    if (released) {
        released.reset();
        memoryHeld_ = 0;
    }
    return more;
}

// A slice boundary, with mutex_ held: the game is consistent, and requests are taken here only.
// False once the search stops.
bool SearchDriver::takeBoundary(Run& run, SliceResult result) {
    const bool reset = has(requests_, Request::reset);
    if (reset) {
        // Whatever the slice found is gone with the position; the search goes on. The line
        // shown ends at the position, also when the search stops right here, and the player's
        // moves are gone with it: none stays fixed, or the search would hold its own first
        // moves as the player's and never back up past them.
        NullView quiet;
        startOver(searched_, quiet);
        shortestAfresh_ = true;
        result = SliceResult::budgetUsed;
    }
    if (result == SliceResult::budgetUsed && stopAfter_ != 0 && searched_.trialMoves >= stopAfter_)
        requests_ = requests_ | Request::pause;
    const bool stop = result != SliceResult::budgetUsed || has(requests_, Request::pause);
    requests_ = Request::none;
    if (stop) {
        holder_ = Holder::idle;
        news_.stopped = result;
        postNews();
        idle_.notify_all();
        return false;
    }
    const Run::Clock::time_point now = Run::Clock::now();
    if (run.firstSlice || reset ||
        now - run.lastCopy >= std::chrono::milliseconds(kCopyIntervalMs)) {
        news_.snapshot = searched_;
        news_.lowerBound = shortest_ ? shortest_->lowerBound() : 0;
        news_.bestSoFar = shortest_ ? shortest_->line().length : 0;
        news_.haveSnapshot = true;
        news_.snapshotAfterReset = news_.snapshotAfterReset || reset;
        run.lastCopy = now;
        run.firstSlice = false;
        postNews();
    }
    return true;
}

// One slice of the shortest-line search, on the worker. The searched game shows the position
// after the fixed moves with the best line so far, and counts the search's positions and time.
SliceResult SearchDriver::shortestSlice() {
    // Helper threads on every core the machine has; the driver's slices stay as they were.
    bool made = false;
    if (!shortest_) {
        shortest_ = makeShortestSearch(shortestMemory_, kLeastShortestMemory, machineThreads());
        memoryHeld_ = shortest_ ? shortest_->memoryBytes() : 0;
        made = true;  // a new search has no line started yet
    }
    lackedMemory_ = !shortest_;
    if (!shortest_) return SliceResult::noSolution;  // reported as the memory it lacks
    if (shortestAfresh_ || made) {
        shortestFrom_ = gameAfter(searched_, searched_.searchStart - 1);
        shortest_->start(shortestFrom_);
        shortestAfresh_ = false;
    }
    const int64_t positions = shortest_->positions();
    const int64_t cycles = shortest_->cycles();
    const ShortestOutcome outcome =
        shortest_->run(std::min<int64_t>(sliceBudget_, kShortestSliceBudget));
    const int64_t trials = searched_.trialMoves + shortest_->positions() - positions;
    const int64_t spent = searched_.searchCycles + shortest_->cycles() - cycles;
    searched_ = shortestFrom_;
    shortest_->writeLine(searched_);
    searched_.trialMoves = trials;
    searched_.searchCycles = spent;
    switch (outcome) {
        case ShortestOutcome::shortest:
        case ShortestOutcome::lineFound:
            shortestAfresh_ = true;  // a new run finds it again, from what it has learnt
            return SliceResult::solved;
        case ShortestOutcome::noSolution:
            shortestAfresh_ = true;
            return SliceResult::noSolution;
        default:
            return SliceResult::budgetUsed;
    }
}

// Called with mutex_ held. One queued call at a time: it takes whatever is newest. It goes to the
// driver, not through the job: a hold hands the search to a new job, and news queued before it
// must still arrive.
void SearchDriver::postNews() {
    if (news_.posted) return;
    news_.posted = true;
    QMetaObject::invokeMethod(
        this, [this] { takeNews(); }, Qt::QueuedConnection);
}

void SearchDriver::takeNews() {
    const bool draw = showMoves_;
    std::optional<SliceResult> stopped;
    bool showSnapshot = false;
    int lowerBound = 0;
    int bestSoFar = 0;
    {
        std::lock_guard lock(mutex_);
        news_.posted = false;
        stopped = std::exchange(news_.stopped, std::nullopt);
        if (stopped) {
            session_.game = searched_;  // the worker is idle: the game comes back, once
        } else if (running() && news_.haveSnapshot && (draw || news_.snapshotAfterReset)) {
            // A call queued before a stop that pauseAndWait has already reported finds nothing.
            shown_ = news_.snapshot;
            showSnapshot = true;
        }
        news_.haveSnapshot = false;
        news_.snapshotAfterReset = false;
        lowerBound = news_.lowerBound;
        bestSoFar = news_.bestSoFar;
    }
    if (stopped) {
        reportStop(*stopped);
    } else if (running()) {
        if (showSnapshot) emit gameShown(shown_);
        emit progressChanged(kind_ == SearchKind::shortestLine
                                 ? shortestProgressText(lowerBound, bestSoFar)
                                 : kMsgSearching);
    }
}

void SearchDriver::reportStop(SliceResult result) {
    state_ = stateAfter(result);
    stopSearch_ = true;
    switch (state_) {
        case SearchState::solved:
            emit messageChanged(kind_ == SearchKind::shortestLine
                                    ? shortestFoundText(session_.game.lastMove)
                                    : kMsgSolved);
            break;
        case SearchState::noSolution:
            emit messageChanged(
                kind_ == SearchKind::shortestLine && lackedMemory_ ? kMsgNoMemory : kMsgNoSolution);
            break;
        default:
            emit messageChanged(kMsgPaused);
            break;
    }
    emit goCaptionChanged("go");
    emit gameShown(session_.game);
    emit searchStopped(state_);
}

}  // namespace bt
