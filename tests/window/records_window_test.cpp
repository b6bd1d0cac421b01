// Records and the keyboard in the real window: the notice, the records window with the deal
// statistics, the accessible names and the tab stops, with the settings file in a temporary folder.
#include <QAccessible>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/move_notation.h"
#include "ui/records/records_dialog.h"
#include "window_rig.h"

namespace {

constexpr const char* kShortestLevel1 = "1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1";

void dragMove(WindowRig& rig, const bt::Move& m) {
    const bt::Game& g = rig.game();
    rig.dragBlock(m.src, g.stacks[m.src].height - m.count + 1, m.dst, g.stacks[m.dst].height + 1);
}

void solveLevel1(WindowRig& rig) {
    for (const bt::Move& m : bt::parseMoves(kShortestLevel1).moves) dragMove(rig, m);
}

QString settingsFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(), QCoreApplication::applicationName())
        .fileName();
}

QLabel* notice(WindowRig& rig) {
    return rig.control<QLabel>("recordnotice");
}

// R in the window: the records window's table of one name.
QTableWidget* recordsTable(WindowRig& rig, const char* name) {
    rig.key(Qt::Key_R);
    auto* dialog = rig.form.findChild<bt::RecordsDialog*>();
    if (!dialog || !dialog->isVisible()) return nullptr;
    return dialog->findChild<QTableWidget*>(QString::fromLatin1(name));
}

// One row of a table, its cells joined by blanks.
QString rowText(QTableWidget* table, int row) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells.append(table->item(row, column)->text());
    return cells.join(QLatin1Char(' '));
}

