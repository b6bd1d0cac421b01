// The main window: start-up, layout, modes, level buttons, keys, replay, flights and pixels.
#include <QButtonGroup>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/rating.h"
#include "ui/controls/event_label.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/window/window_messages.h"
#include "window_rig.h"

namespace {

// Pixel checks compare whole QRgb values. qRgb sets alpha to 255, so these constants match opaque
// pixels read from the grabs and bitmaps.
const QRgb kFormColor = qRgb(235, 235, 216);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kBlack = qRgb(0, 0, 0);

// Counts the pixels in r whose colour matches exactly; a near shade does not count. The loops run
// up to and including right() and bottom(), because QRect gives the last pixel inside there: a
// rectangle 54 wide and 26 high visits 1404 pixels. The rectangle must lie within the image, as
// QImage::pixel needs valid coordinates.
int countPixels(const QImage& img, const QRect& r, QRgb colour) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

}  // namespace

// Each test builds its own WindowRig, so no game, mode or checkbox state passes from one to the
// next. What does outlive a window is the place of the mouse pointer, which is why some tests end
// by moving it to bare form, and the process-wide URL handler, which the link test removes again.
class MainWindowTest : public QObject {
    Q_OBJECT

  public slots:
    // Has to be a slot taking one QUrl, because QDesktopServices finds it by its name and calls it
    // through the meta-object system.
    void openUrl(const QUrl& url) { openedUrls.append(url); }

  private:
    // Filled by openUrl in the order the links are opened; the link test empties it before its
    // first click.
    QList<QUrl> openedUrls;

  private slots:
    void startsInSelectModeAtLevel1() {
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        QCOMPARE(f.objectName(), QStringLiteral("form1"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Bricktowers-Puzzle"));
        QCOMPARE(f.size(), QSize(911, 633));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, which the
        // fixed pixel positions in the other tests rely on.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        // Button indexes start at 0 while levels start at 1, so button 0 stands for level 1. In
        // the mode grid, button 3 is the select mode.
        QCOMPARE(int(rig.levelButtons->buttonState(0)), int(bt::ButtonState::down));
        QCOMPARE(int(rig.modeButtons->buttonState(3)), int(bt::ButtonState::down));
        QCOMPARE(int(f.session().gameMode), int(bt::GameMode::select));
        // The limit starts at the top of its range: for level 1 the range is 5 to 8 and position,
        // text and game all say 8.
        QCOMPARE(rig.movesLimitSelector->minimum(), 5);
        QCOMPARE(rig.movesLimitSelector->maximum(), 8);
        QCOMPARE(rig.movesLimitSelector->position(), 8);
        QCOMPARE(rig.movesLimitText->text(), QStringLiteral("8"));
        QCOMPARE(int(rig.game().maxMoves), 8);
        QCOMPARE(rig.ratingButtons->checkedId(), 0);
        QCOMPARE(rig.game().ratingExponent, bt::ratingExponents[0]);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgWelcome));
        // The comparison above would follow any edit of the constant; the literal pins the wording
        // itself, greeting and prompt run together.
        QCOMPARE(
            rig.message(),
            QStringLiteral("Welcome at the \"Bricktowers\" puzzle.select level, moves limit ..."));
        QCOMPARE(rig.goButton->text(), QStringLiteral("GO"));
        QVERIFY(rig.goButton->isEnabled());
        QVERIFY(rig.backButton->isEnabled());
        QVERIFY(!rig.showNumbersBox->isChecked());
        QVERIFY(rig.showMovesBox->isChecked());
        // moveNr is the number of the move to be made next and lastMove the length of the move
        // list, so an untouched game has 1 and 0. After one move they are 2 and 1.
        QCOMPARE(int(rig.game().moveNr), 1);
        QCOMPARE(int(rig.game().lastMove), 0);
        QCOMPARE(int(rig.game().searchStart), 1);
        // Twelve entries match 3 source stacks, 2 other stacks to go to, and 1 or 2 blocks lifted:
        // 3 * 2 * 2.
        QCOMPARE(int(rig.game().moveTableSize), 12);
        QVERIFY(rig.boardShows(rig.game()));
        QCOMPARE(f.iconHighlight().highlightedTag(), uint8_t(0));
    }

