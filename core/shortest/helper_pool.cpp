// Helper threads on the shortest search's pass: each runs it from its other end.
#include "helper_pool.h"

#include <thread>

#include "deepening.h"
#include "packed_position.h"
#include "position_key.h"

namespace bt {

// A thread that runs the search's own pass from its other end, taking every position's moves in
// the opposite order, while the search runs: the two start far apart, and where they meet, the
// bounds one has stored cut the other. A line it meets is taken. Once its part is done it runs
// the passes above, whose bounds cut the search's next pass.
class HelperThread {
  public:
    HelperThread(SharedPass& shared, TranspositionTable& table);
    ~HelperThread() { thread_.join(); }  // after the pool has asked it to quit
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    int64_t positions() const { return positions_.load(std::memory_order_relaxed); }
    void clearPositions() { positions_.store(0, std::memory_order_relaxed); }

  private:
    void work();
    bool runPasses(uint64_t task, int limit);
    void offerLine(uint64_t task);

    SharedPass& shared_;
    Deepening deep_;
    std::atomic<int64_t> positions_{0};
    std::thread thread_;
};

HelperThread::HelperThread(SharedPass& shared, TranspositionTable& table) : shared_(shared) {
    deep_.setTable(&table);
    deep_.setReversed(true);
    thread_ = std::thread([this] { work(); });
}

// Parks until the search runs with a task, then runs passes on it, each threshold one above the
// last, until the search stops running, the task changes, or a line or the limit ends it.
void HelperThread::work() {
    SharedPass& s = shared_;
    uint64_t task = 0;
    bool idle = true;  // nothing left to do on `task`
    int limit = 0;
    std::unique_lock<std::mutex> hold(s.lock);
    for (;;) {
        s.wake.wait(hold, [&] {
            return s.quit || (s.working && s.threshold > 0 && (task != s.task.load() || !idle));
        });
        if (s.quit) return;
        const bool fresh = task != s.task.load();
        if (fresh) {
            task = s.task.load();
            limit = s.limit;
            idle = s.threshold > limit;
        }
        const int threshold = s.threshold;
        const int known = s.known;
        if (idle) continue;
        ++s.busy;
        if (fresh) deep_.reset(*s.root, *s.keys);
        hold.unlock();
        if (fresh) deep_.startPass(threshold, known);
        idle = runPasses(task, limit);
        hold.lock();
        --s.busy;
        s.parked.notify_all();
    }
}

// Runs on `task` until asked to stop or the task changes (false), or until a line or the limit
// ends it (true: nothing left to do on it).
bool HelperThread::runPasses(uint64_t task, int limit) {
    while (!shared_.stop.load(std::memory_order_relaxed) && shared_.task.load() == task) {
        int64_t budget = 2048;
        const int64_t before = deep_.positions();
        const Deepening::Step step = deep_.run(budget);
        positions_.fetch_add(deep_.positions() - before, std::memory_order_relaxed);
        if (step == Deepening::Step::lineFound) {
            offerLine(task);
            return true;
        }
        if (step == Deepening::Step::passOver) {
            const int least = deep_.leastAbove();
            if (least == Deepening::kNone || least > limit) return true;
            deep_.startPass(least, least);
        }
    }
    return false;
}

// The line just met becomes the shared one where it is shorter and the task still stands.
void HelperThread::offerLine(uint64_t task) {
    const std::lock_guard<std::mutex> hold(shared_.lock);
    if (shared_.task.load() != task) return;
    ShortestLine& l = shared_.line;
    const int length = deep_.lineLength();
    if (l.length != 0 && length >= l.length) return;
    for (int i = 0; i < length; ++i) l.moves[i + 1] = toMoveRec(deep_.path()[i]);
    l.length = length;
}

HelperPool::HelperPool(TranspositionTable& table, int helpers) {
    for (int i = 0; i < helpers; ++i)
        helpers_.push_back(std::make_unique<HelperThread>(shared_, table));
}

HelperPool::~HelperPool() {
    {
        const std::lock_guard<std::mutex> hold(shared_.lock);
        shared_.quit = true;
    }
    shared_.wake.notify_all();
    helpers_.clear();
}

void HelperPool::start(const PackedPosition& root, const SymmetricKeys& keys, int limit) {
    {
        const std::lock_guard<std::mutex> hold(shared_.lock);
        ++shared_.task;
        shared_.root = &root;
        shared_.keys = &keys;
        shared_.limit = limit;
        shared_.threshold = 0;
        shared_.line.length = 0;
    }
    for (const auto& h : helpers_) h->clearPositions();
}

void HelperPool::startPass(int threshold, int known) {
    const std::lock_guard<std::mutex> hold(shared_.lock);
    ++shared_.task;
    shared_.threshold = threshold;
    shared_.known = known;
}

void HelperPool::setWorking(bool working) {
    std::unique_lock<std::mutex> hold(shared_.lock);
    shared_.working = working;
    if (working) {
        shared_.wake.notify_all();
        return;
    }
    shared_.stop.store(true, std::memory_order_relaxed);
    shared_.parked.wait(hold, [this] { return shared_.busy == 0; });
    shared_.stop.store(false, std::memory_order_relaxed);
}

bool HelperPool::takeLine(ShortestLine& line, int fixed) {
    const std::lock_guard<std::mutex> hold(shared_.lock);
    const int length = shared_.line.length;
    if (length == 0 || (line.length > 0 && fixed + length >= line.length)) return false;
    for (int i = 1; i <= length; ++i) line.moves[fixed + i] = shared_.line.moves[i];
    line.length = fixed + length;
    return true;
}

int64_t HelperPool::positions() const {
    int64_t n = 0;
    for (const auto& h : helpers_) n += h->positions();
    return n;
}

}  // namespace bt
