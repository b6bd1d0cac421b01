// The search mode of the main window: go, pause, reset, refusals, and the line found.
#include <QDesktopServices>

#include "core/solver.h"
#include "ui/controls/moves_limit_selector.h"
#include "window_rig.h"

// Generous: a sanitizer build on a busy machine searches many times slower.
constexpr int kSearchWaitMs = 120000;

// Drives the search through real clicks and reads the outcome back from the message line, the go
// button's caption, the board and the session's game. Each test builds its own WindowRig, so no
// search state passes from one to the next. The usual path is enterSearch(), a click on go, then
// polling running() until the search stops by itself or at a pause; only then are trial counts and
// lines compared with exact figures.
class WindowSearchTest : public QObject {
    Q_OBJECT

  public slots:
    // Called by name through the meta-object once it is set as the URL handler, so it has to be a
    // slot. It is a public one because Qt Test runs the private slots as tests.
    void openUrl(const QUrl&) { ++urlsOpened; }

  private:
    // Lives as long as the test object, not one test, so a test that reads it sets it to 0 first.
    int urlsOpened = 0;

    // Select mode: a level, the moves limit lowered by `down` steps, "show moves" set; then
    // the search mode.
    static void enterSearch(WindowRig& rig, int level, int down = 0, bool showMoves = true) {
        // Level 1 is not clicked: the tests count on a new window starting there.
        if (level != 1) rig.level(level);
        for (int i = 0; i < down; ++i) rig.click(rig.movesLimitSelector->downButton());
        // A click toggles the box, so it is clicked only when its state differs from the one
        // wanted.
        if (rig.showMovesBox->isChecked() != showMoves) rig.clickLeft(rig.showMovesBox);
        rig.mode(bt::GameMode::search);
    }
    static bool running(WindowRig& rig) { return rig.form.driver().running(); }

