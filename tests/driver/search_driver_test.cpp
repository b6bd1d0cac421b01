// The search driver through its buttons: results, pause, reset, drawing and shutdown, each
// checked against the search run directly on a copy of the game.
#include "ui/search/search_driver.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/solver.h"
#include "tests/core/game_fixture.h"

namespace bt {
namespace {

using test::lineOf;

constexpr int kStopTimeoutMs = 300000;  // generous: sanitizer builds search slowly

// What the driver signals, kept as the window's controls would show it; progress and the other
// texts share the message line.
struct FakeView {
    struct Shown {
        const Game* source;
        Game game;
    };

    bool goEnabled = false;
    std::string caption;
    std::string message;
    std::vector<Shown> shown;

    void listenTo(SearchDriver& d) {
        QObject::connect(&d, &SearchDriver::goCaptionChanged,
                         [this](std::string_view c) { caption = c; });
        QObject::connect(&d, &SearchDriver::goEnabledChanged, [this](bool on) { goEnabled = on; });
        QObject::connect(&d, &SearchDriver::messageChanged,
                         [this](std::string_view text) { message = text; });
        QObject::connect(&d, &SearchDriver::progressChanged,
                         [this](std::string_view text) { message = text; });
        QObject::connect(&d, &SearchDriver::gameShown, [this](const Game& game) {
            shown.push_back({&game, game});
        });
    }
};

struct Setup {
    int level;
    int limit;
    int32_t budget = kSliceBudget;
    std::vector<Move> playerMoves = {};
    bool shortest = false;  // the "shortest line" box
};

constexpr std::size_t kTestMemory = std::size_t{32} << 20;

// A window's worth of state in the search mode, the player's moves made first.
struct Rig {
    Session session;
    FakeView view;
    std::unique_ptr<SearchDriver> driver;

    explicit Rig(const Setup& s, bool showMoves = true) {
        session.game = test::newGame(s.level, s.limit);
        for (const Move& m : s.playerMoves) {
            if (checkPlayerMove(session.game, m.src, m.dst, m.count) != MoveRule::ok)
                qFatal("player's move not allowed");
            commitPlayerMove(session.game, m.src, m.dst, m.count);
        }
        session.gameMode = GameMode::search;
        driver = std::make_unique<SearchDriver>(session, s.budget);
        view.listenTo(*driver);
        driver->setShowMoves(showMoves);
        driver->setShortestMemory(kTestMemory);
        driver->enterSearchMode(s.shortest ? SearchKind::shortestLine : SearchKind::firstLine);
    }

    const Game& game() const { return session.game; }

    // Presses go and waits until the driver reports the stop.
    bool goToStop() {
        QSignalSpy stopped(driver.get(), &SearchDriver::searchStopped);
        driver->onGoClicked();
        return stopped.wait(kStopTimeoutMs);
    }
    bool waitForStop() {
        QSignalSpy stopped(driver.get(), &SearchDriver::searchStopped);
        return stopped.wait(kStopTimeoutMs);
    }
};

// How the driver stands once the search, run directly, ended with `r`.
SearchState stateAtEnd(SliceResult r) {
    switch (r) {
        case SliceResult::solved:
            return SearchState::solved;
        case SliceResult::noSolution:
            return SearchState::noSolution;
        case SliceResult::budgetUsed:
            break;
    }
    return SearchState::none;
}

SliceResult searchToEnd(Game& g, int32_t budget) {
    SliceResult r;
    while ((r = searchSlice(g, budget)) == SliceResult::budgetUsed) {
    }
    return r;
}

// Runs slices until exactly `trials` trial moves have been made; false when no slice
// boundary falls there.
bool searchToBoundary(Game& g, int32_t budget, int64_t trials) {
    while (g.trialMoves < trials)
        if (searchSlice(g, budget) != SliceResult::budgetUsed) return false;
    return g.trialMoves == trials;
}

bool sameStacks(const Game& a, const Game& b) {
    for (int k = 1; k <= a.colors(); ++k)
        if (test::stackOf(a, k) != test::stackOf(b, k)) return false;
    return true;
}

// The stacks are what the move list's moves 1..moveNr-1 make of the start position: the
// game was taken at a slice boundary, not in the middle of a move.
bool stacksFollowTheLine(const Game& g) {
    Game replay = g;
    NullView quiet;
    setStartPosition(replay, quiet);
    for (int i = 1; i < g.moveNr; ++i) {
        const Move& m = g.moveOf(i);
        applyMove(replay, m.src, m.dst, m.count, Direction::forward);
    }
    return sameStacks(replay, g);
}

void compareSearch(const Game& got, const Game& want) {
    QCOMPARE(lineOf(got), lineOf(want));
    QCOMPARE(got.lastMove, want.lastMove);
    QCOMPARE(got.moveNr, want.moveNr);
    QCOMPARE(got.searchStart, want.searchStart);
    QCOMPARE(got.trialMoves, want.trialMoves);
    QVERIFY(sameStacks(got, want));
}

const Setup kLevel2{2, 18};
const Setup kLevel5{5, 54, 1000};
const Setup kLevel5Fixed{5, 54, 1000, {{1, 2, 2}, {1, 4, 2}}};

}  // namespace

class SearchDriverTest : public QObject {
    Q_OBJECT

