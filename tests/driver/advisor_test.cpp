// The advisor's hints within a budget of positions: the words for a proven move, for a move of
// the best line found and for none; a line as long as the start's proven minimum is shortest;
// the same question answered again at once; on one thread the same answer however busy the
// machine; on two the same proven length; memory given back.
#include "ui/search/advisor.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <functional>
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

AdvisorAnswer askHint(Advisor& advisor, const Game& g, std::optional<int> startMinimum = {}) {
    QSignalSpy answered(&advisor, &Advisor::answered);
    advisor.askHint(g, startMinimum);
    if (!answered.wait(kAnswerWaitMs)) qFatal("no answer");
    return answered.takeFirst().at(0).value<AdvisorAnswer>();
}

// Makes the first move of the move table that the rules allow.
void makeFirstMove(Game& g) {
    for (int i = 1; i <= g.moveTableSize; ++i) {
        const Move m = g.moveTable[i];
        if (checkPlayerMove(g, m.src, m.dst, m.count) == MoveRule::ok) {
            commitPlayerMove(g, m.src, m.dst, m.count);
            return;
        }
    }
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

    // Within its budget the search finds a line it cannot prove shortest: level 4 with 130000
    // positions finds 37 moves, level 6 with the window's own budget on one thread finds 68.
    // Told that the start needs that many moves at least, the hint is a shortest line's; a
    // minimum of another length proves nothing.
    void startMinimumMakesTheLineShortest_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<qint64>("positions");
        QTest::addColumn<int>("startMinimum");  // 0: not known
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("lineLength");
        QTest::newRow("level 4, not known")
            << 4 << qint64{130'000} << 0 << "best line found, 37 moves" << 37;
        QTest::newRow("level 4, 37") << 4 << qint64{130'000} << 37 << "shortest" << 37;
        QTest::newRow("level 4, 36: another length")
            << 4 << qint64{130'000} << 36 << "best line found, 37 moves" << 37;
        QTest::newRow("level 6, 68, the window's budget")
            << 6 << qint64{kHintPositions} << 68 << "shortest" << 68;
    }
    void startMinimumMakesTheLineShortest() {
        QFETCH(int, level);
        QFETCH(qint64, positions);
        QFETCH(int, startMinimum);
        QFETCH(QString, words);
        QFETCH(int, lineLength);
        Advisor advisor(kAdvisorMemory, {positions, kNoTimeLimit}, kOneThread);
        const Game g = test::newGame(level, movesLimitRange(level).max);
        const AdvisorAnswer a =
            askHint(advisor, g, startMinimum ? std::optional<int>(startMinimum) : std::nullopt);
        const QRegularExpression pattern(
            QStringLiteral("^hint \\(") + QRegularExpression::escape(words) +
            QStringLiteral("\\): \\d blocks? from stack \\d to stack \\d$"));
        QVERIFY2(pattern.match(QString::fromStdString(a.text)).hasMatch(), a.text.c_str());
        QCOMPARE(a.verdict.lineLength, lineLength);
    }

    // The question of the last hint, asked again, is answered before askHint returns, with the
    // same words: no search runs. Another position, limit or minimum, or anything forgotten
    // since, asks the search again.
    void sameQuestionAnsweredAtOnce() {
        const struct Case {
            const char* name;
            std::function<void(Advisor&, Game&, std::optional<int>&)> change;
            bool atOnce;
        } cases[] = {
            {"the same game", [](Advisor&, Game&, std::optional<int>&) {}, true},
            {"a move made", [](Advisor&, Game& g, std::optional<int>&) { makeFirstMove(g); },
             false},
            {"another moves limit", [](Advisor&, Game& g, std::optional<int>&) { --g.maxMoves; },
             false},
            {"a minimum now known",
             [](Advisor&, Game&, std::optional<int>& startMinimum) { startMinimum = 26; }, false},
            {"forgotten", [](Advisor& a, Game&, std::optional<int>&) { a.forget(); }, false},
            {"memory given back", [](Advisor& a, Game&, std::optional<int>&) { a.releaseMemory(); },
             false},
        };
        for (const Case& c : cases) {
            Advisor advisor(kTestMemory, {2'000'000, kNoTimeLimit}, kOneThread);
            Game g = test::newGame(3, movesLimitRange(3).max);
            std::optional<int> startMinimum;
            const AdvisorAnswer first = askHint(advisor, g);
            QVERIFY2(first.verdict.shortest, c.name);
            c.change(advisor, g, startMinimum);
            QSignalSpy answered(&advisor, &Advisor::answered);
            advisor.askHint(g, startMinimum);
            QVERIFY2((answered.count() == 1) == c.atOnce, c.name);
            if (!c.atOnce) QVERIFY2(answered.wait(kAnswerWaitMs), c.name);
            const AdvisorAnswer again = answered.takeFirst().at(0).value<AdvisorAnswer>();
            QVERIFY2(again.isAbout(g), c.name);
            if (c.atOnce) QCOMPARE(again.text, first.text);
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
