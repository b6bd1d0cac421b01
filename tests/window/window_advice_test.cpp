// The shortest line, hints and the stuck warning in the real window: what the player sees.
#include <QRegularExpression>

#include "core/move_notation.h"
#include "core/shortest/position_verdict.h"
#include "core/shortest/shortest_search.h"
#include "ui/search/advisor.h"
#include "window_rig.h"

namespace {

// Generous: a sanitizer build on a busy machine searches many times slower.
constexpr int kSearchWaitMs = 240000;
constexpr int kAnswerWaitMs = 60000;
constexpr std::size_t kTestMemory = std::size_t{64} << 20;

// The length of a shortest line from the game's position, fixed moves included; 0 for none.
int shortestFrom(const bt::Game& g) {
    bt::ShortestSearch search(kTestMemory);
    search.start(g);
    while (search.run() == bt::ShortestOutcome::searching) {
    }
    return search.outcome() == bt::ShortestOutcome::shortest ? search.line().length : 0;
}

// A move made as the player makes it, on a copy.
bt::Game after(bt::Game g, const bt::Move& m) {
    bt::commitPlayerMove(g, m.src, m.dst, m.count);
    return g;
}

// Drags the top `count` blocks of `src` onto `dst`.
void dragMove(WindowRig& rig, const bt::Move& m) {
    const bt::Game& g = rig.game();
    rig.dragBlock(m.src, g.stacks[m.src].height - m.count + 1, m.dst, g.stacks[m.dst].height + 1);
}

// The first move the rules allow that is not `other`.
bt::Move firstAllowed(const bt::Game& g, const bt::Move& other) {
    for (int i = 1; i <= g.moveTableSize; ++i) {
        const bt::Move m = g.moveTable[i];
        if (m.src == other.src && m.dst == other.dst && m.count == other.count) continue;
        if (bt::checkPlayerMove(g, m.src, m.dst, m.count) == bt::MoveRule::ok) return m;
    }
    return {};
}

// The move a hint's text names.
bt::Move parseHint(const QString& text) {
    const QRegularExpression hint(
        QStringLiteral("^hint [^:]*: (\\d) blocks? from stack (\\d) to stack (\\d)$"));
    const QRegularExpressionMatch m = hint.match(text);
    return {static_cast<uint8_t>(m.captured(2).toInt()),
            static_cast<uint8_t>(m.captured(3).toInt()),
            static_cast<uint8_t>(m.captured(1).toInt())};
}

}  // namespace

class WindowAdviceTest : public QObject {
    Q_OBJECT

  private slots:
    // Level 4 in 37 moves, proven, goes into the move list and replays to the solved position.
    void shortestLineOnLevel4() {
        WindowRig rig;
        rig.show();
        rig.form.driver().setShortestMemory(kTestMemory);
        rig.level(4);
        QVERIFY(rig.shortestLineBox->isEnabled());
        rig.clickLeft(rig.shortestLineBox);
        QVERIFY(rig.shortestLineBox->isChecked());
        rig.mode(bt::GameMode::search);
        QVERIFY(!rig.shortestLineBox->isEnabled());  // like the rating test: set in "select.." only
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form.driver().running(), kSearchWaitMs);
        QCOMPARE(rig.message(), QStringLiteral("shortest line found: 37 moves"));
        const bt::Game found = rig.game();
        QCOMPARE(int(found.lastMove), 37);
        QVERIFY(bt::isSolved(found));
        QVERIFY(found.trialMoves > 0);
        QVERIFY(rig.boardShows(found));

