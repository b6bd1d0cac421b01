// The main window's file, print, printer set-up and statistics commands, dialogs replaced.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>
#include <utility>

#include "io/puzzle_file.h"
#include "io/puzzle_file_io.h"
#include "io/report_printer.h"
#include "ui/controls/event_label.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/stats/statistics_dialog.h"
#include "ui/window/file_commands.h"
#include "window_rig.h"

namespace {

// Generous: a sanitizer build on a busy machine searches many times slower.
constexpr int kSearchWaitMs = 120000;

const QString kReplayMessage = QStringLiteral("click \"step\" or press <space> to replay");

// The window with its file dialogs answering from fields, and a folder for the files.
struct CommandRig : WindowRig {
    QTemporaryDir dir;
    QString answer;  // what the next file dialog returns; empty: cancelled
    int dialogsShown = 0;
    QString startFolder;  // where the last file dialog started
    QStringList errors;

    CommandRig() {
        bt::FileDialogs dialogs;
        dialogs.openFileName = [this](QWidget*, const QString& folder) { return take(folder); };
        dialogs.saveFileName = [this](QWidget*, const QString& folder) { return take(folder); };
        dialogs.errorBox = [this](QWidget*, const QString& text) { errors << text; };
        form.fileCommands().setFileDialogs(dialogs);
    }
    QString take(const QString& folder) {
        ++dialogsShown;
        startFolder = folder;
        return std::exchange(answer, QString());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void open(const QString& file) {
        answer = file;
        click(openIcon);
    }
    void save(const QString& file) {
        answer = file;
        click(saveIcon);
    }
    bool running() { return form.driver().running(); }

    // Select mode: a level, then the search mode.
    void enterSearch(int l) {
        if (l != 1) level(l);
        mode(bt::GameMode::search);
    }
    // A game of `moves` moves played at level `l`, saved through the window.
    void saveGame(int l, int moves, const QString& file) {
        if (l != 1) level(l);
        mode(bt::GameMode::play);
        makeMoves(game(), moves);
        save(file);
    }
    // A replay step left in the air: the timer is stopped so that it cannot land by itself.
    void startFlight() {
        key(Qt::Key_Space);
        board->flightTimer().stop();
        QVERIFY(board->flying());
        QVERIFY(form.session().animating);
    }
};

QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The file's bytes with byte `at` set to `value` and the checksum made right again.
QByteArray withByte(const QByteArray& bytes, int at, uint8_t value) {
    std::array<uint8_t, bt::kFileBytes> data{};
    std::copy_n(bytes.begin(), bt::kFileBytes, data.begin());
    data[at] = value;
    bt::FileImage image = bt::FileImage::fromBytes(data);
    image.fileBuffer[bt::kChecksumWord] = image.computeChecksum();
    const auto out = image.bytes();
    return QByteArray(reinterpret_cast<const char*>(out.data()), bt::kFileBytes);
}

// Opens the statistics through its button; the three values shown, or nothing when refused.
std::optional<QStringList> statistics(CommandRig& rig, bt::StatisticsDialog& statform) {
    std::optional<QStringList> shown;
    QTimer closer;  // the window is modal: it is read and closed from inside its own loop
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!statform.isVisible()) return;
        shown = QStringList{statform.movesValue->text(), statform.timeValue->text(),
                            statform.trialMovesValue->text()};
        statform.done(QDialog::Accepted);
    });
    closer.start();
    rig.click(rig.statisticsButton);
    return shown;
}