  private slots:
    void goFindsTheLineOfTheSearch_data();
    void goFindsTheLineOfTheSearch();
    void pauseAndGoCountEveryTrialOnce_data();
    void pauseAndGoCountEveryTrialOnce();
    void resetWhilePausedStartsOver();
    void resetWhileRunningCarriesOnFromTheStart_data();
    void resetWhileRunningCarriesOnFromTheStart();
    void goAgainAfterTheEnd_data();
    void goAgainAfterTheEnd();
    void pauseAndWaitHandsTheGameBack();
    void holdingASearchLetsItGoOn();
    void shortestLineThroughTheDriver_data();
    void shortestLineThroughTheDriver();
    void shortestLineResetWhileRunning();
    void releasedMemoryIsGivenBackAndMadeAnew();
    void firstLineSearchKeepsAMoveThatBrokeAHomeRun();
    void destroyingTheDriverDuringASearchIsClean();
};

void SearchDriverTest::goFindsTheLineOfTheSearch_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("showMoves");
    QTest::addColumn<QString>("line");  // empty: as the search run directly
    QTest::addColumn<qint64>("trials");
    const QString line2 =
        "1-4-2 3-1-2 2-1-1 2-3-2 4-3-2 1-3-2 1-2-2 4-2-2 4-1-1 3-4-2 3-4-1L 3-2-2 3-1-2 2-3-2 "
        "2-3-1L";
    QTest::newRow("level 2, moves shown") << 2 << true << line2 << qint64{31};
    QTest::newRow("level 2, moves hidden") << 2 << false << line2 << qint64{31};
    QTest::newRow("level 5, moves shown") << 5 << true << QString() << qint64{-1};
    QTest::newRow("level 5, moves hidden") << 5 << false << QString() << qint64{-1};
}

void SearchDriverTest::goFindsTheLineOfTheSearch() {
    QFETCH(int, level);
    QFETCH(bool, showMoves);
    QFETCH(QString, line);
    QFETCH(qint64, trials);
    const Setup& setup = level == 2 ? kLevel2 : kLevel5;
    Rig rig(setup, showMoves);
    QCOMPARE(rig.view.caption, "go");
    QVERIFY(rig.view.goEnabled);
    QCOMPARE(rig.view.message, kMsgStartSearch);
    QVERIFY(rig.driver->stopSearch());

    Game want = rig.game();
    QCOMPARE(searchToEnd(want, setup.budget), SliceResult::solved);
    if (!line.isEmpty()) {
        QCOMPARE(QString::fromStdString(lineOf(want)), line);
        QCOMPARE(want.trialMoves, trials);
    }

    rig.view.shown.clear();
    QSignalSpy stopped(rig.driver.get(), &SearchDriver::searchStopped);
    rig.driver->onGoClicked();
    QCOMPARE(rig.view.caption, "pause");
    QVERIFY(rig.driver->running());
    QVERIFY(!rig.driver->stopSearch());
    QVERIFY(stopped.wait(kStopTimeoutMs));

    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.at(0).at(0).toInt(), 2);
    QCOMPARE(rig.driver->searchState(), SearchState::solved);
    QVERIFY(!rig.driver->running());
    QCOMPARE(rig.view.message, kMsgSolved);
    QCOMPARE(rig.view.caption, "go");
    compareSearch(rig.game(), want);

    // The final position and line come from the live game; before that only copies.
    QVERIFY(!rig.view.shown.empty());
    QCOMPARE(rig.view.shown.back().source, &rig.game());
    QCOMPARE(lineOf(rig.view.shown.back().game), lineOf(want));
    const std::vector<FakeView::Shown> copies(rig.view.shown.begin(), rig.view.shown.end() - 1);
    const int64_t slices = want.trialMoves / setup.budget;
    qInfo("%lld slices, %zu copies drawn", static_cast<long long>(slices), copies.size());
    if (!showMoves) QCOMPARE(copies.size(), size_t{0});
    if (showMoves && slices >= 1000) QVERIFY(!copies.empty());
    QVERIFY(static_cast<int64_t>(copies.size()) * 2 <= slices);
    int64_t lastTrials = 0;
    for (const FakeView::Shown& c : copies) {
        QVERIFY(c.source != &rig.game());
        QVERIFY(stacksFollowTheLine(c.game));
        QVERIFY(c.game.trialMoves > lastTrials);
        lastTrials = c.game.trialMoves;
    }
    QVERIFY(lastTrials < want.trialMoves);
}

