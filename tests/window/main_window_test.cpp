// The main window: start-up, layout, modes, level buttons, keys, replay, flights and pixels.
#include <QButtonGroup>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/rating.h"
#include "ui/event_label.h"
#include "ui/moves_limit_selector.h"
#include "ui/window_messages.h"
#include "window_rig.h"

namespace {

const QRgb kFormColor = qRgb(235, 235, 216);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kBlack = qRgb(0, 0, 0);

int countPixels(const QImage& img, const QRect& r, QRgb colour) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  public slots:
    void openUrl(const QUrl& url) { openedUrls.append(url); }

  private:
    QList<QUrl> openedUrls;

  private slots:
    void startsInSelectModeAtLevel1() {
        WindowRig rig;
        rig.show();
        bt::Tform1& f = rig.form;
        QCOMPARE(f.objectName(), QStringLiteral("form1"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Bricktowers-Puzzle"));
        QCOMPARE(f.size(), QSize(911, 633));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(int(rig.gameselectBtn->btnStatus(0)), int(bt::stDown));
        QCOMPARE(int(rig.menuBtn->btnStatus(3)), int(bt::stDown));
        QCOMPARE(int(f.session().gameMode), int(bt::modeSelect));
        QCOMPARE(rig.maxmoveUpDown->Min(), 5);
        QCOMPARE(rig.maxmoveUpDown->Max(), 8);
        QCOMPARE(rig.maxmoveUpDown->Position(), 8);
        QCOMPARE(rig.maxmovetext->text(), QStringLiteral("8"));
        QCOMPARE(int(rig.game().maxMoves), 8);
        QCOMPARE(rig.ratingItems->checkedId(), 0);
        QCOMPARE(rig.game().ratingExponent, bt::ratingExponents[0]);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgWelcome));
        QCOMPARE(
            rig.message(),
            QStringLiteral("Welcome at the \"Bricktowers\" puzzle.select level, moves limit ..."));
        QCOMPARE(rig.goBtn->text(), QStringLiteral("GO"));
        QVERIFY(rig.goBtn->isEnabled());
        QVERIFY(rig.backBtn->isEnabled());
        QVERIFY(!rig.numbershow->isChecked());
        QVERIFY(rig.blindbox->isChecked());
        QCOMPARE(int(rig.game().moveNr), 1);
        QCOMPARE(int(rig.game().lastMove), 0);
        QCOMPARE(int(rig.game().searchStart), 1);
        QCOMPARE(int(rig.game().moveTableSize), 12);
        QVERIFY(rig.boardShows(rig.game()));
        QCOMPARE(f.iconHighlight().hiliteTag(), uint8_t(0));
    }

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
            {"lumdata", rig.lumdata},
            {"open_image", rig.open_image},
            {"save_image", rig.save_image},
            {"print_image", rig.print_image},
            {"setup_image", rig.setup_image},
            {"menuBtn", rig.menuBtn},
            {"gameselectBtn", rig.gameselectBtn},
            {"maxmovetext", rig.maxmovetext},
            {"maxmoveUpDown", rig.maxmoveUpDown},
            {"helpBtn", rig.helpBtn},
            {"gamebox", rig.gamebox},
            {"movesbox", rig.movesbox},
            {"msglabel", rig.msglabel},
            {"ratingbox", rig.ratingbox},
            {"numbershow", rig.numbershow},
            {"blindbox", rig.blindbox},
            {"resetBtn", rig.resetBtn},
            {"backBtn", rig.backBtn},
            {"goBtn", rig.goBtn},
            {"statBtn", rig.statBtn},
        };
        QCOMPARE(controls.value(name)->geometry(), geometry);
    }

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
        bt::Tform1& f = rig.form;
        rig.mode(bt::modePlay);
        if (mode != bt::modePlay) rig.mode(mode);
        QCOMPARE(int(f.session().gameMode), mode);
        QCOMPARE(int(rig.menuBtn->btnStatus(static_cast<uint8_t>(mode))), int(bt::stDown));
        QCOMPARE(rig.goBtn->isEnabled(), goEnabled);
        QCOMPARE(rig.goBtn->text(), goCaption);
        QCOMPARE(rig.backBtn->isEnabled(), backEnabled);
        QCOMPARE(rig.gameselectBtn->isEnabled(), selectControls);
        QCOMPARE(rig.maxmoveUpDown->isEnabled(), selectControls);
        QCOMPARE(rig.ratingbox->isEnabled(), selectControls);
        QCOMPARE(rig.maxmovetext->palette().color(QPalette::WindowText),
                 selectControls ? QColor(0, 0, 0) : QColor(128, 128, 128));
        QCOMPARE(rig.message(), message);
    }

    void levelChangeStartsAfreshWithTheFullLimit() {
        WindowRig rig;
        rig.show();
        rig.mode(bt::modePlay);
        rig.dragBlock(1, 2, 2, 3);  // level 1: the 3 of stack 1 onto the 3 of stack 2
        QCOMPARE(int(rig.game().lastMove), 1);
        rig.mode(bt::modeSelect);
        rig.level(3);
        QCOMPARE(int(rig.game().level), 3);
        QCOMPARE(int(rig.game().maxMoves), 32);
        for (int i = 0; i < 5; ++i) rig.click(rig.maxmoveUpDown->downButton());
        QCOMPARE(rig.maxmovetext->text(), QStringLiteral("27"));
        QCOMPARE(int(rig.game().maxMoves), 27);
        rig.level(2);
        QCOMPARE(rig.maxmoveUpDown->Min(), 11);
        QCOMPARE(rig.maxmoveUpDown->Max(), 18);
        QCOMPARE(int(rig.game().maxMoves), 18);
        rig.level(3);
        QCOMPARE(int(rig.game().maxMoves), 32);
        QCOMPARE(rig.maxmovetext->text(), QStringLiteral("32"));
        QCOMPARE(int(rig.game().lastMove), 0);
        QCOMPARE(int(rig.game().moveNr), 1);
        QCOMPARE(int(rig.game().moveTableSize), 40);
        QCOMPARE(int(rig.gameselectBtn->btnStatus(2)), int(bt::stDown));
        QVERIFY(rig.boardShows(rig.game()));
        // The rating choice outlives level changes.
        rig.clickLeft(rig.ratingItems->button(2));
        rig.level(4);
        QCOMPARE(rig.ratingItems->checkedId(), 2);
        QCOMPARE(rig.game().ratingExponent, bt::ratingExponents[2]);
    }

    void formPreviewsEveryKey_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("arrives");
        QTest::newRow("select") << 3 << "+5q"
                                << "5q";
        QTest::newRow("select, signs between Z and a") << 3 << "Z[a{"
                                                       << "Z[a";
        QTest::newRow("play") << 0 << "+5q"
                              << "";
        QTest::newRow("search") << 2 << "5q"
                                << "";
    }
    void formPreviewsEveryKey() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, arrives);
        WindowRig rig;
        auto* edit = new QLineEdit(&rig.form);  // a control that takes typed characters
        edit->setGeometry(300, 20, 30, 20);
        rig.show();
        if (mode != bt::modeSelect) rig.mode(mode);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        for (const QChar c : typed) QTest::keyClick(rig.window(), c.toLatin1());
        QCOMPARE(edit->text(), arrives);
    }

    void backspaceAndSpaceInPlayAndReplay() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::modePlay);
        rig.key(Qt::Key_Backspace);  // nothing to take back
        QCOMPARE(int(g.moveNr), 1);
        QVERIFY(!rig.form.session().animating);
        rig.dragBlock(1, 2, 2, 3);  // the 3 of stack 1 onto stack 2
        rig.dragBlock(3, 2, 1, 2);  // the 2 of stack 3 onto the 2 left on stack 1
        QCOMPARE(int(g.moveNr), 3);
        rig.key(Qt::Key_Backspace);
        QVERIFY(rig.form.session().animating);
        rig.key(Qt::Key_Backspace);  // swallowed while the blocks fly
        rig.key(Qt::Key_Space);
        rig.land();
        QCOMPARE(int(g.moveNr), 2);
        QCOMPARE(int(g.lastMove), 1);
        QCOMPARE(rig.message(), QString());
        QVERIFY(rig.boardShows(g));

        rig.mode(bt::modeReplay);
        QCOMPARE(int(g.moveNr), 1);
        rig.key(Qt::Key_Backspace);  // at the start: nothing
        QVERIFY(!rig.form.session().animating);
        rig.key(Qt::Key_Space);
        QVERIFY(rig.form.session().animating);
        rig.key(Qt::Key_Space);  // swallowed while the blocks fly
        rig.land();
        QCOMPARE(int(g.moveNr), 2);
        rig.key(Qt::Key_Space);  // at the end of the list: nothing
        QVERIFY(!rig.form.session().animating);
        rig.key(Qt::Key_Backspace);
        rig.land();
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 1);
        QVERIFY(rig.boardShows(g));
    }

    void takeBackDuringADragPutsTheDraggedBlocksBack() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::modePlay);
        rig.dragBlock(1, 2, 2, 3);
        rig.startDrag(1, 1, 3, 3);  // the 2 of stack 1, still held
        QCOMPARE(int(rig.gamebox->dragState()), int(bt::DragState::dragging));
        rig.key(Qt::Key_Backspace);
        QCOMPARE(int(rig.gamebox->dragState()), int(bt::DragState::idle));
        rig.land();
        QTest::mouseRelease(rig.window(), Qt::LeftButton, {}, rig.slotCentre(3, 3));
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 0);
        QCOMPARE(int(g.stacks[1].height), 2);
        QVERIFY(rig.boardShows(g));
        QVERIFY(rig.gamebox->canvas().viewBitmap() == rig.gamebox->canvas().boardBitmap());
    }

    // Leaving the replay at move 5 of 12 keeps moves 1..4; play goes on from there.
    void leavingReplayCutsTheListAtTheMoveShown() {
        WindowRig rig;
        rig.show();
        bt::Game loaded = rig.game();
        bt::NullView quiet;
        bt::setUpLevel(loaded, quiet, 3);
        loaded.maxMoves = 30;
        loaded.ratingItem = 1;
        makeMoves(loaded, 12);
        const bt::Game original = loaded;
        rig.form.applyLoadedGame(loaded);
        bt::Game& g = rig.game();
        QCOMPARE(int(rig.form.session().gameMode), int(bt::modeReplay));
        QCOMPARE(int(rig.menuBtn->btnStatus(1)), int(bt::stDown));
        QCOMPARE(int(rig.gameselectBtn->btnStatus(2)), int(bt::stDown));
        QCOMPARE(int(g.maxMoves), 30);
        QCOMPARE(rig.maxmovetext->text(), QStringLiteral("30"));
        QCOMPARE(rig.ratingItems->checkedId(), 1);
        QCOMPARE(g.ratingExponent, bt::ratingExponents[1]);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgReplayMode));
        QCOMPARE(int(g.moveNr), 1);
        for (int i = 0; i < 4; ++i) {
            rig.click(rig.goBtn);
            rig.land();
        }
        QCOMPARE(int(g.moveNr), 5);
        rig.mode(bt::modePlay);
        QCOMPARE(int(g.lastMove), 4);
        QCOMPARE(int(g.moveNr), 5);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(int(g.moveList[i].moveIndex), int(original.moveList[i].moveIndex));
        for (int i = 5; i <= 12; ++i) QCOMPARE(int(g.moveList[i].moveIndex), 0);
        QVERIFY(rig.boardShows(g));

        bt::Game next = g;
        makeMoves(next, 1);
        const bt::TMoveRec e = next.moveOf(5);
        const int srcRow = g.stacks[e.src].height - e.count + 1;
        rig.dragBlock(e.src, srcRow, e.dst, g.stacks[e.dst].height + 1);
        QCOMPARE(int(g.moveNr), 6);
        QCOMPARE(int(g.lastMove), 5);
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
    void modeChangeLandsAFlight() {
        QFETCH(int, from);
        QFETCH(int, to);
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::modePlay);
        rig.dragBlock(1, 2, 2, 3);
        if (from == bt::modeReplay) {
            rig.mode(bt::modeReplay);
            rig.key(Qt::Key_Space);
        } else {
            rig.key(Qt::Key_Backspace);
        }
        QVERIFY(rig.form.session().animating);
        rig.mode(to);
        QVERIFY(!rig.form.session().animating);
        QVERIFY(!rig.gamebox->flying());
        QVERIFY(rig.boardShows(g));
        QCOMPARE(int(g.lastMove), int(g.moveNr) - 1);
        rig.click(rig.resetBtn);
        QCOMPARE(int(g.moveNr), 1);
        QVERIFY(rig.boardShows(g));
    }

    void resetByMode() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::modePlay);
        rig.dragBlock(1, 2, 2, 3);
        rig.click(rig.resetBtn);  // play: the list goes
        QCOMPARE(int(g.lastMove), 0);
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgPlayMode));
        rig.dragBlock(1, 2, 2, 3);
        rig.mode(bt::modeReplay);
        rig.key(Qt::Key_Space);
        rig.land();
        rig.click(rig.resetBtn);  // replay: the list stays, the replay starts again
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 1);
        QCOMPARE(int(g.moveList[1].moveIndex), bt::moveTableIndex(g, 1, 2, 1));
        QVERIFY(rig.boardShows(g));
        rig.mode(bt::modeSelect);
        QCOMPARE(int(g.lastMove), 0);  // replay left at move 1
        rig.click(rig.resetBtn);
        QCOMPARE(rig.message(), QString::fromUtf8(bt::kMsgSelectMode));
    }

    // A reset in the select mode shows the start position; play then goes on from there with
    // a list that ends there, and the replay still has the whole list.
    void playAfterASelectModeResetStartsFromTheStart() {
        WindowRig rig;
        rig.show();
        bt::Game& g = rig.game();
        rig.mode(bt::modePlay);
        rig.dragBlock(1, 2, 2, 3);
        rig.mode(bt::modeSelect);
        rig.click(rig.resetBtn);
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(int(g.lastMove), 1);
        rig.mode(bt::modeReplay);
        QCOMPARE(int(g.lastMove), 1);
        rig.key(Qt::Key_Space);
        rig.land();
        rig.mode(bt::modeSelect);  // the replay left at its end keeps the list
        QCOMPARE(int(g.lastMove), 1);
        rig.click(rig.resetBtn);
        rig.mode(bt::modePlay);
        QCOMPARE(int(g.lastMove), 0);
        QCOMPARE(int(g.searchStart), 1);
        QCOMPARE(int(g.moveList[1].moveIndex), 0);
    }

    void smallControls() {
        WindowRig rig;
        rig.show();
        bt::Tform1& f = rig.form;
        rig.click(rig.maxmoveUpDown->downButton());
        QCOMPARE(int(rig.game().maxMoves), 7);
        rig.click(rig.maxmoveUpDown->upButton());
        rig.click(rig.maxmoveUpDown->upButton());  // stays at the top of the range
        QCOMPARE(int(rig.game().maxMoves), 8);
        QCOMPARE(rig.maxmovetext->text(), QStringLiteral("8"));
        rig.clickLeft(rig.ratingItems->button(3));
        QCOMPARE(int(rig.game().ratingItem), 3);
        QCOMPARE(rig.game().ratingExponent, bt::ratingExponents[3]);

        const QImage before = rig.gamebox->canvas().viewBitmap();
        rig.clickLeft(rig.numbershow);
        QVERIFY(f.session().showNumbers);
        QVERIFY(rig.gamebox->canvas().viewBitmap() != before);  // numbers on the blocks
        QVERIFY(!rig.numbershow->hasFocus());
        rig.clickLeft(rig.numbershow);
        QVERIFY(rig.gamebox->canvas().viewBitmap() == before);
    }

    void webAddressLabel() {
        WindowRig rig;
        rig.show();
        const QUrl address = QUrl::fromUserInput(bt::Tform1::webAddress());
        QDesktopServices::setUrlHandler(address.scheme(), this, "openUrl");
        openedUrls.clear();
        bt::Tform1& f = rig.form;
        QVERIFY(rig.Label3->font().bold());
        QCOMPARE(rig.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        rig.Label3->onMouseEnter(rig.Label3);  // as the label reports the mouse
        QCOMPARE(rig.Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(rig.Label3->font().underline());
        QVERIFY(!rig.Label3->font().bold());
        rig.Label3->onMouseLeave(rig.Label3);
        QCOMPARE(rig.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!rig.Label3->font().underline());
        QVERIFY(!rig.Label3->font().bold());
        rig.click(rig.Label3);
        QCOMPARE(openedUrls, QList<QUrl>{address});
        QTest::mouseMove(rig.window(), QPoint(100, 99));  // off the label: blue again

        f.session().animating = true;          // as while blocks fly
        rig.Label3->onMouseEnter(rig.Label3);  // as the label reports the mouse
        rig.click(rig.Label3);
        f.session().animating = false;
        QCOMPARE(rig.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(openedUrls.size(), 1);
        QDesktopServices::unsetUrlHandler(address.scheme());
    }

    void fileIconHighlightFrame() {
        WindowRig rig;
        rig.show();
        bt::Tform1& f = rig.form;
        auto frameShown = [&f](QPoint p) { return f.grab().toImage().pixel(p) == kBlue; };
        QTest::mouseMove(rig.window(), QPoint(40, 70));  // over the open icon
        QCOMPARE(f.iconHighlight().hiliteTag(), uint8_t(1));
        QCOMPARE(f.iconHighlight().hiliteRect(), (bt::TRect{14, 46, 67, 95}));
        QVERIFY(frameShown(QPoint(14, 70)));
        QVERIFY(frameShown(QPoint(15, 70)));
        QVERIFY(frameShown(QPoint(67, 70)));
        QVERIFY(frameShown(QPoint(40, 95)));
        QVERIFY(!frameShown(QPoint(13, 70)));

        QTest::mouseMove(rig.window(), QPoint(90, 60));  // over the save icon
        QCOMPARE(f.iconHighlight().hiliteTag(), uint8_t(2));
        QCOMPARE(f.iconHighlight().hiliteRect(), (bt::TRect{70, 46, 122, 89}));
        QVERIFY(frameShown(QPoint(70, 60)));
        QCOMPARE(f.grab().toImage().pixel(14, 70), kFormColor);

        QTest::mouseMove(rig.window(), QPoint(100, 99));  // the bare form
        QCOMPARE(f.iconHighlight().hiliteTag(), uint8_t(0));
        QCOMPARE(f.grab().toImage().pixel(70, 60), kFormColor);

        QTest::mouseMove(rig.window(), QPoint(190, 70));  // printer setup
        QCOMPARE(f.iconHighlight().hiliteTag(), uint8_t(4));
        QTest::mouseMove(rig.window(), QPoint(192, 71));  // the same icon again
        QCOMPARE(f.iconHighlight().hiliteTag(), uint8_t(4));
        QCOMPARE(f.iconHighlight().hiliteRect(), (bt::TRect{174, 54, 226, 83}));
    }

    // The board's view layer lies at (16, 104) of the window; a disabled level button's
    // caption is silver.
    void windowPixels() {
        WindowRig rig;
        rig.show();
        bt::Tform1& f = rig.form;
        const QImage grab = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& view = rig.gamebox->canvas().viewBitmap();
        QCOMPARE(grab.copy(16, 104, 680, 400), view.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(grab.pixel(15, 104), kFormColor);
        QCOMPARE(grab.pixel(16 + 680, 104), kFormColor);

        const QRect level1 = rig.gameselectBtn->GetBtnRect(0).adjusted(3, 3, -3, -3);
        QVERIFY(countPixels(rig.gameselectBtn->canvasImage(), level1, kBlack) > 10);
        QCOMPARE(countPixels(rig.gameselectBtn->canvasImage(), level1, kSilver), 0);
        rig.mode(bt::modePlay);
        QTRY_VERIFY(countPixels(rig.gameselectBtn->canvasImage(), level1, kSilver) > 10);
        QCOMPARE(countPixels(rig.gameselectBtn->canvasImage(), level1, kBlack), 0);
        const QImage disabled = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(countPixels(disabled, level1.translated(344, 56), kSilver) > 10);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
