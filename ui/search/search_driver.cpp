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

SearchState stateAfter(SliceResult result) {
    switch (result) {
        case SliceResult::solved:
            return SearchState::solved;
        case SliceResult::noSolution:
            return SearchState::noSolution;
        default:
            return SearchState::none;  // paused, or reset under the search
    }
}

}  // namespace

std::string shortestFoundText(int moves) {
    return "shortest line found: " + std::to_string(moves) + " moves";
}

SearchDriver::SearchDriver(Session& session, int32_t sliceBudget, QObject* parent)
    : QObject(parent), session_(session), sliceBudget_(sliceBudget) {
    thread_ = std::thread([this] { workerLoop(); });
}

SearchDriver::~SearchDriver() {
    {
        std::lock_guard lock(mutex_);
        requests_ = requests_ | Request::quit;
    }
    wake_.notify_one();
    thread_.join();
}

void SearchDriver::setStopAfter(int64_t trials) {
    std::lock_guard lock(mutex_);
    stopAfter_ = trials;
}

void SearchDriver::releaseMemory() {
    {
        std::lock_guard lock(mutex_);
        releaseRequested_ = true;
    }
    wake_.notify_one();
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

// A request for the worker, when it is still searching; false when it has stopped already.
bool SearchDriver::askWorker(Request request) {
    std::lock_guard lock(mutex_);
    if (worker_ != Worker::searching) return false;
    requests_ = requests_ | request;
    return true;
}

void SearchDriver::onGoClicked() {
    if (running()) {
        // A search that ended before the click: its end is what the user gets to see.
        if (!askWorker(Request::pause)) takeNews();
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
        worker_ = Worker::searching;
        runRequested_ = true;
    }
    wake_.notify_one();
}

void SearchDriver::resetSearch() {
    if (running()) {
        if (askWorker(Request::reset)) return;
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
        if (worker_ == Worker::searching) requests_ = requests_ | Request::pause;
        idle_.wait(lock, [this] { return worker_ == Worker::idle; });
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
        const bool ownPause = worker_ == Worker::searching && !has(requests_, Request::pause);
        if (worker_ == Worker::searching) requests_ = requests_ | Request::pause;
        idle_.wait(lock, [this] { return worker_ == Worker::idle; });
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
    {
        std::lock_guard lock(mutex_);
        worker_ = Worker::searching;
        runRequested_ = true;
    }
    wake_.notify_one();
}

void SearchDriver::workerLoop() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(kCopyIntervalMs);
    NullView quiet;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return has(requests_, Request::quit) || runRequested_ || releaseRequested_;
        });
        if (has(requests_, Request::quit)) return;
        if (releaseRequested_) {
            // Freed here, off the window thread; a search asked for meanwhile waits for it.
            releaseRequested_ = false;
            std::unique_ptr<ShortestSearch> old = std::move(shortest_);
            lock.unlock();
            old.reset();
            memoryHeld_ = 0;
            lock.lock();
            continue;
        }
        runRequested_ = false;
        bool firstSlice = true;
        Clock::time_point lastCopy;
        for (;;) {
            lock.unlock();
            SliceResult r = kind_ == SearchKind::shortestLine
                                ? shortestSlice()
                                : searchSlice(searched_, sliceBudget_);
            lock.lock();
            // A slice boundary: the game is consistent, and requests are taken here only.
            const bool reset = has(requests_, Request::reset);
            if (reset) {
                // Whatever the slice found is gone with the position; the search goes on. The
                // line shown ends at the position, also when the search stops right here, and
                // the player's moves are gone with it: none stays fixed, or the search would
                // hold its own first moves as the player's and never back up past them.
                startOver(searched_, quiet);
                shortestAfresh_ = true;
                r = SliceResult::budgetUsed;
            }
            if (r == SliceResult::budgetUsed && stopAfter_ != 0 &&
                searched_.trialMoves >= stopAfter_)
                requests_ = requests_ | Request::pause;
            const bool stop = r != SliceResult::budgetUsed || has(requests_, Request::pause) ||
                              has(requests_, Request::quit);
            // Only quitting outlives the boundary: it still has to end the thread.
            requests_ = has(requests_, Request::quit) ? Request::quit : Request::none;
            if (stop) {
                worker_ = Worker::idle;
                news_.stopped = r;
                postNews();
                idle_.notify_all();
                break;
            }
            const Clock::time_point now = Clock::now();
            if (firstSlice || reset || now - lastCopy >= interval) {
                news_.snapshot = searched_;
                news_.lowerBound = shortest_ ? shortest_->lowerBound() : 0;
                news_.bestSoFar = shortest_ ? shortest_->line().length : 0;
                news_.haveSnapshot = true;
                news_.snapshotAfterReset = news_.snapshotAfterReset || reset;
                lastCopy = now;
                firstSlice = false;
                postNews();
            }
        }
    }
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

// Called with mutex_ held. One queued call at a time: it takes whatever is newest.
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
    emit searchStopped(static_cast<int>(state_));
}

}  // namespace bt