void SearchDriverTest::pauseAndGoCountEveryTrialOnce_data() {
    QTest::addColumn<bool>("pauseAtOnce");
    QTest::newRow("go twice in quick succession") << true;
    QTest::newRow("pause while the search shows progress") << false;
}

void SearchDriverTest::pauseAndGoCountEveryTrialOnce() {
    QFETCH(bool, pauseAtOnce);
    Rig rig(kLevel5);
    Game want = rig.game();
    QCOMPARE(searchToEnd(want, kLevel5.budget), SliceResult::solved);

    QSignalSpy stopped(rig.driver.get(), &SearchDriver::searchStopped);
    rig.driver->onGoClicked();
    if (!pauseAtOnce) QTRY_COMPARE_WITH_TIMEOUT(rig.view.message, kMsgSearching, kStopTimeoutMs);
    rig.driver->onGoClicked();
    QVERIFY(rig.driver->running());  // the pause waits for the slice boundary
    QVERIFY(stopped.wait(kStopTimeoutMs));
    QCOMPARE(rig.driver->searchState(), SearchState::none);
    QVERIFY(rig.driver->stopSearch());
    QCOMPARE(rig.view.message, kMsgPaused);
    QCOMPARE(rig.view.caption, "go");
    const int64_t pausedAt = rig.game().trialMoves;
    QVERIFY(pausedAt > 0);
    QVERIFY(pausedAt < want.trialMoves);
    QVERIFY(stacksFollowTheLine(rig.game()));
    QCOMPARE(rig.view.shown.back().source, &rig.game());

    QVERIFY(rig.goToStop());
    QCOMPARE(rig.driver->searchState(), SearchState::solved);
    compareSearch(rig.game(), want);
}

void SearchDriverTest::resetWhilePausedStartsOver() {
    Rig rig(kLevel5Fixed);
    QCOMPARE(rig.game().searchStart, 3);
    QSignalSpy stopped(rig.driver.get(), &SearchDriver::searchStopped);
    rig.driver->onGoClicked();
    rig.driver->onGoClicked();
    QVERIFY(stopped.wait(kStopTimeoutMs));
    QCOMPARE(rig.driver->searchState(), SearchState::none);

    rig.view.message.clear();
    rig.driver->resetSearch();
    const Game start = test::newGame(kLevel5.level, kLevel5.limit);
    const Game& g = rig.game();
    QVERIFY(sameStacks(g, start));
    QCOMPARE(g.moveNr, 1);
    QCOMPARE(g.lastMove, 0);
    QCOMPARE(g.searchStart, 1);
    for (int i = 1; i <= kMoveListSize; ++i) QCOMPARE(g.moveList[i].moveIndex, 0);
    QCOMPARE(g.trialMoves, 0);
    QCOMPARE(g.searchCycles, 0);
    QCOMPARE(rig.driver->searchState(), SearchState::none);
    QCOMPARE(rig.view.message, kMsgStartSearch);
    QCOMPARE(rig.view.caption, "go");
    QCOMPARE(rig.view.shown.back().source, &g);
    QVERIFY(sameStacks(rig.view.shown.back().game, start));

    // The player's moves are gone with the list: the search starts from scratch.
    Game want = start;
    QCOMPARE(searchToEnd(want, kLevel5.budget), SliceResult::solved);
    QVERIFY(rig.goToStop());
    compareSearch(g, want);
}

