// Runs the solution search on a worker thread and turns its progress into the window's texts.
#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "core/game_state.h"
#include "core/solver.h"
#include "ui/session.h"

namespace bt {

inline constexpr const char* kMsgStartSearch = "click \"go\" to start search";
inline constexpr const char* kMsgSearching = "searching in progress...";
inline constexpr const char* kMsgPaused = "pauze";
inline constexpr const char* kMsgSolved = "puzzle solved";
inline constexpr const char* kMsgNoSolution = "no solution";

// The window's controls the driver sets and reads. It computes nothing itself.
class SearchDriverView {
  public:
    virtual ~SearchDriverView() = default;
    virtual void setGoCaption(std::string_view caption) = 0;
    virtual void setGoEnabled(bool enabled) = 0;
    virtual void setMessage(std::string_view text) = 0;
    virtual bool showMoves() const = 0;  // the "show moves" box
    // From now on the screen's own repaints (board guards, moves panel) read `game`; nothing is
    // drawn. The reference stays valid and unchanged until the next readGameFrom or showGame.
    virtual void readGameFrom(const Game& game) = 0;
    // redrawStacks, showWholeBoard and showMoveList from `game`, which the screen then reads
    // as with readGameFrom: a copy while a search runs, the live game otherwise.
    virtual void showGame(const Game& game) = 0;
};

// The search mode's driver. The live game (session.game) belongs to the worker thread from
// the go button until the stop has been reported on the window thread; meanwhile the window
// thread sees only copies taken at slice boundaries. Every public member is for the window
// thread; the session must outlive the driver.
class SearchDriver : public QObject {
    Q_OBJECT

  public:
    static constexpr int kCopyIntervalMs = 300;

    SearchDriver(Session& session, SearchDriverView& view, int32_t sliceBudget = kSliceBudget,
                 QObject* parent = nullptr);
    // Stops a running search at its next slice boundary and joins the worker; tells the view
    // nothing, so the view may already be gone.
    ~SearchDriver() override;
    SearchDriver(const SearchDriver&) = delete;
    SearchDriver& operator=(const SearchDriver&) = delete;

    // 0 none, paused or reset; 1 running; 2 solved; 3 no solution.
    uint8_t searchState() const { return searchState_; }
    // False at program start until the search mode is first entered, and while a search runs.
    bool stopSearch() const { return stopSearch_; }
    // A search runs: the live game is not the window's, and the mode may not change.
    bool running() const { return searchState_ == 1; }

    void enterSearchMode();
    // The go button in the search mode: start or continue, or ask a running search to pause.
    void goBtnClick();
    // The reset button in the search mode, start position included. While a search runs the
    // start position goes back under it at the next slice boundary, with no move held fixed,
    // and it carries on.
    void resetSearch();
    // Pauses a running search at its next slice boundary and returns once the worker has let
    // go of the game, with the pause reported. Returns at once when no search runs.
    void pauseAndWait();
    // Only while no search runs.
    void clearSearchCounters();

    // Pause at the first slice boundary where trialMoves has reached `trials`; 0 never.
    void setStopAfter(int64_t trials);

  signals:
    void searchStopped(int searchState);

  private:
    void runSearch();
    void workerLoop();
    void postNews();
    void takeNews();
    void reportStop(uint8_t result);

    Session& session_;
    SearchDriverView& view_;
    const int32_t sliceBudget_;

    // Window thread only.
    uint8_t searchState_ = 0;
    bool stopSearch_ = false;
    Game shown_;  // the copy the screen reads while a search runs

    // Shared with the worker, guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;  // worker: a run or quit request
    std::condition_variable idle_;  // window: the worker let go of the game
    bool runRequested_ = false;
    bool busy_ = false;  // the worker owns the live game
    bool pauseRequested_ = false;
    bool resetRequested_ = false;
    bool quit_ = false;
    int64_t stopAfter_ = 0;
    bool newsPosted_ = false;  // a call of takeNews is queued
    bool haveCopy_ = false;
    bool copyAfterReset_ = false;
    bool stopped_ = false;
    uint8_t result_ = 0;
    Game copy_;

    std::thread worker_;
};

}  // namespace bt
