// Playing with the keys on the real window: picks, drops, Esc, take-back, redo, keys typed
// while blocks fly, and the keys that press a focused control.
#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>

#include "ui/board/key_selection.h"
#include "ui/window/window_messages.h"
#include "window_rig.h"

namespace {

// Level 1 starts with the stacks (bottom first) 1: 2 3, 2: 1 3, 3: 1 2, four rows each.
//
// A script of words: a digit is that key; "esc", "bs" and "space" are Escape, Backspace and
// Space; "^z", "^y" and "^Z" are Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z; "land" lands a flight;
// "press" presses and releases the mouse on the board where no block is; "limit" uses the moves
// limit up.
void runScript(WindowRig& rig, const QString& script) {
    for (const QString& word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.size() == 1 && word.at(0).isDigit()) {
            rig.key(Qt::Key(Qt::Key_0 + word.toInt()));
        } else if (word == QLatin1String("esc")) {
            rig.key(Qt::Key_Escape);
        } else if (word == QLatin1String("bs")) {
            rig.key(Qt::Key_Backspace);
        } else if (word == QLatin1String("space")) {
            rig.key(Qt::Key_Space);
        } else if (word == QLatin1String("^z")) {
            QTest::keyClick(rig.window(), Qt::Key_Z, Qt::ControlModifier);
        } else if (word == QLatin1String("^y")) {
            QTest::keyClick(rig.window(), Qt::Key_Y, Qt::ControlModifier);
        } else if (word == QLatin1String("^Z")) {
            QTest::keyClick(rig.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (word == QLatin1String("land")) {
            QVERIFY2(rig.board->flying(), "no flight to land");
            rig.land();
        } else if (word == QLatin1String("press")) {
            const QPoint p = rig.board->mapTo(&rig.form, QPoint(3, 3));
            QTest::mouseClick(rig.window(), Qt::LeftButton, {}, p);
        } else if (word == QLatin1String("limit")) {
            rig.game().maxMoves = static_cast<uint8_t>(rig.game().moveNr - 1);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown word ") + word));
        }
    }
}

// The play mode on a fresh window. The pointer first goes elsewhere: a window made where the last
// one was would otherwise see no move before the click on the mode button.
void enterPlay(WindowRig& rig) {
    rig.show();
    QTest::mouseMove(rig.window(), QPoint(5, 5));
    rig.mode(bt::GameMode::play);
    QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::play));
}

