// Deals in the main window: keys N and D, the deal dialog, the par line under the check boxes,
// and a deal through the modes, the proof in the background and a puzzle file.
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <utility>

#include "core/deal.h"
#include "core/game_view.h"
#include "core/level_setup.h"
#include "ui/search/par_prover.h"
#include "ui/window/deal_dialog.h"
#include "ui/window/file_commands.h"
#include "ui/window/par_line.h"
#include "window_rig.h"

namespace {

// Generous: a sanitizer build on a busy machine proves many times slower.
constexpr int kProofWaitMs = 60000;

const QString kDot = QString::fromUtf8(" \u00b7 ");

// The start of deal `deal` of `level`, as the core deals it.
bt::Game dealtGame(int level, uint32_t deal) {
    bt::Game g;
    bt::NullView view;
    bt::setUpLevel(g, view, level, deal);
    return g;
}

struct DealRig : WindowRig {
    QLabel* parLine = control<QLabel>("parline");
    QLabel* recordNotice = control<QLabel>("recordnotice");

    bt::ParProver& prover() { return form.controller().parProver(); }
    bt::DealDialog* dialog() {
        return form.findChild<bt::DealDialog*>(QStringLiteral("dealDialog"));
    }
    // The par line as the player sees it: empty when hidden.
    QString parText() const { return parLine->isHidden() ? QString() : parLine->text(); }
    // A move by the keys: the source's digit once or twice, the destination's, the flight landed.
    void keyMove(const bt::Move& m) {
        for (int i = 0; i < m.count; ++i) key(Qt::Key(Qt::Key_0 + m.src));
        key(Qt::Key(Qt::Key_0 + m.dst));
        land();
    }
    // The first move the rules allow in the game on the board.
    bt::Move legalMove() {
        const bt::Game& g = game();
        for (int i = 1; i <= g.moveTableSize; ++i) {
            const bt::Move m = g.moveTable[i];
            if (bt::checkPlayerMove(g, m.src, m.dst, m.count) == bt::MoveRule::ok) return m;
        }
        qFatal("no legal move");
    }
};

}  // namespace

class DealWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // The par line's words for a level in and out of play and for a deal at every stage.
    void parLineWording_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("deal");
        QTest::addColumn<int>("lowerBound");
        QTest::addColumn<int>("bestLine");
        QTest::addColumn<bool>("inPlay");
        QTest::addColumn<int>("best");  // the player's record; 0 for none
        QTest::addColumn<QString>("text");
        QTest::newRow("level, proven, with a best")
            << 3 << 0 << 26 << 26 << true << 28 << "fewest possible 26 · your best 28";
        QTest::newRow("level, no best") << 3 << 0 << 26 << 26 << true << 0 << "fewest possible 26";
        QTest::newRow("level 7, not proven")
            << 7 << 0 << 83 << 88 << true << 90 << "at least 83, best known 88 · your best 90";
        QTest::newRow("level outside play") << 3 << 0 << 26 << 26 << false << 28 << "";
        QTest::newRow("deal, proven")
            << 5 << 1234567 << 49 << 49 << true << 0 << "deal 5-1234567 · fewest possible 49";
        QTest::newRow("deal, not yet proven") << 5 << 1234567 << 44 << 52 << true << 0
                                              << "deal 5-1234567 · at least 44, best known 52";
        QTest::newRow("deal, before any line")
            << 5 << 1234567 << 44 << 0 << true << 0 << "deal 5-1234567 · at least 44";
        QTest::newRow("deal, nothing known yet") << 6 << 9 << 0 << 0 << true << 0 << "deal 6-9";
        QTest::newRow("deal outside play")
            << 2 << 16777215 << 16 << 16 << false << 0 << "deal 2-16777215 · fewest possible 16";
        QTest::newRow("deal, a best is not the level's")
            << 2 << 7 << 16 << 16 << true << 15 << "deal 2-7 · fewest possible 16";
    }
    void parLineWording() {
        QFETCH(int, level);
        QFETCH(int, deal);
        QFETCH(int, lowerBound);
        QFETCH(int, bestLine);
        QFETCH(bool, inPlay);
        QFETCH(int, best);
        QFETCH(QString, text);
        bt::ParProgress par;
        par.level = level;
        par.deal = static_cast<uint32_t>(deal);
        par.lowerBound = lowerBound;
        par.bestLine = bestLine;
        const std::optional<int> record = best != 0 ? std::optional<int>(best) : std::nullopt;
        QCOMPARE(QString::fromStdString(bt::parLineText(par, inPlay, record)), text);
    }

    // What the dialog's number field takes, and the words for what it does not.
    void dealInput_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("deal");
        QTest::addColumn<QString>("error");
        const QString range = QStringLiteral("the deal number runs from 1 to 16777215");
        const QString digits = QStringLiteral("the deal number is written in digits only");
        QTest::newRow("a number") << "1234567" << 0 << 1234567 << "";
        QTest::newRow("blanks around") << " 42 " << 0 << 42 << "";
        QTest::newRow("the largest") << "16777215" << 0 << 16777215 << "";
        QTest::newRow("0, the level's own start") << "0" << 0 << 0 << "";
        QTest::newRow("a deal's name") << "5-1234567" << 5 << 1234567 << "";
        QTest::newRow("one too many") << "16777216" << 0 << 0 << range;
        QTest::newRow("far too many") << "99999999999" << 0 << 0 << range;
        QTest::newRow("letters") << "12a" << 0 << 0 << digits;
        QTest::newRow("a sign") << "+12" << 0 << 0 << digits;
        QTest::newRow("empty") << "" << 0 << 0 << "type a deal number, from 1 to 16777215";
        QTest::newRow("a name without its number") << "5-" << 0 << 0 << digits;
        QTest::newRow("a name of level 8") << "8-12" << 0 << 0
                                           << "a deal's name is its level, 1 to 7, a dash and "
                                              "its number";
    }
    void dealInput() {
        QFETCH(QString, typed);
        QFETCH(int, level);
        QFETCH(int, deal);
        QFETCH(QString, error);
        const bt::DealInput input = bt::readDealInput(typed);
        QCOMPARE(QString::fromStdString(input.error), error);
        if (!error.isEmpty()) return;
        QCOMPARE(input.level, level);
        QCOMPARE(input.deal, uint32_t(deal));
    }

    // N deals at random at the level's size and plays it at once; the par line names it and
    // its proven fewest moves follow.
    void keyNDealsAtRandom() {
        DealRig rig;
        rig.show();
        rig.level(2);
        QCOMPARE(rig.parText(), QString());
        rig.key(Qt::Key_N);
        const uint32_t first = rig.game().deal;
        QVERIFY(first >= 1 && first <= bt::kMaxDeal);
        QCOMPARE(int(rig.game().level), 2);
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::play));
        QCOMPARE(int(rig.modeButtons->buttonState(bt::modeButton(bt::GameMode::play))),
                 int(bt::ButtonState::down));
        QVERIFY(rig.boardShows(dealtGame(2, first)));
        const QString name = QStringLiteral("deal 2-%1").arg(first);
        QVERIFY2(rig.parText().startsWith(name), qPrintable(rig.parText()));
        QTRY_VERIFY_WITH_TIMEOUT(rig.prover().par().has_value(), kProofWaitMs);
        QCOMPARE(rig.parText(),
                 name + kDot + QStringLiteral("fewest possible %1").arg(*rig.prover().par()));
        QTRY_COMPARE(rig.prover().memoryHeld(), std::size_t{0});  // given back once proven
        // In play N deals again; the chance of the same number is one in 16 million.
        rig.key(Qt::Key_N);
        QVERIFY(rig.game().deal != first);
        QCOMPARE(int(rig.game().lastMove), 0);
        QVERIFY(rig.boardShows(dealtGame(2, rig.game().deal)));
    }

    // N and D change nothing while a search holds the game or a game is replayed.
    void keysNAndDOnlyInSelectAndPlay_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("search") << int(bt::GameMode::search);
        QTest::newRow("replay") << int(bt::GameMode::replay);
    }
    void keysNAndDOnlyInSelectAndPlay() {
        QFETCH(int, mode);
        DealRig rig;
        rig.show();
        rig.mode(bt::GameMode(mode));
        rig.key(Qt::Key_N);
        rig.key(Qt::Key_D);
        QCOMPARE(rig.game().deal, uint32_t{0});
        QCOMPARE(int(rig.form.session().gameMode), mode);
        QVERIFY(rig.dialog() == nullptr);
    }

    // D opens the dialog on the game's level and deal, the number selected; bad input is
    // answered there and never reaches the game; a deal's name or the deal of the day is taken.
    void keyDChoosesADeal() {
        DealRig rig;
        rig.show();
        rig.level(3);
        rig.form.controller().chooseDeal(3, 4321);
        rig.key(Qt::Key_D);
        QTRY_VERIFY(rig.dialog() && rig.dialog()->isVisible());
        bt::DealDialog* dialog = rig.dialog();
        auto* levelBox = dialog->findChild<QSpinBox*>(QStringLiteral("dealLevel"));
        auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("dealNumber"));
        auto* error = dialog->findChild<QLabel*>(QStringLiteral("dealError"));
        auto* day = dialog->findChild<QCheckBox*>(QStringLiteral("dealOfTheDay"));
        QVERIFY(levelBox && number && error && day);
        QCOMPARE(levelBox->value(), 3);
        QCOMPARE(number->text(), QStringLiteral("4321"));
        QCOMPARE(number->selectedText(), QStringLiteral("4321"));
        QTRY_VERIFY(number->hasFocus());

        const bt::Game before = rig.game();
        const std::pair<const char*, const char*> bad[] = {
            {"abc", "the deal number is written in digits only"},
            {"16777216", "the deal number runs from 1 to 16777215"},
        };
        for (const auto& [typed, words] : bad) {
            number->selectAll();
            QTest::keyClicks(number, QString::fromLatin1(typed));
            QTest::keyClick(number, Qt::Key_Return);
            QCOMPARE(error->text(), QString::fromLatin1(words));
            QVERIFY(dialog->isVisible());
            QCOMPARE(rig.game().deal, before.deal);
            QCOMPARE(int(rig.game().level), int(before.level));
        }
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("5-1234567"));
        QTest::keyClick(number, Qt::Key_Return);
        QTRY_VERIFY(rig.dialog() == nullptr);  // closed and gone
        QCOMPARE(int(rig.game().level), 5);
        QCOMPARE(rig.game().deal, uint32_t{1234567});
        for (int n = 0; n < 7; ++n)  // none down: level 5's button gives its own start
            QVERIFY(rig.levelButtons->buttonState(uint8_t(n)) != bt::ButtonState::down);
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::play));
        QVERIFY(rig.boardShows(dealtGame(5, 1234567)));
        QVERIFY(rig.parText().startsWith(QStringLiteral("deal 5-1234567")));

        // The deal of the day of the level shown, by today's date (UTC).
        rig.key(Qt::Key_D);
        QTRY_VERIFY(rig.dialog() && rig.dialog()->isVisible());
        day = rig.dialog()->findChild<QCheckBox*>(QStringLiteral("dealOfTheDay"));
        levelBox = rig.dialog()->findChild<QSpinBox*>(QStringLiteral("dealLevel"));
        levelBox->setValue(4);
        day->setChecked(true);
        const QDate today = QDateTime::currentDateTimeUtc().date();
        const uint32_t dayDeal = bt::dayDeal(4, {today.year(), today.month(), today.day()});
        rig.dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(rig.dialog() == nullptr);
        QCOMPARE(int(rig.game().level), 4);
        QCOMPARE(rig.game().deal, dayDeal);

        // Cancel leaves the game as it is.
        rig.key(Qt::Key_D);
        QTRY_VERIFY(rig.dialog() && rig.dialog()->isVisible());
        rig.dialog()->reject();
        QTRY_VERIFY(rig.dialog() == nullptr);
        QCOMPARE(rig.game().deal, dayDeal);
    }

    // A deal goes through take-back, redo, reset and replay as a level does: every start is the
    // deal's.
    void dealThroughTheModes() {
        DealRig rig;
        rig.show();
        rig.form.controller().chooseDeal(3, 777);
        const bt::Game start = dealtGame(3, 777);
        QVERIFY(rig.boardShows(start));
        rig.keyMove(rig.legalMove());
        rig.keyMove(rig.legalMove());
        QCOMPARE(int(rig.game().lastMove), 2);
        const bt::Game afterTwo = rig.game();
        rig.key(Qt::Key_Backspace);
        rig.land();
        QCOMPARE(int(rig.game().moveNr), 2);
        QTest::keyClick(rig.window(), Qt::Key_Y, Qt::ControlModifier);
        rig.land();
        QCOMPARE(int(rig.game().moveNr), 3);
        QVERIFY(rig.boardShows(afterTwo));
        rig.mode(bt::GameMode::replay);
        QVERIFY(rig.boardShows(start));
        QVERIFY(rig.parText().startsWith(QStringLiteral("deal 3-777")));
        rig.key(Qt::Key_Space);
        rig.land();
        rig.key(Qt::Key_Space);
        rig.land();
        QVERIFY(rig.boardShows(afterTwo));
        rig.mode(bt::GameMode::play);
        rig.click(rig.resetButton);
        QCOMPARE(int(rig.game().lastMove), 0);
        QCOMPARE(rig.game().deal, uint32_t{777});
        QVERIFY(rig.boardShows(start));
        // A level button goes back to the level's own start; outside play a level's par line
        // says nothing.
        rig.mode(bt::GameMode::select);
        QVERIFY(rig.parText().startsWith(QStringLiteral("deal 3-777")));
        rig.level(3);
        QCOMPARE(rig.game().deal, uint32_t{0});
        QVERIFY(rig.boardShows(dealtGame(3, 0)));
        QCOMPARE(rig.parText(), QString());
        QTRY_COMPARE(rig.prover().memoryHeld(), std::size_t{0});  // given back on the worker
    }

    // The level's par in play, the player's best beside it once set; a new record's notice holds
    // the place while it stands.
    void levelParLineInPlay() {
        DealRig rig;
        rig.show();
        QCOMPARE(rig.parText(), QString());
        rig.mode(bt::GameMode::play);
        QCOMPARE(rig.parText(), QStringLiteral("fewest possible 7"));
        for (const bt::Move& m : bt::parseMoves("1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1").moves)
            rig.keyMove(m);
        QVERIFY(!rig.recordNotice->isHidden());
        QVERIFY(rig.parLine->isHidden());
        rig.click(rig.resetButton);
        QVERIFY(rig.recordNotice->isHidden());
        QCOMPARE(rig.parText(),
                 QStringLiteral("fewest possible 7") + kDot + QStringLiteral("your best 7"));
        rig.mode(bt::GameMode::replay);
        QCOMPARE(rig.parText(), QString());
    }

    // A running search of the game's own parks the proof; it goes on when the search stops.
    void aSearchParksTheProof() {
        DealRig rig;
        rig.show();
        rig.form.controller().chooseDeal(6, 99);
        QVERIFY(!rig.prover().progress().ended);
        rig.mode(bt::GameMode::search);
        rig.click(rig.goButton);
        QVERIFY(rig.form.driver().running());
        QVERIFY(rig.prover().paused());
        rig.click(rig.goButton);  // pause
        QTRY_VERIFY(!rig.form.driver().running());
        QVERIFY(!rig.prover().paused());
        QTRY_VERIFY(rig.prover().memoryHeld() > 0);
        rig.mode(bt::GameMode::select);
        rig.level(6);
        QTRY_COMPARE(rig.prover().memoryHeld(), std::size_t{0});
    }

    // A deal saved and opened again is the same deal, shown in the replay mode with its name.
    void dealSavedAndOpened() {
        DealRig rig;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("deal.brtw"));
        QString answer;
        bt::FileDialogs dialogs;
        dialogs.openFileName = [&](QWidget*, const QString&) { return answer; };
        dialogs.saveFileName = [&](QWidget*, const QString&) { return answer; };
        dialogs.errorBox = [](QWidget*, const QString& text) { QFAIL(qPrintable(text)); };
        rig.form.fileCommands().setFileDialogs(dialogs);
        rig.show();
        rig.form.controller().chooseDeal(4, 16777215);
        rig.keyMove(rig.legalMove());
        const bt::Game saved = rig.game();
        answer = file;
        rig.click(rig.saveIcon);
        rig.mode(bt::GameMode::select);
        rig.level(2);
        answer = file;
        rig.click(rig.openIcon);
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::replay));
        QCOMPARE(int(rig.game().level), 4);
        QCOMPARE(rig.game().deal, uint32_t{16777215});
        QCOMPARE(lineOf(rig.game()), lineOf(saved));
        QVERIFY(rig.boardShows(dealtGame(4, 16777215)));
        QVERIFY(rig.parText().startsWith(QStringLiteral("deal 4-16777215")));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    // The user's own records are never touched: the file lies in the temporary folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication::setOrganizationName(QStringLiteral("bricktowers-test"));
    QApplication::setApplicationName(QStringLiteral("deals"));
    DealWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "deal_window_test.moc"
