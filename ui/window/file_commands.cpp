// The window's file commands: open and save a puzzle file, print the report, set up the printer.
#include "ui/window/file_commands.h"

#include <QFileDialog>
#include <QMessageBox>

#include "core/cycle_timer.h"
#include "io/puzzle_file.h"
#include "io/puzzle_file_io.h"
#include "io/report_printer.h"
#include "ui/board/board_view.h"
#include "ui/search/search_driver.h"
#include "ui/session/session.h"

namespace bt {

namespace {

inline constexpr const char* kMsgCannotReadFile = "cannot read file";

// A file dialog for puzzle files, starting in `folder`; the chosen path, or empty when
// cancelled. Qt's save dialog asks before it replaces a file: overwriting a game unasked would
// lose it.
QString puzzleFileName(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode,
                       const QString& folder) {
    QFileDialog dialog(parent, title);
    dialog.setDirectory(folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("bricktower files (*.brtw)"));
    dialog.setDefaultSuffix(
        QString::fromLatin1(fileExtension.data(), static_cast<qsizetype>(fileExtension.size())));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace

FileDialogs FileDialogs::toolkit() {
    FileDialogs dialogs;
    dialogs.openFileName = [](QWidget* parent, const QString& folder) {
        return puzzleFileName(parent, QStringLiteral("open puzzle"), QFileDialog::AcceptOpen,
                              folder);
    };
    dialogs.saveFileName = [](QWidget* parent, const QString& folder) {
        return puzzleFileName(parent, QStringLiteral("save puzzle"), QFileDialog::AcceptSave,
                              folder);
    };
    dialogs.errorBox = [](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, parent ? parent->window()->windowTitle() : QString(), text);
    };
    return dialogs;
}

FileCommands::FileCommands(Session& session, SearchDriver& driver, BoardView& board,
                           QWidget* dialogParent)
    : session_(session),
      driver_(driver),
      board_(board),
      dialogParent_(dialogParent),
      printer_(std::make_unique<ReportPrinter>()) {
    printer_->setRecentFolder(folder_);
}

FileCommands::~FileCommands() = default;

void FileCommands::setReportPrinter(std::unique_ptr<ReportPrinter> printer) {
    if (!printer) return;
    printer_ = std::move(printer);
    printer_->setRecentFolder(folder_);
}

// The file is read and checked before anything of the game is touched: a cancelled or refused
// open leaves a running search running. Only a game that loads makes the search let go of the
// game, whose counters the loaded one keeps.
void FileCommands::open() {
    const QString path = dialogs_.openFileName(dialogParent_, folder_->path());
    folder_->remember(path);
    if (path.isEmpty()) {
        emit noticeRequested(QString::fromLatin1(kMsgCannotReadFile));
        return;
    }
    const LoadOutcome outcome = loadPuzzleFile(path, Game{});
    if (outcome.status == LoadStatus::ioError) {
        dialogs_.errorBox(dialogParent_, QString::fromStdString(outcome.message));
        return;
    }
    if (outcome.status != LoadStatus::loaded) {
        emit noticeRequested(QString::fromStdString(outcome.message));
        return;
    }
    emit messageRequested(QString::fromStdString(outcome.message));
    driver_.pauseAndWait();
    Game loaded = *outcome.game;
    loaded.trialMoves = session_.game.trialMoves;
    loaded.searchCycles = session_.game.searchCycles;
    emit gameLoaded(loaded);
}

// A running search is held for the write, so that the file holds its game at a slice
// boundary, and then goes on as before.
void FileCommands::save() {
    const QString path = dialogs_.saveFileName(dialogParent_, folder_->path());
    folder_->remember(path);
    if (path.isEmpty()) return;
    FileResult result;
    driver_.whileHeld([&](const Game& g) { result = savePuzzleFile(path, g); });
    if (!result.ok) dialogs_.errorBox(dialogParent_, QString::fromStdString(result.error));
}

// The report shows what the screen shows: during a search its snapshot, while the search goes
// on. The copies keep the page steady while a PDF file is being chosen. A flight lands first, so
// that the board layer holds every block and the flight's busy flag does not outlive the print.
void FileCommands::print() {
    board_.landFlightNow();
    const Game printed = session_.game;
    const QImage board = board_.canvas().boardPicture();
    ReportSink sink;
    sink.message = [this](const QString& text) { emit messageRequested(text); };
    sink.error = [this](const QString& text) { dialogs_.errorBox(dialogParent_, text); };
    printer_->print(dialogParent_, printed, ticksPerMicrosecond, board, session_.animating, sink);
}

void FileCommands::setUpPrinter() {
    if (session_.animating || driver_.running()) return;
    printer_->setup(dialogParent_);
}

}  // namespace bt