QString text(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

class KeyPlayTest : public QObject {
    Q_OBJECT

  private slots:
    void keySequences_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("line");   // the moves made, as "src-dst-count"
        QTest::addColumn<int>("heldStack");  // 0: nothing held
        QTest::addColumn<int>("heldCount");
        QTest::addColumn<QString>("message");  // "-": whatever it says
        const QString wrong = text(bt::moveRuleText(bt::MoveRule::wrongColor));
        QTest::newRow("pick") << "1"
                              << "" << 1 << 1 << text(bt::kMsgPlayMode);
        QTest::newRow("take two") << "1 1"
                                  << "" << 1 << 2 << "-";
        QTest::newRow("a third time one again") << "1 1 1"
                                                << "" << 1 << 1 << "-";
        QTest::newRow("pair not liftable: stays one") << "2 2 2"
                                                      << "" << 2 << 1 << "-";
        QTest::newRow("drop one") << "1 2 land"
                                  << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("drop two") << "1 1 3 land"
                                  << "1-3-2" << 0 << 0 << "-";
        QTest::newRow("refused drop") << "1 3"
                                      << "" << 0 << 0 << wrong;
        QTest::newRow("refused pair") << "2 2 3"
                                      << "" << 0 << 0 << wrong;
        QTest::newRow("after a refusal a new pick") << "1 3 1 1 3 land"
                                                    << "1-3-2" << 0 << 0 << "-";
        QTest::newRow("esc puts back") << "1 1 esc"
                                       << "" << 0 << 0 << "-";
        QTest::newRow("esc with nothing held") << "esc 1"
                                               << "" << 1 << 1 << "-";
        QTest::newRow("no such stack") << "4 9 1 4"
                                       << "" << 1 << 1 << "-";
        QTest::newRow("empty stack")
            << "1 1 3 land 1"
            << "1-3-2" << 0 << 0 << text(bt::moveRuleText(bt::MoveRule::tooFewBlocks));
        QTest::newRow("moves limit at the pick") << "1 2 land limit 3"
                                                 << "1-2-1" << 0 << 0 << text(bt::kMsgMovesLimit);
        QTest::newRow("mouse press drops the selection") << "1 1 press"
                                                         << "" << 0 << 0 << "-";
        QTest::newRow("a command drops the selection") << "1 1 bs"
                                                       << "" << 0 << 0 << "-";
        // Keys typed during a flight are played in order when it lands; "land" lands the
        // flights they start too.
        QTest::newRow("keys during a flight") << "1 2 3 1 ^z esc land"
                                              << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("a move typed ahead") << "1 2 3 1 land"
                                            << "1-2-1 3-1-1" << 0 << 0 << "-";
        // Stack 2's top block alone has nowhere to go: the pair is lifted.
        QTest::newRow("a pick typed ahead stays held") << "1 1 3 2 land"
                                                       << "1-3-2" << 2 << 2 << "-";
        QTest::newRow("a mouse press drops the keys typed ahead") << "1 2 3 1 press land"
                                                                  << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("sixteen keys typed ahead, the rest swallowed")
            << "1 2 esc esc esc esc esc esc esc esc esc esc esc esc esc esc esc esc 3 1 land"
            << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("fifteen keys typed ahead and a pick")
            << "1 2 esc esc esc esc esc esc esc esc esc esc esc esc esc esc 3 land"
            << "1-2-1" << 3 << 1 << "-";
        QTest::newRow("ctrl+z takes back") << "1 2 land ^z land"
                                           << "" << 0 << 0 << "";
        QTest::newRow("ctrl+z drops a selection first") << "1 2 land 3 ^z land"
                                                        << "" << 0 << 0 << "";
        QTest::newRow("redo chain") << "1 1 3 land 2 2 1 land ^z land ^z land ^y land ^Z land"
                                    << "1-3-2 2-1-2" << 0 << 0 << "-";
        QTest::newRow("redo stops at the end") << "1 2 land ^z land ^y land ^y ^Z"
                                               << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("redo after backspace") << "1 2 land bs land ^y land"
                                              << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("redo ends the selection") << "1 2 land ^z land 2 ^y land"
                                                 << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("redo refused by the limit") << "1 1 3 land 2 2 1 land ^z land limit ^y"
                                                   << "1-3-2" << 0 << 0 << text(bt::kMsgMovesLimit);
        QTest::newRow("a new move cuts the redo tail")
            << "1 1 3 land 2 2 1 land ^z land ^z land 1 2 land ^y"
            << "1-2-1" << 0 << 0 << "-";
        QTest::newRow("the cut tail stays forgotten")
            << "1 1 3 land ^z land 1 2 land ^z land ^y land ^y"
            << "1-2-1" << 0 << 0 << "-";
    }
    void keySequences() {
        QFETCH(QString, script);
        QFETCH(QString, line);
        QFETCH(int, heldStack);
        QFETCH(int, heldCount);
        QFETCH(QString, message);
        WindowRig rig;
        enterPlay(rig);
        runScript(rig, script);
        const bt::Game& g = rig.game();
        QCOMPARE(QString::fromStdString(lineOf(g)), line);
        QCOMPARE(int(g.moveNr), int(g.lastMove) + 1);
        QVERIFY(!rig.board->flying());
        const bt::KeySelection& keys = rig.board->keys();
        QCOMPARE(keys.stack(), heldStack);
        QCOMPARE(keys.count(), heldCount);
        if (message != QLatin1String("-")) QCOMPARE(rig.message(), message);
        if (heldStack == 0) {
            // Nothing in the air: the screen shows the stacks, neither hatched nor floating.
            QVERIFY(rig.boardShows(g));
            QVERIFY(rig.board->canvas().viewBitmap() == rig.board->canvas().boardBitmap());
        }
    }

    // Held blocks look as in a drag: their slots hatched, the blocks floating above them.
    void heldBlocksLookLifted() {
        WindowRig rig;
        enterPlay(rig);
        const bt::Game& g = rig.game();
        const QImage before = rig.board->canvas().viewBitmap();
        for (const int count : {1, 2}) {
            rig.key(Qt::Key_1);
            QCOMPARE(rig.board->keys().count(), count);
            const QImage& view = rig.board->canvas().viewBitmap();
            const int lower = g.stacks[1].height - count + 1;
            const bt::PixelRect slot = rig.board->blockRect(1, lower);
            const QRgb face = bt::toQColor(bt::colorTable[g.stacks[1].blocks[lower]]).rgb();
            const QRgb blank = bt::toQColor(bt::colorTable[0]).rgb();
            // Below the floating picture the lower slot shows its hatching.
            const int y = slot.top + 24;
            const int x = slot.left + 8 + ((y - slot.left - 8) & 3);
            QCOMPARE(view.pixel(x, y), blank);
            QCOMPARE(view.pixel(x + 1, y), face);
            // The lower block floats above its slot.
            QCOMPARE(view.pixel(slot.left + 30, slot.top - 5), face);
        }
        // Redrawn with numbers, the held blocks stay hatched and in the air.
        const QImage held = rig.board->canvas().viewBitmap();
        rig.showNumbersBox->setChecked(true);
        rig.showNumbersBox->setChecked(false);
        QVERIFY(rig.board->canvas().viewBitmap() == held);
        rig.key(Qt::Key_Escape);
        QVERIFY(rig.board->canvas().viewBitmap() == before);
    }

    // Another mode forgets what could be redone; keys there act as before, Ctrl+Z as Backspace.
    void otherModes() {
        WindowRig rig;
        enterPlay(rig);
        bt::Game& g = rig.game();
        runScript(rig, QStringLiteral("1 2 land 3 1 land ^z land"));
        QCOMPARE(QString::fromStdString(lineOf(g)), QStringLiteral("1-2-1"));
        rig.mode(bt::GameMode::replay);
        QCOMPARE(int(g.moveNr), 1);
        runScript(rig, QStringLiteral("1 2 space land"));
        QCOMPARE(int(g.moveNr), 2);
        runScript(rig, QStringLiteral("^z land"));
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 1);
        runScript(rig, QStringLiteral("^y space land"));
        QCOMPARE(int(g.moveNr), 2);
        QCOMPARE(rig.message(), text(bt::kMsgReplayMode));

        // Back in play where the take-back left the game: the mode change forgot it.
        rig.mode(bt::GameMode::play);
        runScript(rig, QStringLiteral("^y"));
        QVERIFY(!rig.board->flying());
        QCOMPARE(QString::fromStdString(lineOf(g)), QStringLiteral("1-2-1"));

        rig.mode(bt::GameMode::search);
        runScript(rig, QStringLiteral("1 2 ^z"));
        QVERIFY(!rig.board->flying());
        QCOMPARE(rig.board->keys().stack(), 0);

        rig.mode(bt::GameMode::select);
        auto* edit = new QLineEdit(&rig.form);  // a control that takes typed characters
        edit->setGeometry(300, 20, 30, 20);
        edit->show();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        runScript(rig, QStringLiteral("1 2 ^z 3"));
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QCOMPARE(rig.board->keys().stack(), 0);
    }

    // Level 7's flights last long enough for a player to type the next move during one: typed
    // 40 ms apart, "1 1 2 3 3 4" makes two moves.
    void typedAheadOnLevel7() {
        WindowRig rig;
        rig.show();
        QTest::mouseMove(rig.window(), QPoint(5, 5));
        rig.level(7);
        rig.mode(bt::GameMode::play);
        for (const Qt::Key k : {Qt::Key_1, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_3, Qt::Key_4}) {
            rig.key(k);
            if (k == Qt::Key_3) QVERIFY(rig.board->flying());  // typed ahead, not after
            QTest::qWait(40);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!rig.board->flying() && rig.game().lastMove == 2, 20000);
        QCOMPARE(QString::fromStdString(lineOf(rig.game())), QStringLiteral("1-2-2 3-4-2"));
        QVERIFY(rig.boardShows(rig.game()));
    }

    // Level 1 solved by keys alone: the congratulations, as after a drag.
    // Return and Space on the focused control, by the mode: a click on it, or the mode's own
    // Space (the replay's step) wherever the focus is.
    void focusedControlTakesTheClick_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("expected");
        const int select = int(bt::GameMode::select), play = int(bt::GameMode::play),
                  replay = int(bt::GameMode::replay);
        QTest::newRow("level grid: right, space")
            << "gameselectBtn" << select << QList<int>{Qt::Key_Right, Qt::Key_Space} << "level 2";
        QTest::newRow("mode grid: home, return")
            << "menuBtn" << select << QList<int>{Qt::Key_Home, Qt::Key_Return} << "mode 0";
        QTest::newRow("mode grid in replay: space steps")
            << "menuBtn" << replay << QList<int>{Qt::Key_Home, Qt::Key_Space} << "mode 1 move 2";
        QTest::newRow("help: return")
            << "helpBtn" << play << QList<int>{Qt::Key_Return} << "helpBtn clicked";
        QTest::newRow("statistics: space")
            << "statBtn" << play << QList<int>{Qt::Key_Space} << "statBtn clicked";
        QTest::newRow("open icon: space")
            << "open_image" << play << QList<int>{Qt::Key_Space} << "open_image clicked";
        QTest::newRow("link: return")
            << "Label3" << select << QList<int>{Qt::Key_Return} << "Label3 clicked";
    }
    void focusedControlTakesTheClick() {
        QFETCH(QString, control);
        QFETCH(int, mode);
        QFETCH(QList<int>, keys);
        QFETCH(QString, expected);
        WindowRig rig;
        rig.show();
        if (mode == int(bt::GameMode::replay)) {
            enterPlay(rig);
            runScript(rig, QStringLiteral("1 1 3 land"));
        }
        if (mode != int(bt::GameMode::select)) rig.mode(bt::GameMode(mode));
        auto* w = rig.form.findChild<QWidget*>(control);
        QVERIFY(w != nullptr);
        QStringList seen;
        // The window's own handlers are not reached: no dialog or browser opens in the test.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->disconnect();
            connect(button, &QAbstractButton::clicked, [&] { seen << control + " clicked"; });
        }
        if (auto* label = qobject_cast<bt::EventLabel*>(w)) {
            label->disconnect();
            connect(label, &bt::EventLabel::clicked, [&] { seen << control + " clicked"; });
        }
        w->setFocus(Qt::TabFocusReason);
        for (int k : keys) rig.key(Qt::Key(k));
        rig.land();
        if (qobject_cast<bt::ButtonGrid*>(w)) {
            seen << (control == QLatin1String("gameselectBtn")
                         ? QStringLiteral("level %1").arg(rig.game().level)
                         : QStringLiteral("mode %1").arg(int(rig.form.session().gameMode)));
            if (mode == int(bt::GameMode::replay))
                seen.last() += QStringLiteral(" move %1").arg(rig.game().moveNr);
            QVERIFY2(w->hasFocus(), "the keyboard's press moved the focus away");
        }
        QCOMPARE(seen, QStringList{expected});
    }

    void solvesLevel1() {
        WindowRig rig;
        enterPlay(rig);
        runScript(rig, QStringLiteral("1 1 3 land 2 2 1 land 3 3 2 land 1 2 land 3 3 1 land "
                                      "2 2 3 land 1 2 land"));
        QCOMPARE(QString::fromStdString(lineOf(rig.game())),
                 QStringLiteral("1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1"));
        QVERIFY(bt::isSolved(rig.game()));
        QCOMPARE(rig.message(), text(bt::kMsgSolvedByPlayer));
    }
};

QTEST_MAIN(KeyPlayTest)
#include "key_play_test.moc"
