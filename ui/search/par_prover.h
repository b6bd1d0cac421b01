// The fewest moves of the game's start, proven in the background while the player plays.
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/shortest/shortest_search.h"
#include "ui/search/search_worker.h"

namespace bt {

// The memory a proof takes: enough for a deal of up to 7 colours to be proven in a second or
// two, more for 8 and 9 colours, whose tables of learnt bounds fill much more.
std::size_t parMemory(int colors);
// The longest a proof works, in seconds of its own (parked time does not count): only a deal of
// 9 colours is expected to reach it; its bound and best line then stand.
double parSeconds(int colors);

// What is known of the fewest moves of a start.
struct ParProgress {
    int level = 0;
    uint32_t deal = 0;
    int lowerBound = 0;  // no line has fewer moves; 0 while nothing is known
    int bestLine = 0;    // the shortest line found; 0 while none
    bool ended = false;  // the work is over: proven, or its budget spent
    bool proven() const { return bestLine != 0 && lowerBound == bestLine; }
};

// A level's own start is known from the table of proven minima; a numbered deal's is proven
// by the shortest search on a worker thread, which posts its bound and best line as they
// improve. Every public member is for the window's thread.
class ParProver : public QObject {
    Q_OBJECT

  public:
    explicit ParProver(int threads = machineThreads(), QObject* parent = nullptr);
    ~ParProver() override;
    ParProver(const ParProver&) = delete;
    ParProver& operator=(const ParProver&) = delete;

    // The start of deal `deal` of `level` (0: the level's own) is on the board. A new start
    // drops the proof of the last one, which gives its memory back; the same start again
    // changes nothing.
    void prove(int level, uint32_t deal);
    // While paused the proof stands still and keeps its memory; it goes on when let go.
    void setPaused(bool paused);
    bool paused() const { return worker_.parked(); }

    const ParProgress& progress() const { return progress_; }
    // The proven fewest moves of the start on the board, while not proven nothing.
    std::optional<int> par() const;
    // The memory the proof holds now, in bytes; 0 when none.
    std::size_t memoryHeld() const { return memoryHeld_.load(); }

  signals:
    void progressed();

  private:
    class Proof;

    void take(const ParProgress& progress);

    const int threads_;
    ParProgress progress_;
    std::atomic<std::size_t> memoryHeld_{0};
    SearchWorker worker_{WorkerPriority::background};  // last: joined before what jobs use
};

}  // namespace bt
