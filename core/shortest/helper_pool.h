// Helper threads that share the shortest search's pass, and the state they share with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "shortest_search.h"

namespace bt {

class HelperThread;
class PackedPosition;
class SymmetricKeys;
class TranspositionTable;

// What the search and its helpers share: the task (a root and a pass on it), whether they may
// work, and the shortest line they met. Under `lock` unless said otherwise.
struct SharedPass {
    std::mutex lock;
    std::condition_variable wake;    // the helpers wait here for work
    std::condition_variable parked;  // the search waits here for busy to fall to 0
    bool working = false;            // the search is in run(): helpers may work
    bool quit = false;
    std::atomic<uint64_t> task{0};  // changes with the root or the threshold; read without lock
    const PackedPosition* root = nullptr;
    const SymmetricKeys* keys = nullptr;
    int limit = 0;                  // the most moves a line may have after the fixed ones
    int threshold = 0;              // of the pass; 0: nothing to do
    int known = 0;                  // the root's bound when the task was set
    int busy = 0;                   // helpers not parked
    std::atomic<bool> stop{false};  // asks working helpers to park at once; read without lock
    ShortestLine line;              // the shortest line a helper met, moves after the fixed ones
};

// The helpers of one search: made with it, parked except while it runs.
class HelperPool {
  public:
    HelperPool(TranspositionTable& table, int helpers);
    ~HelperPool();
    HelperPool(const HelperPool&) = delete;
    HelperPool& operator=(const HelperPool&) = delete;

    int size() const { return static_cast<int>(helpers_.size()); }
    // A search from `root` (its keys under `keys`; both must stay until the next start), lines
    // of at most `limit` moves: the helpers, parked, start on it with its first pass.
    void start(const PackedPosition& root, const SymmetricKeys& keys, int limit);
    // The search's pass at `threshold`, the root's bound so far `known`: the helpers share it.
    void startPass(int threshold, int known);
    // Lets the helpers work, or parks them and waits until they are.
    void setWorking(bool working);
    // Puts the line a helper met into `line` (after its `fixed` moves) where it is shorter, or
    // `line` has none; true when it did.
    bool takeLine(ShortestLine& line, int fixed);
    int64_t positions() const;

  private:
    SharedPass shared_;
    std::vector<std::unique_ptr<HelperThread>> helpers_;
};

}  // namespace bt