QString pdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) qFatal("pdftotext is missing (package poppler-utils)");
    QProcess process;
    process.start(tool, {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // A saved game comes back in the replay mode at move 1, with its list, and replays.
    void saveThenOpenReplaysTheGame() {
        CommandRig rig;
        rig.show();
        const QString file = rig.path("game.brtw");
        rig.saveGame(3, 6, file);
        QVERIFY(rig.errors.isEmpty());
        QCOMPARE(rig.message(), QStringLiteral("player searches for solution"));
        QCOMPARE(QFileInfo(file).size(), qint64(bt::kFileBytes));
        const bt::Game saved = rig.game();

        rig.mode(bt::GameMode::select);
        rig.level(5);
        rig.open(file);
        bt::Game& g = rig.game();
        QVERIFY(rig.errors.isEmpty());
        QCOMPARE(rig.message(), kReplayMessage);
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::replay));
        QCOMPARE(int(rig.modeButtons->buttonState(bt::modeButton(bt::GameMode::replay))),
                 int(bt::ButtonState::down));
        QCOMPARE(int(rig.levelButtons->buttonState(2)), int(bt::ButtonState::down));
        QCOMPARE(int(g.level), 3);
        QCOMPARE(int(g.maxMoves), int(saved.maxMoves));
        QCOMPARE(int(g.moveNr), 1);
        QCOMPARE(lineOf(g), lineOf(saved));
        QCOMPARE(rig.goButton->text(), QStringLiteral("step"));
        QVERIFY(rig.goButton->isEnabled());
        QCOMPARE(rig.movesLimitText->text(), QString::number(saved.maxMoves));
        // The select mode's controls do not stay enabled in the replay mode.
        QVERIFY(!rig.levelButtons->isEnabled());
        QVERIFY(!rig.movesLimitSelector->isEnabled());
        QVERIFY(!rig.ratingGroup->isEnabled());
        QVERIFY(rig.boardShows(g));
        bt::MovesPanel expected(&g);
        expected.drawMovesFrame();
        expected.showMoveList();
        QCOMPARE(rig.movesPanel->canvas(), expected.canvas());

        for (int i = 0; i < 6; ++i) {
            rig.click(rig.goButton);
            rig.land();
        }
        QCOMPARE(int(g.moveNr), 7);
        QVERIFY(rig.boardShows(saved));
        QVERIFY(rig.boardShows(g));
    }

    // A refused file leaves the game as it was; only an input/output failure opens the box.
    void refusedFilesLeaveTheGame_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("cancelled") << "cancelled"
                                   << "cannot read file" << false;
        QTest::newRow("a bit flipped") << "flipped"
                                       << "data checksum error" << false;
        QTest::newRow("level 9, checksum right") << "level9"
                                                 << "game data error" << false;
        QTest::newRow("600 bytes") << "short"
                                   << "player searches for solution" << true;
        QTest::newRow("no such file") << "missing"
                                      << "player searches for solution" << true;
        QTest::newRow("a named pipe") << "pipe"
                                      << "player searches for solution" << true;
    }
    void refusedFilesLeaveTheGame() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, errorBox);
        CommandRig rig;
        rig.show();
        const QString good = rig.path("good.brtw");
        rig.saveGame(2, 4, good);
        const QByteArray bytes = readAll(good);
        QCOMPARE(bytes.size(), bt::kFileBytes);
        QString file = rig.path("bad.brtw");
        if (kind == "cancelled") {
            file.clear();
        } else if (kind == "flipped") {
            QByteArray damaged = bytes;
            damaged[300] = static_cast<char>(damaged[300] ^ 0x10);
            QVERIFY(writeAll(file, damaged));
        } else if (kind == "level9") {
            QVERIFY(writeAll(file, withByte(bytes, 12, 9)));
        } else if (kind == "short") {
            QVERIFY(writeAll(file, bytes.left(600)));
        } else if (kind == "pipe") {
            // Nobody writes to it: a reader that opened it as a file would wait for ever.
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        }
        const bt::Game before = rig.game();
        const QImage board = rig.board->canvas().viewBitmap();

        rig.open(file);
        QCOMPARE(rig.dialogsShown, 2);
        QCOMPARE(rig.message(), message);
        QCOMPARE(rig.errors.size(), errorBox ? 1 : 0);
        if (errorBox) QVERIFY(rig.errors[0].contains(QFileInfo(file).fileName()));
        if (kind == "pipe") QVERIFY(rig.errors[0].endsWith(QStringLiteral("(a named pipe)")));
        const bt::Game& g = rig.game();
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::play));
        QCOMPARE(int(g.level), 2);
        QCOMPARE(int(g.moveNr), int(before.moveNr));
        QCOMPARE(lineOf(g), lineOf(before));
        QCOMPARE(rig.board->canvas().viewBitmap(), board);
    }

    void saveCancelledDoesNothing() {
        CommandRig rig;
        rig.show();
        rig.save(QString());
        QCOMPARE(rig.dialogsShown, 1);
        QCOMPARE(rig.message(),
                 QStringLiteral("Welcome at the \"Bricktowers\" puzzle.select level, moves "
                                "limit ..."));
        QVERIFY(rig.errors.isEmpty());
        QVERIFY(QDir(rig.dir.path()).isEmpty());
    }

    // A failed write opens the error box, leaves the message line and any old file alone.
    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("the target is a folder") << false;
        // (A writable old file there is written in place, as the file tests show.)
        QTest::newRow("read-only old file in a read-only folder") << true;
    }
    void failedSaveKeepsTheOldFile() {
        QFETCH(bool, readOnlyFolder);
        CommandRig rig;
        rig.show();
        QString target = rig.path("taken.brtw");
        QByteArray old;
        if (readOnlyFolder) {
            QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("locked")));
            const QString locked = rig.path("locked");
            target = locked + QStringLiteral("/old.brtw");
            old = QByteArray(bt::kFileBytes, 'x');
            QVERIFY(writeAll(target, old));
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
            QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
            if (QFileInfo(locked).isWritable()) {
                QFile::setPermissions(locked,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("the folder stays writable for this user (root)");
            }
        } else {
            QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("taken.brtw")));
        }
        rig.mode(bt::GameMode::play);
        makeMoves(rig.game(), 2);
        rig.save(target);
        QCOMPARE(rig.errors.size(), 1);
        QVERIFY(rig.errors[0].contains(target));
        QCOMPARE(rig.message(), QStringLiteral("player searches for solution"));
        if (readOnlyFolder) {
            QCOMPARE(readAll(target), old);
            QFile::setPermissions(rig.path("locked"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            QVERIFY(QFileInfo(target).isDir());
        }
    }

    // A named pipe is not replaced by a file: the error box names it, and it stays a pipe.
    void saveOntoANamedPipeIsRefused() {
        CommandRig rig;
        rig.show();
        const QString pipe = rig.path("pipe.brtw");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        rig.save(pipe);
        QCOMPARE(rig.errors.size(), 1);
        QCOMPARE(rig.errors[0], pipe + QStringLiteral(": not a regular file (a named pipe)"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // The game saves a list longer than its limit when the limit is lowered after a search; it
    // opens again and replays to its end.
    void aListLongerThanTheLimitOpensAgain() {
        CommandRig rig;
        rig.show();
        rig.enterSearch(2);
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.running(), kSearchWaitMs);
        QCOMPARE(rig.message(), QStringLiteral("puzzle solved"));
        QCOMPARE(int(rig.game().lastMove), 15);
        const std::string line = lineOf(rig.game());
        rig.mode(bt::GameMode::select);
        for (int i = 0; i < 7; ++i) rig.click(rig.movesLimitSelector->downButton());
        QCOMPARE(int(rig.game().maxMoves), 11);
        const QString file = rig.path("long.brtw");
        rig.save(file);
        QVERIFY(rig.errors.isEmpty());

        rig.mode(bt::GameMode::play);
        rig.open(file);
        QVERIFY(rig.errors.isEmpty());
        QCOMPARE(rig.message(), kReplayMessage);
        bt::Game& g = rig.game();
        QCOMPARE(int(g.maxMoves), 11);
        QCOMPARE(lineOf(g), line);
        for (int i = 0; i < 15; ++i) {
            rig.key(Qt::Key_Space);
            rig.land();
        }
        QVERIFY(bt::isSolved(g));
        QVERIFY(rig.boardShows(g));
    }

    // The search is paused for the write and goes on afterwards with its message; the file
    // holds a game at a slice boundary.
    void saveDuringASearchPausesAndGoesOn() {
        CommandRig rig;
        rig.show();
        rig.enterSearch(7);
        rig.click(rig.goButton);
        QTRY_COMPARE(rig.message(), QStringLiteral("searching in progress..."));
        const QString file = rig.path("searching.brtw");
        rig.save(file);
        QVERIFY(rig.errors.isEmpty());
        QVERIFY(rig.running());
        QCOMPARE(rig.goButton->text(), QStringLiteral("pause"));
        QCOMPARE(rig.message(), QStringLiteral("searching in progress..."));
        rig.form.driver().pauseAndWait();
        const bt::LoadOutcome back = bt::loadPuzzleFile(file, rig.game());
        QCOMPARE(int(back.status), int(bt::LoadStatus::loaded));
        QCOMPARE(int(back.game->level), 7);
    }

    // A file opened under a running search or a flight: the search stops, the flight lands,
    // and the loaded game replays. A cancelled or refused open leaves the search running, its
    // answer held on the message line for a while.
    void openDuringASearchOrAFlight() {
        CommandRig rig;
        rig.show();
        const QString file = rig.path("game.brtw");
        rig.saveGame(2, 5, file);
        const bt::Game saved = rig.game();
        QByteArray damaged = readAll(file);
        damaged[40] = static_cast<char>(damaged[40] ^ 1);
        const QString bad = rig.path("bad.brtw");
        QVERIFY(writeAll(bad, damaged));

        rig.mode(bt::GameMode::select);
        rig.enterSearch(7);
        rig.click(rig.goButton);
        QVERIFY(rig.running());
        for (const auto& [answer, notice] :
             {std::pair{bad, QStringLiteral("data checksum error")},
              std::pair{QString(), QStringLiteral("cannot read file")}}) {
            rig.open(answer);
            QVERIFY(rig.running());
            QCOMPARE(rig.message(), notice);
            QCOMPARE(rig.goButton->text(), QStringLiteral("pause"));
            QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::search));
            QCOMPARE(int(rig.form.shownGame().level), 7);
            // The search's progress takes the line back once the notice has been read.
            QTest::qWait(bt::MessageLine::kNoticeMs / 2);
            QCOMPARE(rig.message(), notice);
            QTRY_COMPARE_WITH_TIMEOUT(rig.message(), QStringLiteral("searching in progress..."),
                                      2 * bt::MessageLine::kNoticeMs);
        }

        rig.open(file);
        QVERIFY(!rig.running());
        QCOMPARE(int(rig.form.session().gameMode), int(bt::GameMode::replay));
        QCOMPARE(rig.message(), kReplayMessage);
        bt::Game& g = rig.game();
        QCOMPARE(lineOf(g), lineOf(saved));
        QCOMPARE(&rig.form.shownGame(), &g);
        QCOMPARE(rig.movesPanel->game(), &g);
        rig.key(Qt::Key_Space);
        rig.land();
        rig.startFlight();
        QCOMPARE(int(g.moveNr), 3);

        rig.open(file);
        QVERIFY(!rig.board->flying());
        QVERIFY(!rig.form.session().animating);
        QCOMPARE(int(g.moveNr), 1);
        QVERIFY(rig.boardShows(g));
        for (int i = 0; i < 5; ++i) {
            rig.key(Qt::Key_Space);
            rig.land();
        }
        QVERIFY(rig.boardShows(saved));
    }

    void statisticsWindow() {
        CommandRig rig;
        rig.show();
        bt::StatisticsDialog statform(&rig.form);
        rig.form.setStatisticsDialog(&statform);
        // Before the first search: the fresh game's figures.
        QVERIFY(statistics(rig, statform) == QStringList({"0", "0", "0"}));

        rig.enterSearch(1);
        rig.click(rig.goButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.running(), kSearchWaitMs);
        QCOMPARE(rig.message(), QStringLiteral("puzzle solved"));
        const std::optional<QStringList> solved = statistics(rig, statform);
        QVERIFY(solved.has_value());
        QCOMPARE((*solved)[0], QStringLiteral("7"));
        QCOMPARE((*solved)[2], QStringLiteral("7"));

        rig.mode(bt::GameMode::replay);
        rig.startFlight();
        QVERIFY(!statistics(rig, statform).has_value());
        rig.land();

        rig.mode(bt::GameMode::select);
        rig.enterSearch(7);
        rig.click(rig.goButton);
        QVERIFY(rig.running());
        QVERIFY(!statistics(rig, statform).has_value());
        rig.form.driver().pauseAndWait();
        QVERIFY(statistics(rig, statform).has_value());
    }

    // No printer here: the set-up asks for a PDF file, and is refused while busy.
    void printerSetUp() {
        CommandRig rig;
        rig.show();
        int asked = 0;
        bt::ReportPrinter::Dialogs dialogs;
        dialogs.printersAvailable = [] { return false; };
        dialogs.pdfFileName = [&](QWidget*, const QString&) {
            ++asked;
            return QString();
        };
        rig.form.fileCommands().setReportPrinter(std::make_unique<bt::ReportPrinter>(dialogs));
        rig.click(rig.printerSetupIcon);
        QCOMPARE(asked, 1);

        rig.mode(bt::GameMode::play);
        makeMoves(rig.game(), 1);
        rig.mode(bt::GameMode::replay);
        rig.startFlight();
        rig.click(rig.printerSetupIcon);
        QCOMPARE(asked, 1);
        rig.land();

        rig.mode(bt::GameMode::select);
        rig.enterSearch(7);
        rig.click(rig.goButton);
        QVERIFY(rig.running());
        rig.click(rig.printerSetupIcon);
        QCOMPARE(asked, 1);
        rig.form.driver().pauseAndWait();
        rig.click(rig.printerSetupIcon);
        QCOMPARE(asked, 2);
    }

    // The report goes to a PDF file; a flight lands first and the busy flag is clear after.
    void printToPdf_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("idle") << "idle";
        QTest::newRow("during a flight") << "flight";
        QTest::newRow("during a search") << "search";
    }
    void printToPdf() {
        QFETCH(QString, situation);
        CommandRig rig;
        rig.show();
        const QString pdf = rig.path("report.pdf");
        bt::ReportPrinter::Dialogs dialogs;
        dialogs.printersAvailable = [] { return false; };
        dialogs.pdfFileName = [&](QWidget*, const QString&) { return pdf; };
        rig.form.fileCommands().setReportPrinter(std::make_unique<bt::ReportPrinter>(dialogs));
        if (situation == "flight") {
            rig.mode(bt::GameMode::play);
            makeMoves(rig.game(), 3);
            rig.mode(bt::GameMode::replay);
            rig.startFlight();
        } else if (situation == "search") {
            rig.enterSearch(7);
            rig.click(rig.goButton);
            QVERIFY(rig.running());
        }

        rig.click(rig.printIcon);
        QVERIFY(!rig.form.session().animating);
        QVERIFY(!rig.board->flying());
        QVERIFY(rig.errors.isEmpty());
        if (situation == "search")
            QVERIFY(rig.running());  // the search goes on; its news may own the line
        else
            QCOMPARE(rig.message(), QStringLiteral("game send to printer"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Bricktowers")));
        if (situation == "flight") QVERIFY(rig.boardShows(rig.game()));
    }

    // A print that fails says so on the message line as well as in the error box.
    void failedPrintIsShown() {
        CommandRig rig;
        rig.show();
        const QString pdf = rig.path("no such folder/report.pdf");
        bt::ReportPrinter::Dialogs dialogs;
        dialogs.printersAvailable = [] { return false; };
        dialogs.pdfFileName = [&](QWidget*, const QString&) { return pdf; };
        rig.form.fileCommands().setReportPrinter(std::make_unique<bt::ReportPrinter>(dialogs));
        rig.click(rig.printIcon);
        QCOMPARE(rig.errors.size(), 1);
        QVERIFY(rig.errors[0].contains(pdf));
        QCOMPARE(rig.message(), QStringLiteral("printing failed"));
        QVERIFY(!rig.form.session().animating);
    }

    // Each file dialog starts in the folder of the file chosen last in this run, whichever
    // dialog chose it; a cancelled dialog leaves it, and a new window starts at home.
    void dialogsStartInTheFolderUsedLast() {
        CommandRig rig;
        rig.show();
        QTemporaryDir pdfDir;
        const QString pdf = QDir(pdfDir.path()).filePath(QStringLiteral("report.pdf"));
        QString pdfOffered;
        bt::ReportPrinter::Dialogs dialogs;
        dialogs.printersAvailable = [] { return false; };
        dialogs.pdfFileName = [&](QWidget*, const QString& suggested) {
            pdfOffered = suggested;
            return pdf;
        };
        rig.form.fileCommands().setReportPrinter(std::make_unique<bt::ReportPrinter>(dialogs));
        QDir(rig.dir.path()).mkdir(QStringLiteral("games"));
        const QString games = rig.dir.filePath(QStringLiteral("games"));

        rig.save(QDir(games).filePath(QStringLiteral("a.brtw")));
        QCOMPARE(rig.startFolder, QDir::homePath());
        rig.open(QString());  // cancelled
        QCOMPARE(rig.startFolder, games);
        rig.save(rig.path("b.brtw"));
        QCOMPARE(rig.startFolder, games);
        rig.open(QDir(games).filePath(QStringLiteral("a.brtw")));
        QCOMPARE(rig.startFolder, rig.dir.path());
        rig.click(rig.printIcon);
        QCOMPARE(QFileInfo(pdfOffered).absolutePath(), games);
        rig.open(QString());
        QCOMPARE(rig.startFolder, pdfDir.path());
        rig.click(rig.printerSetupIcon);
        QCOMPARE(pdfOffered, pdf);
        QCOMPARE(rig.dialogsShown, 5);

        CommandRig next;
        next.show();
        next.open(QString());
        QCOMPARE(next.startFolder, QDir::homePath());
    }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