void writeSettings(const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile f(settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

class RecordsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QFile::remove(settingsFile()); }

    // A solve by hand says the congratulations as ever and the record beside them; R shows it.
    void ownSolveIsKeptAndShown() {
        WindowRig rig;
        rig.show();
        QVERIFY(!notice(rig)->isVisible());
        rig.level(1);
        rig.mode(bt::GameMode::play);
        solveLevel1(rig);
        QVERIFY(bt::isSolved(rig.game()));
        QCOMPARE(rig.message(), QStringLiteral("Solution found. Congratulations !"));
        QVERIFY(notice(rig)->isVisible());
        QCOMPARE(notice(rig)->text(),
                 QStringLiteral("new best for level 1: 7 moves; the fewest possible is 7"));
        rig.key(Qt::Key_Backspace);
        rig.land();
        QVERIFY(!notice(rig)->isVisible());

        rig.key(Qt::Key_R);
        auto* dialog = rig.form.findChild<bt::RecordsDialog*>();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("recordsTable"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("7"));
        QCOMPARE(table->item(0, 2)->text(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("7"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("-"));
        QCOMPARE(table->item(6, 3)->text(), QStringLiteral("at least 85 (best line known: 88)"));
    }

    // H during the game keeps the solve out of the records; a new choice of the level starts
    // a game that counts again.
    void solveAfterAHintIsNotKept() {
        WindowRig rig;
        rig.show();
        rig.level(1);
        rig.mode(bt::GameMode::play);
        rig.key(Qt::Key_H);
        solveLevel1(rig);
        QVERIFY(bt::isSolved(rig.game()));
        QVERIFY(!notice(rig)->isVisible());
        QVERIFY(!QSettings(settingsFile(), QSettings::IniFormat)
                     .contains(QStringLiteral("records/level1/moves")));
        rig.mode(bt::GameMode::select);
        rig.level(2);
        rig.level(1);
        rig.mode(bt::GameMode::play);
        solveLevel1(rig);
        QVERIFY(notice(rig)->isVisible());
    }

    // A damaged settings file shows no records and keeps its bytes after a solve.
    void damagedFileIsLeftAlone() {
        const QByteArray damaged("[records]\nlevel1\\moves=seven\nlevel1\\date=2026-01-01\n");
        QDir().mkpath(QFileInfo(settingsFile()).path());
        {
            QFile f(settingsFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        WindowRig rig;
        rig.show();
        rig.level(1);
        rig.mode(bt::GameMode::play);
        solveLevel1(rig);
        QCOMPARE(rig.message(), QStringLiteral("Solution found. Congratulations !"));
        QVERIFY(notice(rig)->text().endsWith(
            QStringLiteral("(not kept: the records file cannot be read)")));
        rig.key(Qt::Key_R);
        auto* dialog = rig.form.findChild<bt::RecordsDialog*>();
        QVERIFY(dialog != nullptr);
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("recordsTable"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("-"));
        QFile f(settingsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), damaged);
    }

    // The deal statistics show per level below the level records, whose table keeps its look.
    void dealStatisticsAreShown() {
        bt::DealBook book(settingsFile());
        const QDate day(2026, 3, 1);
        using Outcome = bt::DealBook::Outcome;
        for (uint32_t deal : {10u, 11u, 12u}) {
            QCOMPARE(book.played(3, deal), Outcome::kept);
            QCOMPARE(book.solved(3, deal, 27, deal != 11, deal == 12 ? day : QDate()),
                     Outcome::kept);
        }
        QCOMPARE(book.played(3, 13), Outcome::kept);
        QCOMPARE(book.streakEnded(3), Outcome::kept);
        QCOMPARE(book.played(3, 14), Outcome::kept);
        QCOMPARE(book.solved(3, 14, 26, true, QDate()), Outcome::kept);
        QCOMPARE(book.played(7, 1), Outcome::kept);
        WindowRig rig;
        rig.show();
        QTableWidget* deals = recordsTable(rig, "dealsTable");
        QVERIFY(deals != nullptr);
        QCOMPARE(deals->columnCount(), 7);
        const char* headers[] = {"level",  "played",         "solved",          "in the fewest",
                                 "streak", "longest streak", "deals of the day"};
        for (int column = 0; column < 7; ++column)
            QCOMPARE(deals->horizontalHeaderItem(column)->text(),
                     QString::fromLatin1(headers[column]));
        const char* rows[] = {"1 0 0 0 0 0 0", "2 0 0 0 0 0 0", "3 5 4 3 1 3 1", "4 0 0 0 0 0 0",
                              "5 0 0 0 0 0 0", "6 0 0 0 0 0 0", "7 1 0 0 0 0 0"};
        for (int row = 0; row < 7; ++row)
            QCOMPARE(rowText(deals, row), QString::fromLatin1(rows[row]));
        auto* records = rig.form.findChild<QTableWidget*>(QStringLiteral("recordsTable"));
        QCOMPARE(records->columnCount(), 4);
        QCOMPARE(rowText(records, 0), QStringLiteral("1 - - 7"));
    }

    // A deal statistic that does not parse damages the file: the records window shows neither
    // records nor statistics and says why, and a solve leaves the file's bytes alone.
    void damagedDealsAreLeftAlone() {
        const QByteArray damaged("[deals]\nlevel2\\played=lots\n");
        writeSettings(damaged);
        WindowRig rig;
        rig.show();
        rig.level(1);
        rig.mode(bt::GameMode::play);
        solveLevel1(rig);
        QVERIFY(notice(rig)->text().endsWith(
            QStringLiteral("(not kept: the records file cannot be read)")));
        QTableWidget* deals = recordsTable(rig, "dealsTable");
        QVERIFY(deals != nullptr);
        QCOMPARE(rowText(deals, 1), QStringLiteral("2 - - - - - -"));
        auto* records = rig.form.findChild<QTableWidget*>(QStringLiteral("recordsTable"));
        QCOMPARE(rowText(records, 0), QStringLiteral("1 - - 7"));
        auto* status = rig.form.findChild<QLabel*>(QStringLiteral("recordsStatus"));
        QCOMPARE(status->text(),
                 QStringLiteral("The records file %1 cannot be read: no records are shown, and "
                                "none are written to it.")
                     .arg(settingsFile()));
        QFile f(settingsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), damaged);
    }

    // A solve from a searched line, taken into the play mode, is not the player's.
    void searchedLineIsNotKept() {
        WindowRig rig;
        rig.show();
        rig.level(1);
        rig.mode(bt::GameMode::search);
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form.driver().running(), 60000);
        const bt::Game found = rig.game();
        QVERIFY(bt::isSolved(found));
        rig.mode(bt::GameMode::replay);
        rig.click(rig.resetButton);
        for (int i = 1; i < found.lastMove; ++i) {
            rig.key(Qt::Key_Space);
            rig.land();
        }
        rig.mode(bt::GameMode::play);
        dragMove(rig, found.moveOf(found.lastMove));
        QVERIFY(bt::isSolved(rig.game()));
        QVERIFY(!notice(rig)->isVisible());
    }

    // Every control has a name and a description for assistive technology.
    void controlsAreNamedAndDescribed_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const char* controls[][2] = {
            {"lumdata", "maker's logo"},
            {"Label3", "maker's web address"},
            {"open_image", "open puzzle"},
            {"save_image", "save puzzle"},
            {"print_image", "print puzzle"},
            {"setup_image", "printer setup"},
            {"menuBtn", "modes"},
            {"gameselectBtn", "levels"},
            {"gamebox", "board"},
            {"movesbox", "moves"},
            {"maxmoveUpDown", "moves limit"},
            {"msglabel", "message line"},
            {"resetBtn", "reset"},
            {"goBtn", "GO"},
            {"stuckbox", "warn when stuck"},
        };
        for (const auto& c : controls)
            QTest::newRow(c[0]) << QString::fromLatin1(c[0]) << QString::fromLatin1(c[1]);
    }
    void controlsAreNamedAndDescribed() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        WindowRig rig;
        rig.show();
        auto* w = rig.form.findChild<QWidget*>(control);
        QVERIFY(w != nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a != nullptr);
        QCOMPARE(a->text(QAccessible::Name), name);
        QVERIFY(!a->text(QAccessible::Description).isEmpty());
    }

    // Tab reaches every control, and the game's keys keep their meaning whatever has the
    // focus: Backspace takes one move back, not two.
    void tabReachesEveryControl() {
        WindowRig rig;
        rig.show();
        auto* ring = rig.control<QWidget>("focusring");
        QVERIFY(!ring->isVisible());
        QSet<QString> reached;
        for (int i = 0; i < 60; ++i) {
            rig.key(Qt::Key_Tab);
            if (QWidget* w = QApplication::focusWidget()) {
                reached.insert(w->objectName());
                // A painted control shows the focus with a frame over it; a button draws its own.
                if (w->objectName() == QLatin1String("gamebox")) {
                    QVERIFY(ring->isVisible());
                    QCOMPARE(ring->geometry(), w->geometry());
                }
                if (qobject_cast<QAbstractButton*>(w)) QVERIFY(!ring->isVisible());
                if (w->accessibleName() == QLatin1String("raise the moves limit"))
                    reached.insert(QStringLiteral("maxmoveUpDown"));
            }
        }
        for (const char* name :
             {"Label3", "open_image", "save_image", "print_image", "setup_image", "menuBtn",
              "gameselectBtn", "maxmoveUpDown", "gamebox", "movesbox", "numbershow", "blindbox",
              "stuckbox", "shortestbox", "helpBtn", "resetBtn", "backBtn", "goBtn", "statBtn"})
            QVERIFY2(reached.contains(QString::fromLatin1(name)), name);

        rig.level(1);
        rig.mode(bt::GameMode::play);
        const std::vector<bt::Move> line = bt::parseMoves(kShortestLevel1).moves;
        dragMove(rig, line[0]);
        dragMove(rig, line[1]);
        rig.backButton->setFocus(Qt::TabFocusReason);
        rig.key(Qt::Key_Backspace);
        rig.land();
        QCOMPARE(int(rig.game().moveNr), 2);
        // Return acts on the focused control as a click does.
        rig.key(Qt::Key_Return);
        rig.land();
        QCOMPARE(int(rig.game().moveNr), 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    // The user's own records are never touched: the file lies in the temporary folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication::setOrganizationName(QStringLiteral("bricktowers-test"));
    QApplication::setApplicationName(QStringLiteral("records"));
    RecordsWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "records_window_test.moc"
