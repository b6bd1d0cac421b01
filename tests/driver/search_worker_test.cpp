// The worker thread and the proof of a deal's fewest moves on it: a replaced job's results are
// dropped, a parked worker steps nothing, a job and memory given back go on the worker, and the
// proof of small deals matches the shortest search run directly.
#include "ui/search/search_worker.h"

#include <QCoreApplication>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/proven_minimum.h"
#include "ui/search/par_prover.h"

namespace {

// Counts its steps, posts each count and says on which thread it was destroyed.
class CountingJob final : public bt::SearchWorker::Job {
  public:
    CountingJob(int steps, std::atomic<int>& stepped, std::atomic<bool>& destroyedOnWorker,
                std::function<void(int)> delivered)
        : steps_(steps),
          stepped_(stepped),
          destroyedOnWorker_(destroyedOnWorker),
          delivered_(std::move(delivered)),
          owner_(std::this_thread::get_id()) {}
    ~CountingJob() override { destroyedOnWorker_ = std::this_thread::get_id() != owner_; }
    CountingJob(const CountingJob&) = delete;
    CountingJob& operator=(const CountingJob&) = delete;

    bool step() override {
        const int n = ++stepped_;
        post([d = delivered_, n] { d(n); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return n < steps_;
    }

  private:
    const int steps_;
    std::atomic<int>& stepped_;
    std::atomic<bool>& destroyedOnWorker_;
    std::function<void(int)> delivered_;
    std::thread::id owner_;
};

}  // namespace

class SearchWorkerTest : public QObject {
    Q_OBJECT

  private slots:
    // A job runs to its end and is destroyed on the worker; every post of it arrives in order.
    void jobRunsToItsEndOnTheWorker() {
        bt::SearchWorker worker;
        std::atomic<int> stepped{0};
        std::atomic<bool> onWorker{false};
        QList<int> got;
        worker.request(
            std::make_unique<CountingJob>(5, stepped, onWorker, [&](int n) { got << n; }));
        QTRY_COMPARE(got.size(), 5);
        QCOMPARE(got, QList<int>({1, 2, 3, 4, 5}));
        QTRY_VERIFY(onWorker.load());
        QCOMPARE(stepped.load(), 5);
    }

    // Parked, the worker steps nothing; let go, the job goes on where it stood.
    void parkedWorkerStepsNothing() {
        bt::SearchWorker worker;
        worker.setParked(true);
        std::atomic<int> stepped{0};
        std::atomic<bool> onWorker{false};
        int last = 0;
        worker.request(
            std::make_unique<CountingJob>(3, stepped, onWorker, [&](int n) { last = n; }));
        QTest::qWait(50);
        QCOMPARE(stepped.load(), 0);
        worker.setParked(false);
        QTRY_COMPARE(last, 3);
    }

    // Memory given back goes on the worker between two slices, and the job in hand goes on;
    // with no job in hand it goes as well.
    void choreRunsOnTheWorkerBetweenSlices() {
        bt::SearchWorker worker;
        std::atomic<int> stepped{0};
        std::atomic<bool> onWorker{false};
        int last = 0;
        worker.request(
            std::make_unique<CountingJob>(200, stepped, onWorker, [&](int n) { last = n; }));
        QTRY_VERIFY(stepped.load() > 3);
        const std::thread::id owner = std::this_thread::get_id();
        std::atomic<int> choresOnWorker{0};
        std::atomic<int> steppedAtChore{0};
        const auto chore = [&] {
            if (std::this_thread::get_id() != owner) ++choresOnWorker;
            steppedAtChore = stepped.load();
        };
        worker.giveBack(chore);
        QTRY_COMPARE(choresOnWorker.load(), 1);
        QVERIFY(steppedAtChore.load() < 200);
        QTRY_COMPARE(last, 200);
        worker.giveBack(chore);
        QTRY_COMPARE(choresOnWorker.load(), 2);
    }

    // Once a job is replaced or dropped, nothing it posted is delivered any more.
    void replacedJobsPostsAreDropped() {
        bt::SearchWorker worker;
        std::atomic<int> steppedOld{0};
        std::atomic<int> steppedNew{0};
        std::atomic<bool> oldOnWorker{false};
        std::atomic<bool> newOnWorker{false};
        int fromOld = 0;
        int fromNew = 0;
        worker.request(std::make_unique<CountingJob>(1000000, steppedOld, oldOnWorker,
                                                     [&](int) { ++fromOld; }));
        QTRY_VERIFY(steppedOld.load() > 3);
        worker.request(
            std::make_unique<CountingJob>(2, steppedNew, newOnWorker, [&](int) { ++fromNew; }));
        const int oldBefore = fromOld;  // posts still queued for the window are dropped
        QTRY_COMPARE(fromNew, 2);
        QCOMPARE(fromOld, oldBefore);
        QTRY_VERIFY(oldOnWorker.load());
        worker.drop();
        QCOMPARE(fromNew, 2);
    }

    // The proof of a small deal ends with the fewest moves the shortest search finds run
    // directly, and gives its memory back; deal 0 is the level's table at once.
    void parOfSmallDeals_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("deal");
        QTest::newRow("3 colours") << 1 << 1;
        QTest::newRow("4 colours") << 2 << 99;
        QTest::newRow("5 colours") << 3 << 16777215;
    }
    void parOfSmallDeals() {
        QFETCH(int, level);
        QFETCH(int, deal);
        bt::Game g;
        bt::NullView view;
        bt::setUpLevel(g, view, level, static_cast<uint32_t>(deal));
        bt::ShortestSearch direct(std::size_t{64} << 20);
        direct.start(g);
        while (direct.run() == bt::ShortestOutcome::searching) {
        }
        QCOMPARE(direct.outcome(), bt::ShortestOutcome::shortest);

        bt::ParProver prover;
        prover.prove(level, static_cast<uint32_t>(deal));
        QCOMPARE(prover.par(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(prover.progress().ended, 60000);
        QCOMPARE(prover.par(), std::optional<int>(direct.line().length));
        QTRY_COMPARE(prover.memoryHeld(), std::size_t{0});
        prover.prove(level, 0);
        QCOMPARE(prover.progress().lowerBound, bt::levelMinimum(level).lowerBound);
        QCOMPARE(prover.par(), std::optional<int>(bt::levelMinimum(level).bestLine));
    }
};

QTEST_GUILESS_MAIN(SearchWorkerTest)

#include "search_worker_test.moc"