void SearchDriverTest::resetWhileRunningCarriesOnFromTheStart_data() {
    QTest::addColumn<bool>("fixedMoves");
    QTest::newRow("from the start position") << false;
    QTest::newRow("after the player's moves") << true;
}

void SearchDriverTest::resetWhileRunningCarriesOnFromTheStart() {
    QFETCH(bool, fixedMoves);
    const Setup& setup = fixedMoves ? kLevel5Fixed : kLevel5;
    Rig rig(setup, /*showMoves=*/false);
    const Game before = rig.game();
    const Game start = test::newGame(setup.level, setup.limit);

    QSignalSpy stopped(rig.driver.get(), &SearchDriver::searchStopped);
    rig.driver->onGoClicked();
    QTRY_COMPARE_WITH_TIMEOUT(rig.view.message, kMsgSearching, kStopTimeoutMs);
    rig.view.shown.clear();
    rig.driver->resetSearch();
    QVERIFY(rig.driver->running());
    QVERIFY(stopped.wait(kStopTimeoutMs));

    // With "show moves" off the one picture before the stop is the start position, a copy
    // taken where the reset went in; its count says which slice boundary that was.
    QCOMPARE(rig.view.shown.size(), size_t{2});
    const Game& resetCopy = rig.view.shown.front().game;
    QVERIFY(rig.view.shown.front().source != &rig.game());
    QCOMPARE(resetCopy.moveNr, 1);
    QVERIFY(sameStacks(resetCopy, start));

    // The same reset applied to the search run directly at that boundary.
    Game want = before;
    QVERIFY(searchToBoundary(want, setup.budget, resetCopy.trialMoves));
    QCOMPARE(want.searchStart, before.searchStart);
    NullView quiet;
    startOver(want, quiet);  // the player's moves went with the reset
    const SliceResult result = searchToEnd(want, setup.budget);
    QCOMPARE(rig.driver->searchState(), stateAtEnd(result));
    compareSearch(rig.game(), want);
    QCOMPARE(rig.game().searchStart, 1);
}

void SearchDriverTest::goAgainAfterTheEnd_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("firstMessage");
    QTest::newRow("after a solution") << 18 << QString(kMsgSolved);
    QTest::newRow("after no solution") << 11 << QString(kMsgNoSolution);
}

void SearchDriverTest::goAgainAfterTheEnd() {
    QFETCH(int, limit);
    QFETCH(QString, firstMessage);
    Rig rig({2, limit});
    Game want = rig.game();
    QVERIFY(rig.goToStop());
    QCOMPARE(QString::fromStdString(rig.view.message), firstMessage);
    const SliceResult first = searchToEnd(want, kSliceBudget);
    compareSearch(rig.game(), want);

    QVERIFY(rig.goToStop());
    const SliceResult second = searchToEnd(want, kSliceBudget);
    QCOMPARE(rig.driver->searchState(), stateAtEnd(second));
    compareSearch(rig.game(), want);
    QCOMPARE(rig.view.caption, "go");
    if (first == SliceResult::noSolution) {
        QCOMPARE(second, SliceResult::noSolution);
        QCOMPARE(rig.view.message, kMsgNoSolution);
        QCOMPARE(rig.game().trialMoves, 2 * 678);
    } else {
        QVERIFY(rig.game().trialMoves > 31);
    }
}

void SearchDriverTest::pauseAndWaitHandsTheGameBack() {
    Rig rig(kLevel5);
    rig.driver->pauseAndWait();  // nothing runs: nothing happens
    QCOMPARE(rig.view.message, kMsgStartSearch);

    Game want = rig.game();
    QCOMPARE(searchToEnd(want, kLevel5.budget), SliceResult::solved);
    QSignalSpy stopped(rig.driver.get(), &SearchDriver::searchStopped);
    rig.driver->onGoClicked();
    QTRY_COMPARE_WITH_TIMEOUT(rig.view.message, kMsgSearching, kStopTimeoutMs);
    rig.driver->pauseAndWait();
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!rig.driver->running());
    QCOMPARE(rig.driver->searchState(), SearchState::none);
    QCOMPARE(rig.view.message, kMsgPaused);
    QCOMPARE(rig.view.caption, "go");
    QCOMPARE(rig.view.shown.back().source, &rig.game());

    // The game is the window's again: nothing touches it, and nothing more is reported.
    const Game paused = rig.game();
    QVERIFY(stacksFollowTheLine(paused));
    QCoreApplication::processEvents();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(rig.game().trialMoves, paused.trialMoves);

    QVERIFY(rig.goToStop());
    compareSearch(rig.game(), want);
}

