// Runs the solution search on a worker thread and turns its progress into the window's texts.
#pragma once

#include <QMetaType>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/shortest/shortest_search.h"
#include "core/solver.h"
#include "ui/search/search_worker.h"
#include "ui/session/session.h"

namespace bt {

inline constexpr const char* kMsgStartSearch = "click \"go\" to start search";
inline constexpr const char* kMsgSearching = "searching in progress...";
inline constexpr const char* kMsgPaused = "pauze";
inline constexpr const char* kMsgSolved = "puzzle solved";
inline constexpr const char* kMsgNoSolution = "no solution";
inline constexpr const char* kMsgNoMemory = "not enough memory for the shortest line";

// The search as the window sees it.
enum class SearchState : uint8_t { none, running, solved, noSolution };

// Which search the go button runs: the depth-first search with its pruning and rating test, or
// the search that proves the shortest line under the player's rules.
enum class SearchKind : uint8_t { firstLine, shortestLine };

// "shortest line found: 37 moves"
std::string shortestFoundText(int moves);

// The search mode's driver. From the go button on, the worker thread searches a copy of the
// session's game; the window thread shows snapshots of it taken at slice boundaries and takes
// the searched game back into the session once, when the stop is reported. Every public member
// is for the window thread; the session must outlive the driver. What the window shows comes by
// signals, emitted on the window thread; the driver computes nothing for the screen itself.
class SearchDriver : public QObject {
    Q_OBJECT

  public:
    static constexpr int kCopyIntervalMs = 300;

    explicit SearchDriver(Session& session, int32_t sliceBudget = kSliceBudget,
                          QObject* parent = nullptr);
    // Stops a running search at its next slice boundary and joins the worker; signals nothing,
    // so the window may already be gone. The session keeps the game it had.
    ~SearchDriver() override;
    SearchDriver(const SearchDriver&) = delete;
    SearchDriver& operator=(const SearchDriver&) = delete;

    SearchState searchState() const { return state_; }
    // False at program start until the search mode is first entered, and while a search runs.
    bool stopSearch() const { return stopSearch_; }
    // A search runs: the session's game is a snapshot, and the mode may not change.
    bool running() const { return state_ == SearchState::running; }

    // `kind` is the "shortest line" box's choice, taken when the search mode is entered.
    void enterSearchMode(SearchKind kind = SearchKind::firstLine);
    // The "show moves" box: a running search's snapshots are shown only with it.
    void setShowMoves(bool on) { showMoves_ = on; }
    // The go button in the search mode: start or continue, or ask a running search to pause.
    void onGoClicked();
    // The reset button in the search mode, start position included. While a search runs the
    // start position goes back under it at the next slice boundary, with no move held fixed,
    // and it carries on.
    void resetSearch();
    // Pauses a running search at its next slice boundary and returns once the searched game is
    // back in the session, with the pause reported. Returns at once when no search runs.
    void pauseAndWait();
    // Runs `use` on the searched game held at a slice boundary and lets the search go on
    // afterwards as if nothing had happened: nothing is reported or shown. A search that ended,
    // or was asked to pause, meanwhile reports that first, and `use` gets the session's game,
    // as it does when no search runs.
    void whileHeld(const std::function<void(const Game&)>& use);
    // Only while no search runs.
    void clearSearchCounters();

    // Pause at the first slice boundary where trialMoves has reached `trials`; 0 never.
    void setStopAfter(int64_t trials);
    // The memory the shortest-line search takes when it first runs; before that only.
    void setShortestMemory(std::size_t bytes) { shortestMemory_ = bytes; }
    // Gives the shortest-line search's table of learnt bounds back (a level change or a new
    // game): the worker frees it once no search runs, and a later search makes a new one.
    void releaseMemory();
    // The memory the shortest-line search holds now, in bytes; 0 when none.
    std::size_t memoryHeld() const { return memoryHeld_.load(); }
    SearchKind searchKind() const { return kind_; }

  signals:
    // The search has stopped and its game is the session's.
    void searchStopped(SearchState searchState);
    void goCaptionChanged(std::string_view caption);
    void goEnabledChanged(bool enabled);
    // Every text of the driver but its progress.
    void messageChanged(std::string_view text);
    // The running search's progress, which a notice on the message line may hold back a while.
    void progressChanged(std::string_view text);
    // Show the stacks and the move list of `game`: while a search runs a snapshot of it, which
    // the window keeps as the game it shows; otherwise the session's game.
    void gameShown(const Game& game);

  private:
    // What the window asks of the search; taken at the next slice boundary.
    enum class Request : uint8_t { none = 0, pause = 1, reset = 2 };
    friend constexpr Request operator|(Request a, Request b) {
        return static_cast<Request>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
    }
    friend constexpr bool has(Request set, Request r) {
        return (static_cast<uint8_t>(set) & static_cast<uint8_t>(r)) != 0;
    }
    // Who holds searched_: the window thread (idle) or the worker (searching).
    enum class Holder : uint8_t { idle, searching };

    // What the worker has to tell the window, taken by one queued call at a time.
    struct News {
        bool posted = false;  // a call of takeNews is queued
        std::optional<SliceResult> stopped;
        bool haveSnapshot = false;
        bool snapshotAfterReset = false;  // shown even with "show moves" off
        int lowerBound = 0;               // the shortest-line search's, proven so far
        int bestSoFar = 0;                // the length of its best line so far; 0 for none
        Game snapshot;
    };

    class Run;

    bool askSearch(Request request);
    void startSearch();
    void runOnWorker();
    bool stepSearch(Run& run);
    bool takeBoundary(Run& run, SliceResult result);
    SliceResult shortestSlice();
    void postNews();
    void takeNews();
    void reportStop(SliceResult result);

    Session& session_;
    const int32_t sliceBudget_;

    // Window thread only.
    SearchState state_ = SearchState::none;
    bool stopSearch_ = false;
    bool showMoves_ = true;
    Game shown_;  // the snapshot handed to the view

    // Shared with the worker, guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable idle_;  // window: the worker let go of searched_
    Holder holder_ = Holder::idle;
    bool releaseRequested_ = false;  // shortest_ goes back when the search stops
    Request requests_ = Request::none;
    int64_t stopAfter_ = 0;
    News news_;
    Game searched_;  // the game the search works on: the worker's while it searches

    // Like searched_, the worker's while it searches. The shortest-line search starts from the
    // fixed moves and keeps its best line so far written into searched_.
    SearchKind kind_ = SearchKind::firstLine;
    std::size_t shortestMemory_ = kDefaultShortestMemory;
    std::unique_ptr<ShortestSearch> shortest_;  // the worker's, made when first needed
    std::atomic<std::size_t> memoryHeld_{0};
    bool lackedMemory_ = false;   // the last slice could not get its memory
    bool shortestAfresh_ = true;  // the next run starts it from searched_'s fixed moves
    Game shortestFrom_;           // the position it started from

    SearchWorker worker_;  // last: joined before what its jobs use goes
};

}  // namespace bt

// searchStopped may reach its receivers by queued connections.
Q_DECLARE_METATYPE(bt::SearchState)