        rig.mode(bt::GameMode::replay);
        bt::Game& g = rig.game();
        QCOMPARE(int(g.moveNr), 1);
        for (int i = 1; i <= 37; ++i) {
            const bt::Move m = g.moveOf(g.moveNr);
            QCOMPARE(bt::checkPlayerMove(g, m.src, m.dst, m.count), bt::MoveRule::ok);
            rig.key(Qt::Key_Space);
            rig.land();
        }
        QVERIFY(bt::isSolved(g));
        QVERIFY(rig.boardShows(g));
    }

    // The shortest line is rated by its length alone: while "shortest line" is checked, the
    // rating choice is shown as not applying, also after a round through another mode.
    void ratingDoesNotApplyToTheShortestLine() {
        WindowRig rig;
        rig.show();
        QVERIFY(rig.ratingGroup->isEnabled());
        rig.clickLeft(rig.shortestLineBox);
        QVERIFY(rig.shortestLineBox->isChecked());
        QVERIFY(!rig.ratingGroup->isEnabled());
        rig.clickLeft(rig.shortestLineBox);
        QVERIFY(rig.ratingGroup->isEnabled());
        rig.clickLeft(rig.shortestLineBox);
        rig.mode(bt::GameMode::play);
        QVERIFY(!rig.ratingGroup->isEnabled());
        rig.mode(bt::GameMode::select);
        QVERIFY(rig.shortestLineBox->isEnabled());
        QVERIFY(!rig.ratingGroup->isEnabled());
    }

    // The table of learnt bounds serves one game: choosing a level gives its memory back.
    void levelChangeGivesTheShortestSearchsMemoryBack() {
        WindowRig rig;
        rig.show();
        rig.form.driver().setShortestMemory(kTestMemory);
        rig.level(3);
        rig.clickLeft(rig.shortestLineBox);
        rig.mode(bt::GameMode::search);
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form.driver().running(), kSearchWaitMs);
        QVERIFY(rig.form.driver().memoryHeld() > 0);
        rig.mode(bt::GameMode::select);
        QVERIFY(rig.form.driver().memoryHeld() > 0);  // the same game: kept
        rig.level(2);
        QTRY_COMPARE(rig.form.driver().memoryHeld(), std::size_t{0});
    }

    // While it runs, the message line says how long a line must at least be; pause and go work
    // as for the first-line search.
    // While it runs, the message line says how long a line must at least be and, once one is
    // found, how long the best line so far is; pause and go work as for the first-line search.
    void shortestSearchShowsItsBoundAndPauses() {
        WindowRig rig;
        rig.show();
        rig.form.driver().setShortestMemory(kTestMemory);
        rig.level(7);
        rig.clickLeft(rig.shortestLineBox);
        rig.mode(bt::GameMode::search);
        rig.click(rig.goButton);
        const QRegularExpression progress(
            QStringLiteral("^searching in progress\\.\\.\\. no line under (\\d+) moves"
                           "(; best so far (\\d+))?$"));
        QTRY_VERIFY_WITH_TIMEOUT(progress.match(rig.message()).hasMatch(), kSearchWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!progress.match(rig.message()).captured(3).isEmpty(),
                                 kSearchWaitMs);
        const QRegularExpressionMatch named = progress.match(rig.message());
        QVERIFY(named.captured(1).toInt() <= named.captured(3).toInt());
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form.driver().running(), kSearchWaitMs);
        QCOMPARE(rig.message(), QStringLiteral("pauze"));
        QCOMPARE(rig.goButton->text(), QStringLiteral("go"));
        const int64_t paused = rig.game().trialMoves;
        rig.click(rig.goButton);
        QVERIFY(rig.form.driver().running());
        rig.form.driver().pauseAndWait();
        QVERIFY(rig.game().trialMoves > paused);
    }

    // Level 3 after two moves: H names the next move of a shortest line from there, and its
    // blocks blink once.
    void hintNamesAMoveOfAShortestLine() {
        WindowRig rig;
        rig.show();
        rig.level(3);
        rig.mode(bt::GameMode::play);
        dragMove(rig, {1, 2, 2});  // 3,2 from stack 1 onto the 3 of stack 2
        dragMove(rig, {3, 4, 2});  // 5,4 from stack 3 onto the 5 of stack 4
        QCOMPARE(int(rig.game().lastMove), 2);
        const bt::Game before = rig.game();

        rig.key(Qt::Key_H);
        const QRegularExpression hint(
            QStringLiteral("^hint \\(shortest\\): (\\d) blocks? from stack (\\d) to stack (\\d)$"));
        // The answer may be in already: on level 3 it takes a few milliseconds.
        QVERIFY2(rig.message() == QStringLiteral("looking for a hint...") ||
                     hint.match(rig.message()).hasMatch(),
                 qPrintable(rig.message()));
        QTRY_VERIFY_WITH_TIMEOUT(hint.match(rig.message()).hasMatch(), kAnswerWaitMs);
        const QRegularExpressionMatch m = hint.match(rig.message());
        const bt::Move move{static_cast<uint8_t>(m.captured(2).toInt()),
                            static_cast<uint8_t>(m.captured(3).toInt()),
                            static_cast<uint8_t>(m.captured(1).toInt())};
        QCOMPARE(bt::checkPlayerMove(before, move.src, move.dst, move.count), bt::MoveRule::ok);
        const int shortest = shortestFrom(before);
        QVERIFY(shortest > 2);
        QCOMPARE(shortestFrom(after(before, move)), shortest);

        // The blocks are gone from their slots for a moment, then back.
        QVERIFY(rig.board->blinking());
        QVERIFY(!rig.boardShows(rig.game()));
        QTRY_VERIFY(!rig.board->blinking());
        QVERIFY(rig.boardShows(rig.game()));
        QCOMPARE(rig.game().lastMove, before.lastMove);  // nothing else changed
    }

    // H asks with the fewest moves the level's start is proven to need, where the table of
    // minima has it proven: 68 on level 6, none on level 7 (85 to 88). A line of that length is
    // called shortest. H again at the same position gives the same hint at once, while the key
    // is handled, and its blocks blink again.
    void hintTakesTheLevelsMinimumAndRepeatsAtOnce_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("startMinimum");  // 0: none
        QTest::newRow("level 6") << 6 << 68;
        QTest::newRow("level 7") << 7 << 0;
    }
    void hintTakesTheLevelsMinimumAndRepeatsAtOnce() {
        QFETCH(int, level);
        QFETCH(int, startMinimum);
        WindowRig rig;
        rig.show();
        rig.level(level);
        rig.mode(bt::GameMode::play);
        std::optional<bt::AdvisorAnswer> answer;
        QObject::connect(&rig.form.controller().advisor(), &bt::Advisor::answered, &rig.form,
                         [&answer](const bt::AdvisorAnswer& a) { answer = a; });
        rig.key(Qt::Key_H);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), kAnswerWaitMs);
        QCOMPARE(answer->startMinimum.value_or(0), startMinimum);
        QCOMPARE(answer->verdict.verdict, bt::Verdict::solvable);
        const QString first = rig.message();
        QCOMPARE(first, QString::fromStdString(answer->text));
        // Helper threads make the line found vary on a busy machine; one of the minimum's
        // length is called shortest.
        if (answer->verdict.lineLength == startMinimum)
            QVERIFY2(first.startsWith(QStringLiteral("hint (shortest): ")), qPrintable(first));
        const bt::Move move = parseHint(first);
        QCOMPARE(bt::checkPlayerMove(rig.game(), move.src, move.dst, move.count), bt::MoveRule::ok);
        QTRY_VERIFY(!rig.board->blinking());

        answer.reset();
        rig.key(Qt::Key_H);
        QVERIFY(answer.has_value());
        QCOMPARE(rig.message(), first);
        QVERIFY(rig.board->blinking());
    }

    // With "warn when stuck", a move after which the game can no longer be won brings the
    // warning; a move that keeps it winnable says nothing.
    void stuckWarningAfterALosingMove() {
        WindowRig rig;
        rig.show();
        rig.level(2);
        rig.mode(bt::GameMode::play);
        QVERIFY(!rig.warnWhenStuckBox->isChecked());  // off at start-up
        rig.clickLeft(rig.warnWhenStuckBox);
        QVERIFY(rig.warnWhenStuckBox->isChecked());

        // From the start of level 2, one move that keeps a line within the limit and one that
        // does not, as the search proves them.
        const bt::Game start = rig.game();
        bt::Move winning{}, losing{};
        for (int i = 1; i <= start.moveTableSize; ++i) {
            const bt::Move m = start.moveTable[i];
            if (bt::checkPlayerMove(start, m.src, m.dst, m.count) != bt::MoveRule::ok) continue;
            (shortestFrom(after(start, m)) != 0 ? winning : losing) = m;
        }
        QVERIFY(winning.count != 0);
        QVERIFY(losing.count != 0);

        dragMove(rig, winning);
        QCOMPARE(int(rig.game().lastMove), 1);
        QTest::qWait(1000);
        QCOMPARE(rig.message(), QStringLiteral("player searches for solution"));

        rig.click(rig.backButton);
        rig.land();
        QCOMPARE(int(rig.game().lastMove), 0);
        dragMove(rig, losing);
        QCOMPARE(int(rig.game().lastMove), 1);
        QTRY_COMPARE_WITH_TIMEOUT(rig.message(),
                                  QStringLiteral("no solution from here; take back to move 1"),
                                  kAnswerWaitMs);
    }

    // Advice is about one position: a move, a take-back or a reset takes a hint off the line,
    // and a hint whose answer is dropped because the board moved on leaves no wait behind.
    void adviceGoesWithThePosition_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("awaitHint");  // the hint is on the line before the board changes
        QTest::addColumn<QString>("change");  // "move", "back" or "reset"
        QTest::newRow("level 1, move after the hint") << 1 << true << "move";
        QTest::newRow("level 1, take-back after the hint") << 1 << true << "back";
        QTest::newRow("level 1, reset after the hint") << 1 << true << "reset";
        QTest::newRow("level 7, move before the answer") << 7 << false << "move";
    }
    void adviceGoesWithThePosition() {
        QFETCH(int, level);
        QFETCH(bool, awaitHint);
        QFETCH(QString, change);
        WindowRig rig;
        rig.show();
        rig.level(level);
        rig.mode(bt::GameMode::play);
        if (change != QLatin1String("move")) {
            dragMove(rig, firstAllowed(rig.game(), {}));
            QCOMPARE(int(rig.game().lastMove), 1);
        }
        const QRegularExpression hint(QStringLiteral("^hint "));
        rig.key(Qt::Key_H);
        // A small level may answer while the key is still being handled.
        QVERIFY(rig.message() == QStringLiteral("looking for a hint...") ||
                (awaitHint && hint.match(rig.message()).hasMatch()));
        bt::Move hinted{};
        if (awaitHint) {
            QTRY_VERIFY_WITH_TIMEOUT(hint.match(rig.message()).hasMatch(), kAnswerWaitMs);
            hinted = parseHint(rig.message());
        }
        if (change == QLatin1String("move")) {
            dragMove(rig, firstAllowed(rig.game(), hinted));
            QCOMPARE(rig.message(), QStringLiteral("player searches for solution"));
        } else {
            rig.click(change == QLatin1String("back") ? rig.backButton : rig.resetButton);
            rig.land();
            QCOMPARE(int(rig.game().lastMove), 0);
        }
        QVERIFY(!hint.match(rig.message()).hasMatch());
        QVERIFY(rig.message() != QStringLiteral("looking for a hint..."));
        // The answer to the question asked before, if it still comes, is dropped.
        const QString after = rig.message();
        QTest::qWait(awaitHint ? 500 : 5000);
        QCOMPARE(rig.message(), after);
    }

    // The H key gives hints in the play mode only; elsewhere the window is as it was.
    void hintKeyOnlyInPlay() {
        WindowRig rig;
        rig.show();
        rig.mode(bt::GameMode::replay);
        const QString message = rig.message();
        rig.key(Qt::Key_H);
        QTest::qWait(200);
        QCOMPARE(rig.message(), message);
    }

    // A solved game has no next move to hint at: the congratulations stay.
    void hintKeyOnASolvedGame() {
        WindowRig rig;
        rig.show();
        rig.level(1);
        rig.mode(bt::GameMode::play);
        for (const char* move : {"1-3-2", "2-1-2", "3-2-2", "1-2-1", "3-1-2", "2-3-2", "1-2-1"})
            dragMove(rig, bt::parseMoves(move).moves.at(0));
        QVERIFY(bt::isSolved(rig.game()));
        const QString solved = rig.message();
        rig.key(Qt::Key_H);
        QTest::qWait(500);
        QCOMPARE(rig.message(), solved);
    }
};

QTEST_MAIN(WindowAdviceTest)
#include "window_advice_test.moc"
