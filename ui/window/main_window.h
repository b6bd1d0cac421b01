// The game's main window: it makes its parts and wires them together.
#pragma once

#include <QWidget>
#include <memory>

#include "ui/search/search_driver.h"
#include "ui/session/session.h"
#include "ui/window/icon_highlight.h"
#include "ui/window/window_layout.h"

namespace bt {

class FileCommands;
class GameController;
class HelpWindow;
class MessageLine;
class RecordKeeper;
class RecordNotice;
class RecordsDialog;
class ScreenView;
class StateReport;
class StatisticsDialog;

// form1. The window has its controls made by the layout and wires their signals to the game
// controller, the search driver, the board and the file commands. Its controls carry their
// names as object names, by which tests find them.
class MainWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = kFormWidth;
    static constexpr int kClientHeight = kFormHeight;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    Session& session() { return session_; }
    SearchDriver& driver() { return *driver_; }
    // The game the screen shows: the session's, a snapshot of the search while one runs.
    const Game& shownGame() const { return session_.game; }
    FileCommands& fileCommands() { return *fileCommands_; }
    // The modes, commands and keys, to be driven without the mouse.
    GameController& controller() { return *controller_; }
    const IconHighlight& iconHighlight() const { return highlight_; }
    void setHelpWindow(HelpWindow* form) { helpWindow_ = form; }
    void setStatisticsDialog(StatisticsDialog* form) { statisticsDialog_ = form; }

    // A game read from a puzzle file becomes the game, shown in the replay mode. The controls
    // keep the enabled state of the mode the window was in.
    void applyLoadedGame(const Game& loaded);
    // A level button's choice, also of the level already shown: a fresh game of `level`.
    void chooseLevel(int level);
    void releaseSearchMemory();

    static QString webAddress();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void connectCommandButtons();
    void connectBoardAndFiles();
    // What the search driver shows.
    void connectDriver();

    void onLinkEntered();
    void onLinkLeft();
    void onLinkClicked();
    void onHelpClicked();
    void onStatisticsClicked();
    void showRecords();

    Session session_;  // declared first: the driver and the views use it until they go
    WindowControls controls_;
    std::unique_ptr<ScreenView> screenView_;
    std::unique_ptr<SearchDriver> driver_;
    std::unique_ptr<FileCommands> fileCommands_;
    IconHighlight highlight_{*this};
    HelpWindow* helpWindow_ = nullptr;
    StatisticsDialog* statisticsDialog_ = nullptr;
    StateReport* stateReport_ = nullptr;  // the test hook, when the environment asks for it
    std::unique_ptr<RecordKeeper> records_;
    RecordNotice* recordNotice_ = nullptr;
    RecordsDialog* recordsDialog_ = nullptr;  // made when first asked for
    MessageLine* messageLine_ = nullptr;
    GameController* controller_ = nullptr;  // a child: goes with the window
};

}  // namespace bt
