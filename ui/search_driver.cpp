// Runs the solution search on a worker thread and turns its progress into the window's texts.
#include "ui/search_driver.h"

#include <chrono>

#include "core/game_view.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/rating.h"

namespace bt {

SearchDriver::SearchDriver(Session& session, SearchDriverView& view, int32_t sliceBudget,
                           QObject* parent)
    : QObject(parent), session_(session), view_(view), sliceBudget_(sliceBudget) {
    worker_ = std::thread([this] { workerLoop(); });
}

SearchDriver::~SearchDriver() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SearchDriver::setStopAfter(int64_t trials) {
    std::lock_guard lock(mutex_);
    stopAfter_ = trials;
}

void SearchDriver::clearSearchCounters() {
    if (running()) return;
    session_.game.searchCycles = 0;
    session_.game.trialMoves = 0;
}

void SearchDriver::enterSearchMode() {
    pauseAndWait();
    searchState_ = 0;
    stopSearch_ = true;
    clearSearchCounters();
    computeThresholds(session_.game);
    view_.showGame(session_.game);
    view_.setGoEnabled(true);
    view_.setGoCaption("go");
    view_.setMessage(kMsgStartSearch);
}

void SearchDriver::goBtnClick() {
    if (running()) {
        {
            std::lock_guard lock(mutex_);
            if (busy_) {
                pauseRequested_ = true;
                return;
            }
        }
        // The search ended before the click: its end is what the user gets to see.
        takeNews();
        return;
    }
    stopSearch_ = false;
    searchState_ = 1;
    runSearch();
}

void SearchDriver::runSearch() {
    stopSearch_ = false;
    view_.setGoCaption("pause");
    // The worker is idle, so the live game can be copied; the screen reads only copies now.
    shown_ = session_.game;
    view_.readGameFrom(shown_);
    {
        std::lock_guard lock(mutex_);
        busy_ = true;
        runRequested_ = true;
    }
    wake_.notify_one();
}

void SearchDriver::resetSearch() {
    if (running()) {
        {
            std::lock_guard lock(mutex_);
            if (busy_) {
                resetRequested_ = true;
                return;
            }
        }
        takeNews();  // the search had already ended: reset as after any stop
    }
    Game& g = session_.game;
    NullView quiet;
    setStartPosition(g, quiet);
    g.lastMove = 0;
    g.searchStart = 1;
    clearMoveList(g, quiet);
    clearSearchCounters();
    searchState_ = 0;
    view_.showGame(g);
    view_.setMessage(kMsgStartSearch);
    view_.setGoCaption("go");
}

void SearchDriver::pauseAndWait() {
    if (!running()) return;
    {
        std::unique_lock lock(mutex_);
        if (busy_) pauseRequested_ = true;
        idle_.wait(lock, [this] { return !busy_; });
    }
    takeNews();
}

void SearchDriver::workerLoop() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(kCopyIntervalMs);
    NullView quiet;
    Game& g = session_.game;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || runRequested_; });
        if (quit_) return;
        runRequested_ = false;
        bool firstSlice = true;
        Clock::time_point lastCopy;
        for (;;) {
            lock.unlock();
            SliceResult r = searchSlice(g, sliceBudget_);
            lock.lock();
            // A slice boundary: the game is consistent, and requests are taken here only.
            const bool reset = resetRequested_;
            if (reset) {
                // Whatever the slice found is gone with the position; the search goes on. The
                // line shown ends at the position, also when the search stops right here, and
                // the player's moves are gone with it: none stays fixed, or the search would
                // hold its own first moves as the player's and never back up past them.
                resetRequested_ = false;
                setStartPosition(g, quiet);
                g.lastMove = 0;
                g.searchStart = 1;
                r = sliceBudgetUsed;
            }
            if (r == sliceBudgetUsed && stopAfter_ != 0 && g.trialMoves >= stopAfter_)
                pauseRequested_ = true;
            if (r != sliceBudgetUsed || pauseRequested_ || quit_) {
                pauseRequested_ = false;
                busy_ = false;
                stopped_ = true;
                result_ = r;
                postNews();
                idle_.notify_all();
                break;
            }
            const Clock::time_point now = Clock::now();
            if (firstSlice || reset || now - lastCopy >= interval) {
                copy_ = g;
                haveCopy_ = true;
                copyAfterReset_ = copyAfterReset_ || reset;
                lastCopy = now;
                firstSlice = false;
                postNews();
            }
        }
    }
}

// Called with mutex_ held. One queued call at a time: it takes whatever is newest.
void SearchDriver::postNews() {
    if (newsPosted_) return;
    newsPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { takeNews(); }, Qt::QueuedConnection);
}

void SearchDriver::takeNews() {
    const bool draw = view_.showMoves();
    bool stopped = false;
    bool showCopy = false;
    uint8_t result = 0;
    {
        std::lock_guard lock(mutex_);
        newsPosted_ = false;
        stopped = stopped_;
        result = result_;
        stopped_ = false;
        // A call queued before a stop that pauseAndWait has already reported finds nothing.
        if (!stopped && running() && haveCopy_ && (draw || copyAfterReset_)) {
            shown_ = copy_;
            showCopy = true;
        }
        haveCopy_ = false;
        copyAfterReset_ = false;
    }
    if (stopped) {
        reportStop(result);
    } else if (running()) {
        if (showCopy) view_.showGame(shown_);
        view_.setMessage(kMsgSearching);
    }
}

void SearchDriver::reportStop(uint8_t result) {
    searchState_ = result;
    stopSearch_ = true;
    switch (result) {
        case sliceSolved:
            view_.setMessage(kMsgSolved);
            break;
        case sliceNoSolution:
            view_.setMessage(kMsgNoSolution);
            break;
        default:
            view_.setMessage(kMsgPaused);
            break;
    }
    view_.setGoCaption("go");
    view_.showGame(session_.game);
    emit searchStopped(result);
}

}  // namespace bt