// A hold (for a save) sees the searched game at a slice boundary and reports nothing; the search
// goes on to the answer it would have found anyway, every trial counted once.
void SearchDriverTest::holdingASearchLetsItGoOn() {
    Rig rig(kLevel5);
    Game want = rig.game();
    QCOMPARE(searchToEnd(want, kLevel5.budget), SliceResult::solved);
    rig.driver->whileHeld([&](const Game& g) { QCOMPARE(&g, &rig.game()); });  // no search

    QSignalSpy stopped(rig.driver.get(), &SearchDriver::searchStopped);
    rig.driver->onGoClicked();
    QTRY_COMPARE_WITH_TIMEOUT(rig.view.message, kMsgSearching, kStopTimeoutMs);
    const size_t shownBefore = rig.view.shown.size();
    int64_t heldAt = 0;
    rig.driver->whileHeld([&](const Game& g) {
        QVERIFY(&g != &rig.game());
        QVERIFY(stacksFollowTheLine(g));
        heldAt = g.trialMoves;
    });
    QVERIFY(heldAt > 0);
    QVERIFY(rig.driver->running());
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(rig.view.caption, "pause");
    QCOMPARE(rig.view.message, kMsgSearching);
    QVERIFY(rig.view.shown.size() <= shownBefore + 1);  // at most a snapshot queued before

    QVERIFY(stopped.wait(kStopTimeoutMs));
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(rig.driver->searchState(), SearchState::solved);
    compareSearch(rig.game(), want);

    // A pause asked for before the hold stays a pause.
    Rig paused(kLevel5);
    QSignalSpy pausedStop(paused.driver.get(), &SearchDriver::searchStopped);
    paused.driver->onGoClicked();
    paused.driver->onGoClicked();
    paused.driver->whileHeld([&](const Game& g) { QCOMPARE(&g, &paused.game()); });
    QVERIFY(!paused.driver->running());
    QCOMPARE(pausedStop.count(), 1);
    QCOMPARE(paused.view.message, kMsgPaused);
}

// The shortest-line search on the worker: its line from the fixed moves goes into the game as
// the first-line search's would, in many small slices or paused and continued alike.
void SearchDriverTest::shortestLineThroughTheDriver_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("moves");  // the proven shortest line
    QTest::addColumn<bool>("pause");
    QTest::newRow("level 2") << 2 << 15 << false;
    QTest::newRow("level 3, paused and continued") << 3 << 26 << true;
    QTest::newRow("level 4, paused and continued") << 4 << 37 << true;
}

void SearchDriverTest::shortestLineThroughTheDriver() {
    QFETCH(int, level);
    QFETCH(int, moves);
    QFETCH(bool, pause);
    const Setup setup{level, movesLimitRange(level).max, 500, {}, true};
    Rig rig(setup);
    QCOMPARE(rig.driver->searchKind(), SearchKind::shortestLine);
    if (pause) {
        // Paused at the first slice boundary after 2000 positions, then continued.
        rig.driver->setStopAfter(2000);
        QVERIFY(rig.goToStop());
        QCOMPARE(rig.driver->searchState(), SearchState::none);
        QCOMPARE(rig.view.message, kMsgPaused);
        QVERIFY(rig.game().trialMoves >= 2000);
        QVERIFY(stacksFollowTheLine(rig.game()));
        rig.driver->setStopAfter(0);
    }
    QVERIFY(rig.goToStop());
    QCOMPARE(rig.driver->searchState(), SearchState::solved);
    QCOMPARE(rig.view.message, shortestFoundText(moves));
    const Game& g = rig.game();
    QCOMPARE(int(g.lastMove), moves);
    QCOMPARE(int(g.moveNr), moves + 1);
    QCOMPARE(int(g.searchStart), 1);
    QVERIFY(isSolved(g));
    QVERIFY(stacksFollowTheLine(g));
    QVERIFY(g.trialMoves > 0);
    for (int i = 1; i <= moves; ++i) QCOMPARE(int(g.moveList[i].link), 0);
    QCOMPARE(rig.view.shown.back().source, &g);
}

