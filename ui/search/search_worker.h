// One worker thread for searches off the window's thread: it takes a job, runs it slice by
// slice, parks between slices when asked, and hands results back to the window's thread.
//
// The search driver, the advisor and the deal's proof each own a worker of their own, all of this
// one class: a hint never waits behind a slice of the search or of the proof, and the proof runs
// at background priority, which is a thread's own.
#pragma once

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bt {

// How the worker's thread, and the threads a job makes on it, share the processor with the
// window's: work in the background gives way at once when the window has something to do.
enum class WorkerPriority : uint8_t { normal, background };

// Every public member is for the thread that owns the worker (the window's). A job is made
// there and handed over; from then on only the worker touches it, and the worker destroys it
// too, so that the memory a job holds is given back without the window waiting for it.
class SearchWorker : public QObject {
    Q_OBJECT

  public:
    class Job {
      public:
        virtual ~Job() = default;
        // One slice of the work, on the worker thread, short enough that a new request never
        // waits long for it; false once the job has nothing more to do.
        virtual bool step() = 0;

      protected:
        // From step(): runs `deliver` on the owner's thread, unless this job has been replaced
        // or dropped by then.
        void post(std::function<void()> deliver);

      private:
        friend class SearchWorker;
        SearchWorker* worker_ = nullptr;
        uint64_t serial_ = 0;
    };

    explicit SearchWorker(WorkerPriority priority = WorkerPriority::normal,
                          QObject* parent = nullptr);
    // Drops the job and any chore not yet run, and joins the worker once the slice under way
    // ends; nothing posted is delivered after.
    ~SearchWorker() override;
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // `job` replaces the job in hand, which is dropped at its next slice boundary.
    void request(std::unique_ptr<Job> job);
    // Drops the job in hand: the worker destroys it at its next slice boundary.
    void drop();
    // Runs `chore` on the worker before its next slice; the job in hand, if any, goes on after.
    // Memory a chore frees is given back without the owner's thread waiting for it.
    void giveBack(std::function<void()> chore);
    // A parked worker calls no step() until it is let go again; the job keeps its state.
    void setParked(bool parked);
    bool parked() const { return parked_; }

  private:
    void workerLoop(WorkerPriority priority);
    bool tidy(std::unique_lock<std::mutex>& lock);

    uint64_t serial_ = 0;  // owner's thread: the job in hand's; a post of any other is dropped
    bool parked_ = false;  // owner's copy

    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Job> job_;                   // the job in hand, null when none
    std::vector<std::unique_ptr<Job>> retired_;  // replaced or dropped, to be destroyed
    std::vector<std::function<void()>> chores_;  // to run before the next slice
    bool park_ = false;
    bool quit_ = false;

    std::thread thread_;
};

}  // namespace bt
