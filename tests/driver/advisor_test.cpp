// The advisor's hints within a budget of positions: the words for a proven move, for a move of
// the best line found and for none; on one thread the same answer however busy the machine; on
// two the same proven length; memory given back.
#include "ui/search/advisor.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/move_list.h"
#include "tests/core/game_fixture.h"

Q_DECLARE_METATYPE(bt::AdvisorAnswer)

namespace bt {
namespace {

constexpr int kAnswerWaitMs = 300000;  // generous: sanitizer builds search slowly
constexpr std::size_t kTestMemory = std::size_t{32} << 20;
constexpr double kNoTimeLimit = 1e9;
constexpr int kOneThread = 1;  // the positions a search looks at are the same on every run

AdvisorAnswer askHint(Advisor& advisor, const Game& g) {
    QSignalSpy answered(&advisor, &Advisor::answered);
    advisor.askHint(g);
    if (!answered.wait(kAnswerWaitMs)) qFatal("no answer");
    return answered.takeFirst().at(0).value<AdvisorAnswer>();
}

}  // namespace

class AdvisorTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { qRegisterMetaType<AdvisorAnswer>(); }

    // Level 4 from its start: its shortest line of 37 moves is proven after about 150000
    // positions, the first line is found after about 116000.
    void hintWordsByWhatWasFound_data() {
        QTest::addColumn<qint64>("positions");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("proven") << qint64{2'000'000}
                                << "^hint \\(shortest\\): \\d blocks? from stack \\d to stack \\d$";
        QTest::newRow("best found")
            << qint64{130'000}
            << "^hint \\(best line found, 37 moves\\): \\d blocks? from stack \\d to stack \\d$";
        QTest::newRow("none") << qint64{20'000} << "^no hint found in time$";
    }
    void hintWordsByWhatWasFound() {
        QFETCH(qint64, positions);
        QFETCH(QString, pattern);
        Advisor advisor(kTestMemory, {positions, kNoTimeLimit}, kOneThread);
        const Game g = test::newGame(4, movesLimitRange(4).max);
        const AdvisorAnswer a = askHint(advisor, g);
        QVERIFY2(QRegularExpression(pattern).match(QString::fromStdString(a.text)).hasMatch(),
                 a.text.c_str());
        QVERIFY(a.verdict.positions <= positions + 1000);  // a slice may end a little late
        if (a.verdict.verdict == Verdict::solvable) {
            const Move m = a.verdict.firstMove;
            QCOMPARE(checkPlayerMove(g, m.src, m.dst, m.count), MoveRule::ok);
        }
    }

    // The budget is the search's own progress: with two threads busy beside it the answer
    // is the one given on a quiet machine.
    void sameAnswerOnABusyMachine() {
        const Game g = test::newGame(4, movesLimitRange(4).max);
        const AdviceBudget budget{200'000, kNoTimeLimit};
        Advisor quiet(kTestMemory, budget, kOneThread);
        const AdvisorAnswer calm = askHint(quiet, g);

        std::atomic<bool> stop{false};
        std::vector<std::thread> busy;
        for (int i = 0; i < 2; ++i)
            busy.emplace_back([&stop] {
                volatile uint64_t x = 0;
                while (!stop.load(std::memory_order_relaxed)) x = x + 1;
            });
        Advisor loaded(kTestMemory, budget, kOneThread);
        const AdvisorAnswer underLoad = askHint(loaded, g);
        stop = true;
        for (std::thread& t : busy) t.join();
        QCOMPARE(underLoad.text, calm.text);
        QCOMPARE(underLoad.verdict.positions, calm.verdict.positions);
    }

    // Helper threads share a hint's search: the hint is still the first move of a line proven
    // shortest, of the length one thread proves.
    void twoThreadsProveTheSameLength() {
        const Game g = test::newGame(4, movesLimitRange(4).max);
        const AdviceBudget budget{2'000'000, kNoTimeLimit};
        Advisor one(kTestMemory, budget, kOneThread);
        Advisor two(kTestMemory, budget, 2);
        const AdvisorAnswer alone = askHint(one, g);
        const AdvisorAnswer shared = askHint(two, g);
        QCOMPARE(shared.verdict.verdict, Verdict::solvable);
        QVERIFY(shared.verdict.shortest);
        QCOMPARE(shared.verdict.lineLength, alone.verdict.lineLength);
        const Move m = shared.verdict.firstMove;
        QCOMPARE(checkPlayerMove(g, m.src, m.dst, m.count), MoveRule::ok);
    }

    // A level change or a new game gives the table back; the next question makes a new one
    // and answers as before.
    void memoryGivenBack() {
        Advisor advisor(kTestMemory, {200'000, kNoTimeLimit}, kOneThread);
        QCOMPARE(advisor.memoryHeld(), std::size_t{0});
        const Game g = test::newGame(4, movesLimitRange(4).max);
        const AdvisorAnswer first = askHint(advisor, g);
        QVERIFY(advisor.memoryHeld() > 0);
        advisor.releaseMemory();
        QTRY_COMPARE(advisor.memoryHeld(), std::size_t{0});
        const AdvisorAnswer again = askHint(advisor, g);
        QCOMPARE(again.text, first.text);
        QVERIFY(advisor.memoryHeld() > 0);
    }
};

}  // namespace bt

QTEST_MAIN(bt::AdvisorTest)
#include "advisor_test.moc"
