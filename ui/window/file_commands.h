// The window's file commands: open and save a puzzle file, print the report, set up the printer.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/game_state.h"
#include "io/recent_folder.h"

class QWidget;

namespace bt {

class BoardView;
class ReportPrinter;
class SearchDriver;
struct Session;

// The file dialogs and the error box, replaceable so that tests need no user. The defaults are
// the toolkit's: file dialogs for puzzle files and a critical message box. A file dialog starts
// in `folder` and answers the chosen path, or empty when cancelled.
struct FileDialogs {
    std::function<QString(QWidget*, const QString& folder)> openFileName;
    std::function<QString(QWidget*, const QString& folder)> saveFileName;
    std::function<void(QWidget*, const QString&)> errorBox;

    static FileDialogs toolkit();
};

// Each command says what came of it with a signal; the window shows it. A running search is
// disturbed only as far as the command needs the game it works on.
class FileCommands : public QObject {
    Q_OBJECT

  public:
    FileCommands(Session& session, SearchDriver& driver, BoardView& board, QWidget* dialogParent);
    ~FileCommands() override;
    FileCommands(const FileCommands&) = delete;
    FileCommands& operator=(const FileCommands&) = delete;

    void setFileDialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // The printer the report and the printer set-up use, with its dialogs. Its PDF file dialog
    // starts where the open and save dialogs do.
    void setReportPrinter(std::unique_ptr<ReportPrinter> printer);
    ReportPrinter& reportPrinter() { return *printer_; }

    void open();
    void save();
    void print();
    void setUpPrinter();

  signals:
    void messageRequested(const QString& text);
    // The answer to a command that leaves a running search running.
    void noticeRequested(const QString& text);
    // A game read from a file, the search counters kept; the window adopts it.
    void gameLoaded(const Game& game);

  private:
    Session& session_;
    SearchDriver& driver_;
    BoardView& board_;
    QWidget* dialogParent_;
    FileDialogs dialogs_ = FileDialogs::toolkit();
    // Where the next file dialog starts: the folder of the file chosen last in this run.
    std::shared_ptr<RecentFolder> folder_ = std::make_shared<RecentFolder>();
    std::unique_ptr<ReportPrinter> printer_;
};

}  // namespace bt
