// One worker thread for searches off the window's thread.
#include "ui/search/search_worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <utility>

namespace bt {

namespace {

constexpr int kBackgroundNice = 10;

}  // namespace

void SearchWorker::Job::post(std::function<void()> deliver) {
    SearchWorker* worker = worker_;
    const uint64_t serial = serial_;
    // The serial is read on the owner's thread, where request() and drop() change it.
    QMetaObject::invokeMethod(
        worker,
        [worker, serial, deliver = std::move(deliver)] {
            if (serial == worker->serial_) deliver();
        },
        Qt::QueuedConnection);
}

SearchWorker::SearchWorker(WorkerPriority priority, QObject* parent) : QObject(parent) {
    thread_ = std::thread([this, priority] { workerLoop(priority); });
}

SearchWorker::~SearchWorker() {
    ++serial_;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SearchWorker::request(std::unique_ptr<Job> job) {
    job->worker_ = this;
    job->serial_ = ++serial_;
    {
        std::lock_guard lock(mutex_);
        if (job_) retired_.push_back(std::move(job_));
        job_ = std::move(job);
    }
    wake_.notify_one();
}

void SearchWorker::drop() {
    ++serial_;
    {
        std::lock_guard lock(mutex_);
        if (!job_) return;
        retired_.push_back(std::move(job_));
    }
    wake_.notify_one();
}

void SearchWorker::giveBack(std::function<void()> chore) {
    {
        std::lock_guard lock(mutex_);
        chores_.push_back(std::move(chore));
    }
    wake_.notify_one();
}

void SearchWorker::setParked(bool parked) {
    parked_ = parked;
    {
        std::lock_guard lock(mutex_);
        park_ = parked;
    }
    wake_.notify_one();
}

// Destroys retired jobs and runs the chores, outside the lock; false when there was nothing
// to do.
bool SearchWorker::tidy(std::unique_lock<std::mutex>& lock) {
    if (retired_.empty() && chores_.empty()) return false;
    std::vector<std::unique_ptr<Job>> old = std::move(retired_);
    std::vector<std::function<void()>> chores = std::move(chores_);
    retired_.clear();
    chores_.clear();
    lock.unlock();
    old.clear();
    for (const std::function<void()>& chore : chores) chore();
    lock.lock();
    return true;
}

// A job is stepped outside the lock: the window only ever waits for the lock, never for a slice.
// A finished job is destroyed at once, so that it gives its memory back as soon as it is done.
void SearchWorker::workerLoop(WorkerPriority priority) {
    // The nice value is the thread's own on Linux, and threads made here inherit it. Where it
    // cannot be set, the work simply runs at the window's priority.
    if (priority == WorkerPriority::background)
        setpriority(PRIO_PROCESS, gettid(), kBackgroundNice);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return quit_ || !retired_.empty() || !chores_.empty() || (job_ && !park_);
        });
        if (quit_) break;
        if (tidy(lock)) continue;
        Job* job = job_.get();
        lock.unlock();
        const bool more = job->step();
        lock.lock();
        if (job == job_.get() && !more) retired_.push_back(std::move(job_));
    }
    std::unique_ptr<Job> last = std::move(job_);
    std::vector<std::unique_ptr<Job>> old = std::move(retired_);
    std::vector<std::function<void()>> chores = std::move(chores_);  // dropped, not run
    lock.unlock();
}

}  // namespace bt