  private slots:
    // The figures are the solver tool's (bricktowers-solve) for the same level and limit.
    void searchThroughTheGoButtonMatchesTheSolverTool_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("down");
        QTest::addColumn<bool>("showMoves");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("moves");
        QTest::addColumn<qint64>("trials");
        QTest::addColumn<QString>("line");
        QTest::newRow("level 1") << 1 << 0 << true << "puzzle solved" << 7 << qint64(7)
                                 << "1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1";
        // Carried-on moves marked "L" count as moves of their own: "3-4-2 3-4-1L" is two of the
        // 15.
        const QString level2 =
            "1-4-2 3-1-2 2-1-1 2-3-2 4-3-2 1-3-2 1-2-2 4-2-2 4-1-1 3-4-2 3-4-1L 3-2-2 3-1-2 "
            "2-3-2 2-3-1L";
        QTest::newRow("level 2") << 2 << 0 << true << "puzzle solved" << 15 << qint64(31) << level2;
        // The same figures as the row above: whether moves are shown must change neither the
        // search nor its line.
        QTest::newRow("level 2, moves not shown")
            << 2 << 0 << false << "puzzle solved" << 15 << qint64(31) << level2;
        // The 15-move line does not fit in a limit of 11. A search that ends without a solution
        // leaves no partial line behind, hence 0 moves and an empty line, while its trials still
        // count.
        QTest::newRow("level 2, limit 11")
            << 2 << 7 << true << "no solution" << 0 << qint64(678) << "";
    }
    void searchThroughTheGoButtonMatchesTheSolverTool() {
        QFETCH(int, level);
        QFETCH(int, down);
        QFETCH(bool, showMoves);
        QFETCH(QString, message);
        QFETCH(int, moves);
        QFETCH(qint64, trials);
        QFETCH(QString, line);
        WindowRig rig;
        rig.show();
        enterSearch(rig, level, down, showMoves);
        QCOMPARE(rig.message(), QStringLiteral("click \"go\" to start search"));
        QCOMPARE(rig.goButton->text(), QStringLiteral("go"));
        rig.click(rig.goButton);
        // The click returns while the search still runs; this macro keeps handling events between
        // its checks, so the window can take in the result.
        QTRY_VERIFY_WITH_TIMEOUT(!running(rig), kSearchWaitMs);
        bt::Game& g = rig.game();
        QCOMPARE(rig.message(), message);
        QCOMPARE(rig.goButton->text(), QStringLiteral("go"));
        QCOMPARE(int(g.lastMove), moves);
        QCOMPARE(g.trialMoves, trials);
        QCOMPARE(QString::fromStdString(lineOf(g)), line);
        // The final position and line are on the screen, also when the moves were not shown.
        QVERIFY(rig.boardShows(g));
        // Addresses are compared, not contents: the panel and the window must show the session's
        // own game, not a copy of it.
        QCOMPARE(rig.movesPanel->game(), &g);
        QCOMPARE(&rig.form.shownGame(), &g);
        // Without a solution there is no line to replay.
        if (moves == 0) return;

        QVERIFY(bt::isSolved(g));
        rig.mode(bt::GameMode::replay);
        QVERIFY(rig.boardShows(g));
        QCOMPARE(int(g.moveNr), 1);
        for (int i = 0; i < moves; ++i) {
            // In the replay mode the same button plays one move. Its flight is landed by hand
            // before the next click, so the test does not wait for the animation timer.
            rig.click(rig.goButton);
            rig.land();
        }
        // moveNr is the number of the next move to play, so after a whole line of 15 it is 16.
        QCOMPARE(int(g.moveNr), moves + 1);
        QVERIFY(bt::isSolved(g));
        QVERIFY(rig.boardShows(g));
    }

    // Level 4 with limit 30 ends without a solution after 12 slices; the tool's figures for a
    // stop after the first slice and for the whole search. A pause counts no trial twice.
    void goPauseGoCountsEveryTrialOnce() {
        WindowRig rig;
        rig.show();
        // On level 4, 16 clicks down bring the limit to 30, which the next check confirms; the
        // trial figures below hold for that limit only.
        enterSearch(rig, 4, 16);
        QCOMPARE(int(rig.game().maxMoves), 30);
        rig.form.driver().setStopAfter(1);  // pause at the first slice boundary
        rig.click(rig.goButton);
        QCOMPARE(rig.goButton->text(), QStringLiteral("pause"));
        QTRY_VERIFY_WITH_TIMEOUT(!running(rig), kSearchWaitMs);
        bt::Game& g = rig.game();
        QCOMPARE(rig.message(), QStringLiteral("pauze"));
        QCOMPARE(rig.goButton->text(), QStringLiteral("go"));
        QCOMPARE(g.trialMoves, qint64(118919));
        // A pause keeps the line as far as it was built, here 12 moves, and the board must show
        // that position.
        QCOMPARE(int(g.lastMove), 12);
        QVERIFY(rig.boardShows(g));
        // Lifts the stop, so the second go runs on to the end of the search.
        rig.form.driver().setStopAfter(0);
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!running(rig), kSearchWaitMs);
        QCOMPARE(rig.message(), QStringLiteral("no solution"));
        // The total includes the 118919 trials from before the pause, so the second go adds
        // 1257214. Starting over without clearing the count, or losing the first slice, would give
        // another sum.
        QCOMPARE(g.trialMoves, qint64(1376133));
    }

    // The pause asked for with the go button itself; the search may also have ended first.
    void goButtonPausesAndContinues() {
        WindowRig rig;
        rig.show();
        enterSearch(rig, 4, 16);
        rig.click(rig.goButton);
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!running(rig), kSearchWaitMs);
        // The state is still none when the search stopped without a result, which means it was
        // paused. If it had already ended, there is nothing to continue and the final checks apply
        // at once; both ways must reach the same total.
        if (rig.form.driver().searchState() == bt::SearchState::none) {
            QCOMPARE(rig.message(), QStringLiteral("pauze"));
            QCOMPARE(rig.goButton->text(), QStringLiteral("go"));
            rig.click(rig.goButton);
            QTRY_VERIFY_WITH_TIMEOUT(!running(rig), kSearchWaitMs);
        }
        QCOMPARE(rig.message(), QStringLiteral("no solution"));
        QCOMPARE(rig.game().trialMoves, qint64(1376133));
        QVERIFY(rig.boardShows(rig.game()));
    }

    void modeChangeRefusedWhileASearchRuns() {
        WindowRig rig;
        rig.show();
        // Sends https links to openUrl() for this test, so a click that got through would be
        // counted instead of opening a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        urlsOpened = 0;
        enterSearch(rig, 7);
        rig.click(rig.goButton);
        QVERIFY(running(rig));
        for (bt::GameMode m : {bt::GameMode::play, bt::GameMode::replay, bt::GameMode::select}) {
            rig.mode(m);
            QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::search));
            // The refused click must not leave its mark on the buttons either: search stays down
            // and the other one flat.
            QCOMPARE(int(rig.modeButtons->buttonState(bt::modeButton(bt::GameMode::search))),
                     int(bt::ButtonState::down));
            QCOMPARE(int(rig.modeButtons->buttonState(static_cast<uint8_t>(m))),
                     int(bt::ButtonState::flat));
        }
        QCOMPARE(rig.goButton->text(), QStringLiteral("pause"));
        QVERIFY(rig.goButton->isEnabled());
        // The link, too, must do nothing while the search runs.
        rig.click(rig.link);
        QCOMPARE(urlsOpened, 0);
        // The handler is registered for the whole application, so it is taken out again once the
        // link has been checked.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        // Returns with the search stopped, so the message can be compared without polling. The
        // mode change refused above must now go through.
        rig.form.driver().pauseAndWait();
        QCOMPARE(rig.message(), QStringLiteral("pauze"));
        rig.mode(bt::GameMode::play);
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::play));
        // The play mode takes over at the end of the partial line: the next move number is one
        // past the last move made.
        QCOMPARE(int(rig.game().lastMove), int(rig.game().moveNr) - 1);
        QVERIFY(rig.boardShows(rig.game()));
    }

    void resetWhilePausedClearsTheSearch() {
        WindowRig rig;
        rig.show();
        enterSearch(rig, 4, 16);
        rig.form.driver().setStopAfter(1);
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!running(rig), kSearchWaitMs);
        // Makes sure there is a partial line to clear; otherwise the zeros below would prove
        // nothing.
        QVERIFY(rig.game().lastMove > 0);
        rig.click(rig.resetButton);
        bt::Game& g = rig.game();
        QCOMPARE(int(g.lastMove), 0);
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.searchStart), 1);
        QCOMPARE(g.trialMoves, qint64(0));
        // The same message as on entering the search mode: the next go starts afresh instead of
        // continuing.
        QCOMPARE(rig.message(), QStringLiteral("click \"go\" to start search"));
        QCOMPARE(rig.goButton->text(), QStringLiteral("go"));
        QVERIFY(rig.boardShows(g));
    }

    // A reset under a running search leaves it running, with its counters.
    void resetWhileRunningCarriesOn() {
        WindowRig rig;
        rig.show();
        enterSearch(rig, 7);
        rig.click(rig.goButton);
        rig.click(rig.resetButton);
        QVERIFY(running(rig));
        QCOMPARE(rig.goButton->text(), QStringLiteral("pause"));
        rig.form.driver().pauseAndWait();
        QCOMPARE(rig.message(), QStringLiteral("pauze"));
        // Trials above zero after the pause show that the reset did not wipe the running count.
        QVERIFY(rig.game().trialMoves > 0);
        QCOMPARE(int(rig.game().searchStart), 1);
        QVERIFY(rig.boardShows(rig.game()));
    }

    // A game read from a file replaces the one a running search works on: the search stops
    // first, and the window shows the loaded game in the replay mode.
    void loadedGameReplacesARunningSearch() {
        WindowRig rig;
        rig.show();
        // A copy, so setting up level 2 and making moves on it leaves the window's own game alone
        // until it is handed over.
        bt::Game loaded = rig.game();
        bt::NullView quiet;
        bt::setUpLevel(loaded, quiet, 2);
        loaded.maxMoves = 15;
        makeMoves(loaded, 3);
        enterSearch(rig, 7);
        rig.click(rig.goButton);
        QVERIFY(running(rig));
        // Hands the game over directly, without a file or a dialog. The search must have stopped
        // by the time this returns, as the next line checks without waiting.
        rig.form.applyLoadedGame(loaded);
        QVERIFY(!running(rig));
        bt::Game& g = rig.game();
        QCOMPARE(int(g.level), 2);
        QCOMPARE(int(g.lastMove), 3);
        // The three moves are kept but the game is rewound to before the first, ready to replay;
        // three presses of space then bring moveNr to 4.
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.maxMoves), 15);
        QCOMPARE(lineOf(g), lineOf(loaded));
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::replay));
        QCOMPARE(rig.goButton->text(), QStringLiteral("step"));
        QCOMPARE(rig.message(), QStringLiteral("click \"step\" or press <space> to replay"));
        QCOMPARE(rig.movesPanel->game(), &g);
        QVERIFY(rig.boardShows(g));
        for (int i = 0; i < 3; ++i) {
            rig.key(Qt::Key_Space);
            rig.land();
        }
        QCOMPARE(int(g.moveNr), 4);
    }

    void closingTheWindowStopsTheSearch() {
        WindowRig rig;
        rig.show();
        enterSearch(rig, 7);
        rig.click(rig.goButton);
        QVERIFY(running(rig));
        rig.form.close();
        QVERIFY(!running(rig));
        // Wherever the search was cut off, the game must be left consistent, with the next move
        // number one past the last move made.
        QCOMPARE(int(rig.game().lastMove), int(rig.game().moveNr) - 1);
    }
};

// Supplies main() with an application object and runs the private slots. The .moc include after it
// is needed because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(WindowSearchTest)
#include "window_search_test.moc"