// A level change or a new game gives the table of learnt bounds back; a later search makes a new
// one and finds the same line, also when the memory went back in the middle of a paused search.
void SearchDriverTest::releasedMemoryIsGivenBackAndMadeAnew() {
    const Setup setup{3, movesLimitRange(3).max, 500, {}, true};
    Rig rig(setup);
    QCOMPARE(rig.driver->memoryHeld(), std::size_t{0});  // nothing taken before the first go
    QVERIFY(rig.goToStop());
    QCOMPARE(rig.driver->searchState(), SearchState::solved);
    const std::string line = lineOf(rig.game());
    QVERIFY(rig.driver->memoryHeld() > 0);
    rig.driver->releaseMemory();
    QTRY_COMPARE(rig.driver->memoryHeld(), std::size_t{0});

    rig.driver->enterSearchMode(SearchKind::shortestLine);
    rig.driver->resetSearch();
    rig.driver->setStopAfter(1000);
    QVERIFY(rig.goToStop());
    QCOMPARE(rig.driver->searchState(), SearchState::none);
    QVERIFY(rig.driver->memoryHeld() > 0);
    rig.driver->releaseMemory();
    QTRY_COMPARE(rig.driver->memoryHeld(), std::size_t{0});
    rig.driver->setStopAfter(0);
    QVERIFY(rig.goToStop());
    QCOMPARE(rig.driver->searchState(), SearchState::solved);
    QCOMPARE(lineOf(rig.game()), line);
    QVERIFY(rig.driver->memoryHeld() > 0);
}

// A reset under the shortest-line search starts it over from the level's start, with the
// player's moves gone as for the other search.
void SearchDriverTest::shortestLineResetWhileRunning() {
    const Setup setup{4, 46, 500, {{1, 2, 2}, {1, 4, 2}}, true};
    Rig rig(setup, /*showMoves=*/false);
    QCOMPARE(int(rig.game().searchStart), 3);
    QSignalSpy stopped(rig.driver.get(), &SearchDriver::searchStopped);
    rig.driver->onGoClicked();
    rig.driver->resetSearch();
    QVERIFY(stopped.wait(kStopTimeoutMs));
    QCOMPARE(rig.driver->searchState(), SearchState::solved);
    QCOMPARE(int(rig.game().searchStart), 1);
    QCOMPARE(int(rig.game().lastMove), 37);
    QVERIFY(isSolved(rig.game()));
}

// A line written by the shortest-line search may take blocks out of a home run, which the
// first-line search never does and cannot take back: such a move stays fixed when that search
// starts. Level 1: the solution's first six moves, then 2-1-1, which takes stack 2's only block.
void SearchDriverTest::firstLineSearchKeepsAMoveThatBrokeAHomeRun() {
    Rig rig(
        {1, 8, kSliceBudget, {{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1}, {3, 1, 2}, {2, 3, 2}}});
    Game& g = rig.session.game;
    QCOMPARE(int(g.stacks[2].homeRun), 1);
    commitPlayerMove(g, 2, 1, 1);
    g.searchStart = 1;  // as a line the search found leaves it
    rig.driver->enterSearchMode();
    QCOMPARE(int(g.searchStart), 8);
    QVERIFY(rig.goToStop());
    QCOMPARE(rig.driver->searchState(), SearchState::noSolution);
    QCOMPARE(int(g.moveNr), 8);
    QVERIFY(stacksFollowTheLine(g));
    for (int s = 1; s <= g.colors(); ++s) {
        Game derived = g;
        updateHomeRun(derived, s);
        updateTopRun(derived, s);
        QCOMPARE(g.stacks[s].homeRun, derived.stacks[s].homeRun);
        QCOMPARE(g.stacks[s].topRun, derived.stacks[s].topRun);
    }
}

void SearchDriverTest::destroyingTheDriverDuringASearchIsClean() {
    Rig rig(kLevel5);
    rig.driver->onGoClicked();
    QTRY_COMPARE_WITH_TIMEOUT(rig.view.message, kMsgSearching, kStopTimeoutMs);
    const size_t shownBefore = rig.view.shown.size();
    rig.driver.reset();
    QVERIFY(stacksFollowTheLine(rig.game()));
    QCoreApplication::processEvents();
    QCOMPARE(rig.view.shown.size(), shownBefore);
}

}  // namespace bt

QTEST_GUILESS_MAIN(bt::SearchDriverTest)
#include "search_driver_test.moc"