    // The names are looked up in the hash of the test below, so a new row needs an entry there
    // under the same spelling. The rectangles are left, top, width and height, relative to the
    // control's parent.
    void controlsSitWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("lumdata") << "lumdata" << QRect(16, 8, 125, 30);
        QTest::newRow("open_image") << "open_image" << QRect(16, 48, 50, 46);
        QTest::newRow("save_image") << "save_image" << QRect(72, 48, 49, 40);
        QTest::newRow("print_image") << "print_image" << QRect(128, 48, 43, 37);
        QTest::newRow("setup_image") << "setup_image" << QRect(176, 56, 49, 26);
        QTest::newRow("menuBtn") << "menuBtn" << QRect(344, 8, 345, 40);
        QTest::newRow("gameselectBtn") << "gameselectBtn" << QRect(344, 56, 350, 40);
        QTest::newRow("maxmovetext") << "maxmovetext" << QRect(720, 24, 41, 25);
        // The up-down control adjoins the limit text: 720 + 41 = 761, with the same top and
        // height.
        QTest::newRow("maxmoveUpDown") << "maxmoveUpDown" << QRect(761, 24, 17, 25);
        QTest::newRow("helpBtn") << "helpBtn" << QRect(848, 24, 49, 30);
        QTest::newRow("gamebox") << "gamebox" << QRect(16, 104, 680, 400);
        QTest::newRow("movesbox") << "movesbox" << QRect(720, 64, 175, 440);
        QTest::newRow("msglabel") << "msglabel" << QRect(16, 512, 681, 25);
        QTest::newRow("ratingbox") << "ratingbox" << QRect(16, 544, 105, 81);
        QTest::newRow("numbershow") << "numbershow" << QRect(136, 560, 121, 17);
        QTest::newRow("blindbox") << "blindbox" << QRect(136, 592, 105, 17);
        QTest::newRow("resetBtn") << "resetBtn" << QRect(280, 560, 50, 30);
        QTest::newRow("backBtn") << "backBtn" << QRect(568, 560, 49, 30);
        QTest::newRow("goBtn") << "goBtn" << QRect(640, 560, 47, 30);
        QTest::newRow("statBtn") << "statBtn" << QRect(816, 560, 81, 30);
    }
    void controlsSitWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        WindowRig rig;
        const QHash<QString, QWidget*> controls = {
            {"lumdata", rig.logo},
            {"open_image", rig.openIcon},
            {"save_image", rig.saveIcon},
            {"print_image", rig.printIcon},
            {"setup_image", rig.printerSetupIcon},
            {"menuBtn", rig.modeButtons},
            {"gameselectBtn", rig.levelButtons},
            {"maxmovetext", rig.movesLimitText},
            {"maxmoveUpDown", rig.movesLimitSelector},
            {"helpBtn", rig.helpButton},
            {"gamebox", rig.board},
            {"movesbox", rig.movesPanel},
            {"msglabel", rig.messageLabel},
            {"ratingbox", rig.ratingGroup},
            {"numbershow", rig.showNumbersBox},
            {"blindbox", rig.showMovesBox},
            {"resetBtn", rig.resetButton},
            {"backBtn", rig.backButton},
            {"goBtn", rig.goButton},
            {"statBtn", rig.statisticsButton},
        };
        // QHash::value gives a null pointer for a name it lacks, and the result is used at once,
        // so the table rows and the hash must be kept in step.
        QCOMPARE(controls.value(name)->geometry(), geometry);
    }

    // The mode column holds the GameMode value: 0 play, 1 replay, 2 search, 3 select. Captions are
    // compared with their case, so the "GO" of play and select differs from the "go" of search.
    void modesSetControlsAndMessages_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("goEnabled");
        QTest::addColumn<QString>("goCaption");
        QTest::addColumn<bool>("backEnabled");
        QTest::addColumn<bool>("selectControls");
        QTest::addColumn<QString>("message");
        QTest::newRow("play") << 0 << false << "GO" << true << false
                              << "player searches for solution";
        QTest::newRow("replay") << 1 << true << "step" << true << false
                                << "click \"step\" or press <space> to replay";
        QTest::newRow("search") << 2 << true << "go" << false << false
                                << "click \"go\" to start search";
        // Coming back to select differs from start-up: the GO button is now disabled and the
        // message has lost its greeting.
        QTest::newRow("select again")
            << 3 << false << "GO" << false << true << "select level, moves limit ...";
    }
    // Each mode entered from play, so that every leave action and entry is seen.
    void modesSetControlsAndMessages() {
        QFETCH(int, mode);
        QFETCH(bool, goEnabled);
        QFETCH(QString, goCaption);
        QFETCH(bool, backEnabled);
        QFETCH(bool, selectControls);
        QFETCH(QString, message);
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        rig.mode(bt::GameMode::play);
        // Play is already entered by the line before, so its own row does not press the button a
        // second time.
        if (mode != int(bt::GameMode::play)) rig.mode(bt::GameMode(mode));
        QCOMPARE(int(f.session().gameMode), mode);
        QCOMPARE(int(rig.modeButtons->buttonState(bt::modeButton(bt::GameMode(mode)))),
                 int(bt::ButtonState::down));
        QCOMPARE(rig.goButton->isEnabled(), goEnabled);
        QCOMPARE(rig.goButton->text(), goCaption);
        QCOMPARE(rig.backButton->isEnabled(), backEnabled);
        // The level grid, the limit selector and the rating group are usable together or not at
        // all, hence the one flag. The limit's text shows the same state by its colour, black or
        // grey.
        QCOMPARE(rig.levelButtons->isEnabled(), selectControls);
        QCOMPARE(rig.movesLimitSelector->isEnabled(), selectControls);
        QCOMPARE(rig.ratingGroup->isEnabled(), selectControls);
        QCOMPARE(rig.movesLimitText->palette().color(QPalette::WindowText),
                 selectControls ? QColor(0, 0, 0) : QColor(128, 128, 128));
        QCOMPARE(rig.message(), message);
    }

    void levelChangeStartsAfreshWithTheFullLimit() {
        WindowRig rig;
        rig.show();
        rig.mode(bt::GameMode::play);
        // The arguments are source stack, source row, target stack and target row, with rows
        // counted from 1 at the bottom. Stack 2 holds two blocks at the start, so row 3 is its
        // first free slot.
        rig.dragBlock(1, 2, 2, 3);  // level 1: the 3 of stack 1 onto the 3 of stack 2
        QCOMPARE(int(rig.game().lastMove), 1);
        rig.mode(bt::GameMode::select);
        rig.level(3);
        QCOMPARE(int(rig.game().level), 3);
        QCOMPARE(int(rig.game().maxMoves), 32);
        // Five clicks from the full limit of level 3 give 32 - 5 = 27. The lowered value shows
        // below that coming back to the level restores the full 32 and not the last choice.
        for (int i = 0; i < 5; ++i) rig.click(rig.movesLimitSelector->downButton());
        QCOMPARE(rig.movesLimitText->text(), QStringLiteral("27"));
        QCOMPARE(int(rig.game().maxMoves), 27);
        // The range belongs to the level: here it becomes 11 to 18, and the limit jumps to the new
        // maximum.
        rig.level(2);
        QCOMPARE(rig.movesLimitSelector->minimum(), 11);
        QCOMPARE(rig.movesLimitSelector->maximum(), 18);
        QCOMPARE(int(rig.game().maxMoves), 18);
        rig.level(3);
        QCOMPARE(int(rig.game().maxMoves), 32);
        QCOMPARE(rig.movesLimitText->text(), QStringLiteral("32"));
        // The list was already emptied by the first level change; these lines show the state of a
        // fresh game, together with a move table sized for this level (40 entries against 12 at
        // level 1).
        QCOMPARE(int(rig.game().lastMove), 0);
        QCOMPARE(int(rig.game().moveNr), 1);
        QCOMPARE(int(rig.game().moveTableSize), 40);
        QCOMPARE(int(rig.levelButtons->buttonState(2)), int(bt::ButtonState::down));
        QVERIFY(rig.boardShows(rig.game()));
        // The rating choice outlives level changes.
        rig.clickLeft(rig.ratingButtons->button(2));
        // Unlike the moves limit, the rating survives: the checked id stays 2, and the new game
        // gets the exponent with the same index.
        rig.level(4);
        QCOMPARE(rig.ratingButtons->checkedId(), 2);
        QCOMPARE(rig.game().ratingExponent, bt::ratingExponents[2]);
    }

    void formPreviewsEveryKey_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("arrives");
        QTest::newRow("select") << 3 << "+5q"
                                << "5q";
        // The character codes decide: "Z" is 90, "[" is 91 and "a" is 97, and these pass, while
        // "{" is 123, one past "z", and is held back.
        QTest::newRow("select, signs between Z and a") << 3 << "Z[a{"
                                                       << "Z[a";
        QTest::newRow("play") << 0 << "+5q"
                              << "";
        QTest::newRow("search") << 2 << "5q"
                                << "";
    }
    // The keys go to the window while the edit has the focus, so what ends up in the edit is what
    // the form let through. In play and search none of the typed characters arrive, although the
    // edit is focused.
    void formPreviewsEveryKey() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, arrives);
        WindowRig rig;
        auto* edit = new QLineEdit(&rig.form);  // a control that takes typed characters
        edit->setGeometry(300, 20, 30, 20);
        rig.show();
        if (mode != int(bt::GameMode::select)) rig.mode(bt::GameMode(mode));
        // The focus is set after the mode click, which could otherwise come between, and is then
        // waited for, because the window system may grant it later.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        for (const QChar c : typed) QTest::keyClick(rig.window(), c.toLatin1());
        QCOMPARE(edit->text(), arrives);
    }

    // The controller's key map, without a window: what each mode makes of the keys it knows.
    void keyMapOfTheModes_data() {
        using bt::GameMode;
        using bt::KeyAction;
        // The typed column holds character codes, not Qt key values: 8 is backspace and 32 is
        // space. "pass" lets the key go on to the focused control, "swallow" ends it there.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("action");
        QTest::newRow("play backspace") << int(GameMode::play) << 8 << int(KeyAction::takeBack);
        QTest::newRow("play h") << int(GameMode::play) << int('h') << int(KeyAction::hint);
        QTest::newRow("play H") << int(GameMode::play) << int('H') << int(KeyAction::hint);
        QTest::newRow("play space") << int(GameMode::play) << 32 << int(KeyAction::swallow);
        QTest::newRow("play r") << int(GameMode::play) << int('r') << int(KeyAction::showRecords);
        QTest::newRow("replay backspace") << int(GameMode::replay) << 8 << int(KeyAction::stepBack);
        QTest::newRow("replay space") << int(GameMode::replay) << 32 << int(KeyAction::stepForward);
        QTest::newRow("replay h") << int(GameMode::replay) << int('h') << int(KeyAction::swallow);
        QTest::newRow("search space") << int(GameMode::search) << 32 << int(KeyAction::swallow);
        QTest::newRow("search R") << int(GameMode::search) << int('R')
                                  << int(KeyAction::showRecords);
        // Backspace passes in select, where it could be meant for a text control; in play and
        // replay the same key is a command.
        QTest::newRow("select backspace") << int(GameMode::select) << 8 << int(KeyAction::pass);
        QTest::newRow("select digit") << int(GameMode::select) << int('5') << int(KeyAction::pass);
        QTest::newRow("select space") << int(GameMode::select) << 32 << int(KeyAction::swallow);
        QTest::newRow("select z") << int(GameMode::select) << int('z') << int(KeyAction::pass);
        QTest::newRow("select {") << int(GameMode::select) << int('{') << int(KeyAction::swallow);
    }
    void keyMapOfTheModes() {
        QFETCH(int, mode);
        QFETCH(int, typed);
        QFETCH(int, action);
        // A plain function call without window or focus. The modifiers are empty in each row, so
        // keys held with Ctrl are outside this table.
        QCOMPARE(int(bt::keyAction(bt::GameMode(mode), typed, Qt::NoModifier)), action);
    }

    // Shows the two meanings of Backspace: in play it takes the move out of the list, in replay it
    // only moves the position back and leaves the list alone.
    void backspaceAndSpaceInPlayAndReplay() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::GameMode::play);
        rig.key(Qt::Key_Backspace);  // nothing to take back
        QCOMPARE(int(g.moveNr), 1);
        QVERIFY(!rig.form.session().animating);
        rig.dragBlock(1, 2, 2, 3);  // the 3 of stack 1 onto stack 2
        // The first move left one block on stack 1, so row 2 is the free slot there. After both
        // drags moveNr is 3.
        rig.dragBlock(3, 2, 1, 2);  // the 2 of stack 3 onto the 2 left on stack 1
        QCOMPARE(int(g.moveNr), 3);
        rig.key(Qt::Key_Backspace);
        QVERIFY(rig.form.session().animating);
        rig.key(Qt::Key_Backspace);  // typed ahead: played once the blocks land
        rig.key(Qt::Key_Space);      // typed ahead, and nothing in play
        // Landing the first flight plays the key waiting behind it, which starts the second one,
        // and that is landed too: moveNr goes 3, 2, 1 in this one call.
        rig.land();
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 0);
        // With the last move taken back the message line is empty, not the play mode's prompt.
        QCOMPARE(rig.message(), QString());
        QVERIFY(rig.boardShows(g));
        // Puts one move back into the list, so that the replay below has exactly one step to make.
        rig.dragBlock(1, 2, 2, 3);
        QCOMPARE(int(g.lastMove), 1);

        rig.mode(bt::GameMode::replay);
        // Entering the replay goes back to the start position while the list keeps its one move:
        // moveNr 1, lastMove 1.
        QCOMPARE(int(g.moveNr), 1);
        rig.key(Qt::Key_Backspace);  // at the start: nothing
        QVERIFY(!rig.form.session().animating);
        rig.key(Qt::Key_Space);
        QVERIFY(rig.form.session().animating);
        rig.key(Qt::Key_Space);  // typed ahead: at the end of the list when played, nothing
        rig.land();
        QCOMPARE(int(g.moveNr), 2);
        rig.key(Qt::Key_Space);  // at the end of the list: nothing
        QVERIFY(!rig.form.session().animating);
        rig.key(Qt::Key_Backspace);
        rig.land();
        QCOMPARE(int(g.moveNr), 1);
        // The step back left the move in the list, where a take-back in play would have brought
        // lastMove to 0.
        QCOMPARE(int(g.lastMove), 1);
        QVERIFY(rig.boardShows(g));
    }

    // One Backspace has two things to do here: end the drag with the held block back on its stack,
    // then take back the move made before it.
    void takeBackDuringADragPutsTheDraggedBlocksBack() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::GameMode::play);
        rig.dragBlock(1, 2, 2, 3);
        rig.startDrag(1, 1, 3, 3);  // the 2 of stack 1, still held
        QCOMPARE(int(rig.board->dragState()), int(bt::DragState::dragging));
        rig.key(Qt::Key_Backspace);
        QCOMPARE(int(rig.board->dragState()), int(bt::DragState::idle));
        rig.land();
        // The button is still down from the drag, so the release comes only now. It must not count
        // as a drop, although it happens over a stack.
        QTest::mouseRelease(rig.window(), Qt::LeftButton, {}, rig.slotCentre(3, 3));
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 0);
        // Stack 1 has its two blocks again: the one that was held and the one that the take-back
        // returned.
        QCOMPARE(int(g.stacks[1].height), 2);
        QVERIFY(rig.boardShows(g));
        // The board bitmap has the stacks without anything in the air, so equal bitmaps mean that
        // no floating block is left in the view.
        QVERIFY(rig.board->canvas().viewBitmap() == rig.board->canvas().boardBitmap());
    }

    // Leaving the replay at move 5 of 12 keeps moves 1..4; play goes on from there.
    void leavingReplayCutsTheListAtTheMoveShown() {
        WindowRig rig;
        rig.show();
        // The game is prepared on a copy and against a NullView, so the window learns of it only
        // through applyLoadedGame. The limit of 30, below the level's full 32, shows that the
        // loaded value wins over the level's default.
        bt::Game loaded = rig.game();
        bt::NullView quiet;
        bt::setUpLevel(loaded, quiet, 3);
        loaded.maxMoves = 30;
        loaded.ratingItem = 1;
        makeMoves(loaded, 12);
        // A second copy, since its move list is needed for comparison after the window's own list
        // has been cut.
        const bt::Game original = loaded;
        rig.form.applyLoadedGame(loaded);
        bt::Game& g = rig.game();
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::replay));
        QCOMPARE(int(rig.modeButtons->buttonState(1)), int(bt::ButtonState::down));
        QCOMPARE(int(rig.levelButtons->buttonState(2)), int(bt::ButtonState::down));
        QCOMPARE(int(g.maxMoves), 30);
        QCOMPARE(rig.movesLimitText->text(), QStringLiteral("30"));
        QCOMPARE(rig.ratingButtons->checkedId(), 1);
        QCOMPARE(g.ratingExponent, bt::ratingExponents[1]);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgReplayMode));
        QCOMPARE(int(g.moveNr), 1);
        // Loading ends in the replay mode at move 1, so four steps lead to move 5.
        for (int i = 0; i < 4; ++i) {
            rig.click(rig.goButton);
            rig.land();
        }
        QCOMPARE(int(g.moveNr), 5);
        rig.mode(bt::GameMode::play);
        // Moves from the shown position on are dropped: lastMove becomes moveNr - 1, here 5 - 1 =
        // 4.
        QCOMPARE(int(g.lastMove), 4);
        QCOMPARE(int(g.moveNr), 5);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(int(g.moveList[i].moveIndex), int(original.moveList[i].moveIndex));
        // Index 0 marks an empty list entry; real moves refer to a table that starts at 1. The
        // tail must be cleared, not just left behind the end of the list.
        for (int i = 5; i <= 12; ++i) QCOMPARE(int(g.moveList[i].moveIndex), 0);
        QVERIFY(rig.boardShows(g));

        // Lets makeMoves find a playable fifth move on a copy, then makes that same move in the
        // window with the mouse, so the test needs no knowledge of the position.
        bt::Game next = g;
        makeMoves(next, 1);
        const bt::Move e = next.moveOf(5);
        // Lifting e.count blocks means grabbing the lowest of them. With a height of 4 and a count
        // of 2 that is row 4 - 2 + 1 = 3.
        const int srcRow = g.stacks[e.src].height - e.count + 1;
        rig.dragBlock(e.src, srcRow, e.dst, g.stacks[e.dst].height + 1);
        QCOMPARE(int(g.moveNr), 6);
        QCOMPARE(int(g.lastMove), 5);
        // Equal table indexes mean the same source, target and block count, so the drag made the
        // very move found on the copy.
        QCOMPARE(int(g.moveList[5].moveIndex), int(next.moveList[5].moveIndex));
    }

    // A flight ticks only in play and replay: a mode change lands it, and commands work on.
    void modeChangeLandsAFlight_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("play to search") << 0 << 2;
        QTest::newRow("play to select") << 0 << 3;
        QTest::newRow("replay to select") << 1 << 3;
        QTest::newRow("replay to play") << 1 << 0;
    }
    // One move is made first, because both kinds of flight need one: play takes it back and replay
    // steps over it.
    void modeChangeLandsAFlight() {
        QFETCH(int, from);
        QFETCH(int, to);
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::GameMode::play);
        rig.dragBlock(1, 2, 2, 3);
        if (from == int(bt::GameMode::replay)) {
            rig.mode(bt::GameMode::replay);
            rig.key(Qt::Key_Space);
        } else {
            rig.key(Qt::Key_Backspace);
        }
        QVERIFY(rig.form.session().animating);
        rig.mode(bt::GameMode(to));
        QVERIFY(!rig.form.session().animating);
        QVERIFY(!rig.board->flying());
        QVERIFY(rig.boardShows(g));
        // Holds for both kinds of flight once landed. A take-back leaves moveNr 1 and lastMove 0;
        // a replay step runs to its end and leaves 2 and 1.
        QCOMPARE(int(g.lastMove), int(g.moveNr) - 1);
        // The reset shows that commands are accepted again; they would have no effect if the
        // flight were still thought to be on.
        rig.click(rig.resetButton);
        QCOMPARE(int(g.moveNr), 1);
        QVERIFY(rig.boardShows(g));
    }

    // Reset goes to the start position in both modes, but what happens to the move list depends on
    // the mode.
    void resetByMode() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::GameMode::play);
        rig.dragBlock(1, 2, 2, 3);
        rig.click(rig.resetButton);  // play: the list goes
        QCOMPARE(int(g.lastMove), 0);
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgPlayMode));
        rig.dragBlock(1, 2, 2, 3);
        rig.mode(bt::GameMode::replay);
        // One step forward first, so that the reset has a position to return from.
        rig.key(Qt::Key_Space);
        rig.land();
        rig.click(rig.resetButton);  // replay: the list stays, the replay starts again
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 1);
        // The list entry is compared with the table index of one block from stack 1 to stack 2, so
        // the move itself is still there and not just the count.
        QCOMPARE(int(g.moveList[1].moveIndex), bt::moveTableIndex(g, 1, 2, 1));
        QVERIFY(rig.boardShows(g));
        rig.mode(bt::GameMode::select);
        QCOMPARE(int(g.lastMove), 0);  // replay left at move 1
        rig.click(rig.resetButton);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgSelectMode));
    }

    // A reset in the select mode shows the start position; play then goes on from there with
    // a list that ends there, and the replay still has the whole list.
    void playAfterASelectModeResetStartsFromTheStart() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::GameMode::play);
        rig.dragBlock(1, 2, 2, 3);
        // Play is left with moveNr 2 and lastMove 1. The reset then changes only the position,
        // which leaves moveNr 1 with a list of one move, a state in which the two no longer match.
        rig.mode(bt::GameMode::select);
        rig.click(rig.resetButton);
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 1);
        // Entering the replay from that state must not cut the list, otherwise there would be
        // nothing to step through.
        rig.mode(bt::GameMode::replay);
        QCOMPARE(int(g.lastMove), 1);
        rig.key(Qt::Key_Space);
        rig.land();
        rig.mode(bt::GameMode::select);  // the replay left at its end keeps the list
        QCOMPARE(int(g.lastMove), 1);
        rig.click(rig.resetButton);
        // Entering play does cut it, to moveNr - 1 = 0 moves, and empties the first entry as well.
        rig.mode(bt::GameMode::play);
        QCOMPARE(int(g.lastMove), 0);
        QCOMPARE(int(g.searchStart), 1);
        QCOMPARE(int(g.moveList[1].moveIndex), 0);
    }

    void smallControls() {
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        rig.click(rig.movesLimitSelector->downButton());
        QCOMPARE(int(rig.game().maxMoves), 7);
        // From 7 the first click goes back to 8 and the second is held at the maximum.
        rig.click(rig.movesLimitSelector->upButton());
        rig.click(rig.movesLimitSelector->upButton());  // stays at the top of the range
        QCOMPARE(int(rig.game().maxMoves), 8);
        QCOMPARE(rig.movesLimitText->text(), QStringLiteral("8"));
        rig.clickLeft(rig.ratingButtons->button(3));
        QCOMPARE(int(rig.game().ratingItem), 3);
        QCOMPARE(rig.game().ratingExponent, bt::ratingExponents[3]);

        // Held by value: a QImage copy keeps its pixels when the canvas is redrawn later, which a
        // reference would not.
        const QImage before = rig.board->canvas().viewBitmap();
        rig.clickLeft(rig.showNumbersBox);
        QVERIFY(f.session().showNumbers);
        QVERIFY(rig.board->canvas().viewBitmap() != before);  // numbers on the blocks
        // A click on the box must leave the focus elsewhere.
        QVERIFY(!rig.showNumbersBox->hasFocus());
        rig.clickLeft(rig.showNumbersBox);
        QVERIFY(rig.board->canvas().viewBitmap() == before);
    }

    void webAddressLabel() {
        WindowRig rig;
        rig.show();
        // fromUserInput supplies a scheme if the text has none. The handler is registered for that
        // scheme, so it has to be taken from the finished URL.
        const QUrl address = QUrl::fromUserInput(bt::MainWindow::webAddress());
        // From here on QDesktopServices::openUrl calls the slot of this object for the scheme, and
        // no browser starts.
        QDesktopServices::setUrlHandler(address.scheme(), this, "openUrl");
        openedUrls.clear();
        bt::MainWindow& f = rig.form;
        QVERIFY(rig.link->font().bold());
        QCOMPARE(rig.link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        emit rig.link->entered();  // as the label reports the mouse
        QCOMPARE(rig.link->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(rig.link->font().underline());
        QVERIFY(!rig.link->font().bold());
        emit rig.link->left();
        // Leaving restores the blue but not the first look: the label starts bold, and after one
        // visit of the mouse it is neither bold nor underlined.
        QCOMPARE(rig.link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!rig.link->font().underline());
        QVERIFY(!rig.link->font().bold());
        rig.click(rig.link);
        QCOMPARE(openedUrls, QList<QUrl>{address});
        QTest::mouseMove(rig.window(), QPoint(100, 99));  // off the label: blue again

        // The flag is set by hand, without a real flight. Hovering then leaves the colour blue,
        // and the click opens nothing, so the count stays at the one URL from before.
        f.session().animating = true;  // as while blocks fly
        emit rig.link->entered();      // as the label reports the mouse
        rig.click(rig.link);
        f.session().animating = false;
        QCOMPARE(rig.link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(openedUrls.size(), 1);
        // The registration is global to the process and would otherwise go on pointing at this
        // object after the test.
        QDesktopServices::unsetUrlHandler(address.scheme());
    }

    void fileIconHighlightFrame() {
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        // Takes a new grab of the whole form at each call, so it sees the frame as it is after the
        // latest mouse move.
        auto frameShown = [&f](QPoint p) { return f.grab().toImage().pixel(p) == kBlue; };
        QTest::mouseMove(rig.window(), QPoint(40, 70));  // over the open icon
        QCOMPARE(f.iconHighlight().highlightedTag(), uint8_t(1));
        // The frame lies up to two pixels outside the icon, with its right and bottom edges
        // included. The open icon is at 16, 48 and measures 50 by 46, so its last pixel is 65, 93:
        // two less gives 14, 46 and two more gives 67, 95.
        QCOMPARE(f.iconHighlight().highlightRect(), (bt::PixelRect{14, 46, 67, 95}));
        QVERIFY(frameShown(QPoint(14, 70)));
        QVERIFY(frameShown(QPoint(15, 70)));
        QVERIFY(frameShown(QPoint(67, 70)));
        QVERIFY(frameShown(QPoint(40, 95)));
        // Together with the hits at 14 and 15 this bounds the left side: nothing is drawn outside
        // the rectangle.
        QVERIFY(!frameShown(QPoint(13, 70)));

        QTest::mouseMove(rig.window(), QPoint(90, 60));  // over the save icon
        QCOMPARE(f.iconHighlight().highlightedTag(), uint8_t(2));
        QCOMPARE(f.iconHighlight().highlightRect(), (bt::PixelRect{70, 46, 122, 89}));
        QVERIFY(frameShown(QPoint(70, 60)));
        // Moving to the next icon must also wipe the old frame; this point was blue a moment ago.
        QCOMPARE(f.grab().toImage().pixel(14, 70), kFormColor);

        QTest::mouseMove(rig.window(), QPoint(100, 99));  // the bare form
        QCOMPARE(f.iconHighlight().highlightedTag(), uint8_t(0));
        QCOMPARE(f.grab().toImage().pixel(70, 60), kFormColor);

        QTest::mouseMove(rig.window(), QPoint(190, 70));  // printer setup
        QCOMPARE(f.iconHighlight().highlightedTag(), uint8_t(4));
        // A move within the same icon must keep the highlight and not switch it off.
        QTest::mouseMove(rig.window(), QPoint(192, 71));  // the same icon again
        QCOMPARE(f.iconHighlight().highlightedTag(), uint8_t(4));
        QCOMPARE(f.iconHighlight().highlightRect(), (bt::PixelRect{174, 54, 226, 83}));
    }

    // The moves panel's marker as the window shows it: the red triangle beside row 1 at
    // start-up, after a level change and on entering play, with the frame's edge on the rows
    // without it.
    void movesMarkerOnTheWindow() {
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        // The panel's origin in form coordinates, because the probes read a grab of the whole
        // form.
        const QPoint panel = rig.movesPanel->mapTo(&f, QPoint(0, 0));
        // The row whose left strip shows the marker's widest column; 0 for none, -1 for several.
        auto markerRow = [&]() {
            const QImage grab = f.grab().toImage();
            int found = 0;
            for (int row = 1; row <= 20; ++row) {
                // Rows are 20 pixels high and the first starts 30 below the panel's top. With the
                // panel at 64, row 1 starts at 94 and row 2 at 114.
                const int top = panel.y() + 20 * row + 10;
                const bool red = grab.pixel(panel.x() + 1, top + 8) == kRed &&
                                 grab.pixel(panel.x() + 9, top + 8) == kRed &&
                                 grab.pixel(panel.x() + 1, top) == kRed;
                if (!red) {
                    // A row without the marker must show the plain frame edge. Remains of an old
                    // marker make the result -1, so a marker that moved without being erased fails
                    // the test too.
                    if (grab.pixel(panel.x() + 4, top + 8) != qRgb(223, 223, 223)) return -1;
                    continue;
                }
                if (found) return -1;
                found = row;
            }
            return found;
        };
        QCOMPARE(markerRow(), 1);
        rig.level(4);
        QCOMPARE(markerRow(), 1);
        rig.mode(bt::GameMode::play);
        QCOMPARE(markerRow(), 1);
        const bt::Game& g = rig.game();
        // Searches the move table, which starts at 1, for a move the rules allow and makes it by
        // mouse. The loop ends as soon as lastMove leaves 0, so just one move is made.
        for (int i = 1; i <= g.moveTableSize && g.lastMove == 0; ++i) {
            const bt::Move e = g.moveTable[i];
            if (bt::checkPlayerMove(g, e.src, e.dst, e.count) != bt::MoveRule::ok) continue;
            rig.dragBlock(e.src, g.stacks[e.src].height - e.count + 1, e.dst,
                          g.stacks[e.dst].height + 1);
        }
        QCOMPARE(int(g.lastMove), 1);
        // The marker stands at the move to be made next: after one move that is row 2.
        QCOMPARE(markerRow(), 2);
        rig.mode(bt::GameMode::select);
        rig.level(2);
        QCOMPARE(markerRow(), 1);
        rig.mode(bt::GameMode::play);
        QCOMPARE(markerRow(), 1);
        // The pointer stays where it is for the next window: not over the same button.
        QTest::mouseMove(rig.window(), QPoint(100, 99));
    }

    // "show numbers" clicked while blocks fly: the board layer keeps them in the air (their
    // landing slots and the slots they left empty, or the slots of a refused drop hatched) until
    // they land, and they land with the numbers as the box now says.
    void showNumbersUnderAFlight_data() {
        QTest::addColumn<QString>("flight");
        QTest::addColumn<bool>("numbersBefore");
        // Three kinds of flight, each with the box going on and going off, give six rows.
        for (const char* flight : {"replay step", "take-back", "refused drop"}) {
            QTest::addRow("%s, numbers turned on", flight) << flight << false;
            QTest::addRow("%s, numbers turned off", flight) << flight << true;
        }
    }
    void showNumbersUnderAFlight() {
        QFETCH(QString, flight);
        QFETCH(bool, numbersBefore);
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        bt::Game& g = rig.game();
        // Set before the level is chosen, so that the start position is already drawn in the
        // wanted style.
        rig.showNumbersBox->setChecked(numbersBefore);
        rig.level(3);
        if (flight == "refused drop") {
            rig.mode(bt::GameMode::play);
            // The pair on stack 1 (rows 3 and 4), let go outside the board box.
            rig.startDrag(1, 3, 1, 3);
            // The point is in board coordinates and mapped to the form, since the mouse events go
            // to the window. A drop there is refused and sends the pair flying back.
            const QPoint outside = rig.board->mapTo(&f, QPoint(20, 20));
            QTest::mouseMove(rig.window(), outside);
            QTest::mouseRelease(rig.window(), Qt::LeftButton, {}, outside);
        } else {
            rig.mode(bt::GameMode::play);
            // The moves are put into the game directly, without flights; entering the replay then
            // returns to the start position.
            makeMoves(g, 2);
            rig.mode(bt::GameMode::replay);
            if (flight == "take-back") {
                // Steps to the end of the list, so that leaving the replay cuts nothing and play
                // has a move to take back.
                for (int i = 0; i < 2; ++i) {
                    rig.key(Qt::Key_Space);
                    rig.land();
                }
                rig.mode(bt::GameMode::play);
                rig.key(Qt::Key_Backspace);
            } else {
                rig.key(Qt::Key_Space);
            }
        }
        QVERIFY(rig.board->flying());
        // Copied while the blocks are in the air, because the stacks, rows and colours in it are
        // still needed after the landing.
        const bt::Flight air = rig.board->flight();
        const bool returning = flight == "refused drop";
        // Two ticks bring the blocks on their way, so the click comes in mid-flight and not at the
        // start.
        for (int tick = 0; tick < 2; ++tick) rig.board->flightStep();

        rig.clickLeft(rig.showNumbersBox);
        QCOMPARE(rig.showNumbersBox->isChecked(), !numbersBefore);
        QVERIFY(rig.board->flying());
        // A reference to the canvas's own bitmap: the checks before and after the landing read its
        // current pixels, not a snapshot.
        const QImage& board = rig.board->canvas().boardBitmap();
        const QRgb empty = bt::toQColor(bt::colorTable[0]).rgb();
        for (int i = 0; i < air.count; ++i) {
            const bt::PixelRect from = rig.board->blockRect(air.srcStack, air.srcRow + i);
            const bt::PixelRect to = rig.board->blockRect(air.dstStack, air.dstRow + i);
            if (returning) {
                const int x = from.left + 10;
                // Hatch lines run where x and y differ by a multiple of 4, and the mask finds the
                // first such y from the top inset down. With x = 30 and an inset top of 40, (30 -
                // 40) & 3 is 2, so y = 42 and 42 - 30 = 12. The pixel to the right is off the line
                // and shows the block's face.
                const int y = from.top + 10 + ((x - from.top - 10) & 3);  // on a hatch line
                QCOMPARE(board.pixel(x, y), empty);
                QVERIFY(board.pixel(x + 1, y) != empty);
            } else {
                // In a real move both ends are blank in the board layer, the slots left behind and
                // those not yet reached, because the flying blocks are drawn above it.
                QCOMPARE(board.pixel(from.left + 10, from.top + 10), empty);
                QCOMPARE(board.pixel(to.left + 10, to.top + 10), empty);
                QCOMPARE(board.pixel(to.left + 2, to.top + 15), empty);  // no outline either
            }
        }

        rig.land();
        QVERIFY(!rig.board->flying());
        // Entry i belongs to row dstRow + i, so color1 is the lower block of a pair.
        const uint8_t colors[2] = {air.color1, air.color2};
        for (int i = 0; i < air.count; ++i) {
            const bt::PixelRect to = rig.board->blockRect(air.dstStack, air.dstRow + i);
            // Stays inside the block's outline, so that black found here can only come from a
            // number. Its top left corner is clear of the digits and gives the face colour.
            const QRect inside(to.left + 3, to.top + 2, 54, 26);
            QCOMPARE(board.pixel(inside.topLeft()), bt::toQColor(bt::colorTable[colors[i]]).rgb());
            // The click inverted the box, so numbers are expected exactly where they were off
            // before.
            QCOMPARE(countPixels(board, inside, kBlack) > 0, !numbersBefore);
            // A refused drop has no emptied slots to check, as the blocks are back where they came
            // from.
            if (!returning) {
                const bt::PixelRect from = rig.board->blockRect(air.srcStack, air.srcRow + i);
                QCOMPARE(board.pixel(from.left + 10, from.top + 10), empty);
            }
        }
        QVERIFY(rig.board->canvas().viewBitmap() == board);
        QVERIFY(rig.boardShows(g));
        QTest::mouseMove(rig.window(), QPoint(100, 99));
    }

    // Numbers toggled while the mouse holds a pair: the lifted slots stay hatched, and the pair
    // lands with the numbers the box now asks for.
    void showNumbersUnderADrag() {
        WindowRig rig;
        rig.show();
        rig.level(3);
        rig.mode(bt::GameMode::play);
        // Level 3 starts with 5,4,3,2 on stack 1 and 1,5,4,3 on stack 2: the pair 3,2 fits.
        rig.startDrag(1, 3, 2, 5);
        QCOMPARE(int(rig.board->dragState()), 1);
        rig.showNumbersBox->setChecked(true);  // the mouse is held: the box is set as a click would
        const QImage& board = rig.board->canvas().boardBitmap();
        const QRgb empty = bt::toQColor(bt::colorTable[0]).rgb();
        for (int row = 3; row <= 4; ++row) {
            const bt::PixelRect r = rig.board->blockRect(1, row);
            const int x = r.left + 10;
            // Picks a y on a hatch line for this x; the pixel beside it must still show the block,
            // so the slot is hatched and not blank.
            const int y = r.top + 10 + ((x - r.top - 10) & 3);
            QCOMPARE(board.pixel(x, y), empty);
            QVERIFY(board.pixel(x + 1, y) != empty);
        }
        QTest::mouseRelease(rig.window(), Qt::LeftButton, {}, rig.slotCentre(2, 5));
        QCOMPARE(int(rig.game().lastMove), 1);
        // The pair lies on top of four blocks, in rows 5 and 6. Black pixels inside them show that
        // the numbers chosen during the drag were drawn at the drop.
        for (int row = 5; row <= 6; ++row) {
            const bt::PixelRect r = rig.board->blockRect(2, row);
            QVERIFY(countPixels(board, QRect(r.left + 3, r.top + 2, 54, 26), kBlack) > 0);
        }
        QVERIFY(rig.boardShows(rig.game()));
        QTest::mouseMove(rig.window(), QPoint(100, 99));
    }

    // The board's view layer lies at (16, 104) of the window; a disabled level button's
    // caption is silver.
    void windowPixels() {
        WindowRig rig;
        rig.show();
        bt::MainWindow& f = rig.form;
        // Both sides are brought to one format, since QImages of different formats do not compare
        // equal even with the same picture.
        const QImage grab = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& view = rig.board->canvas().viewBitmap();
        QCOMPARE(grab.copy(16, 104, 680, 400), view.convertToFormat(QImage::Format_RGB32));
        // The columns just left and right of the board, 15 and 696, must be bare form: the layer
        // is neither shifted nor too wide.
        QCOMPARE(grab.pixel(15, 104), kFormColor);
        QCOMPARE(grab.pixel(16 + 680, 104), kFormColor);

        // Three pixels are taken off each side to leave the button's edge out of the count. The
        // rectangle is in the grid's own coordinates.
        const QRect level1 = rig.levelButtons->buttonRect(0).adjusted(3, 3, -3, -3);
        // A lower bound instead of an exact number, because the pixels of a caption depend on the
        // font and its rendering.
        QVERIFY(countPixels(rig.levelButtons->canvasImage(), level1, kBlack) > 10);
        QCOMPARE(countPixels(rig.levelButtons->canvasImage(), level1, kSilver), 0);
        rig.mode(bt::GameMode::play);
        // Retried for a while, so that a repaint that waits for the event loop still counts.
        QTRY_VERIFY(countPixels(rig.levelButtons->canvasImage(), level1, kSilver) > 10);
        QCOMPARE(countPixels(rig.levelButtons->canvasImage(), level1, kBlack), 0);
        const QImage disabled = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Shifted by the grid's place in the form, 344, 56, to find the same caption in the
        // window's grab.
        QVERIFY(countPixels(disabled, level1.translated(344, 56), kSilver) > 10);
    }
};

// Makes the application object and runs the private slots as tests, each with the rows of the slot
// that adds _data to its name. The moc output is included below because a class with Q_OBJECT is
// defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
