// The game's main window: its controls, start-up, the four modes and the commands.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/button_grid.h"
#include "ui/search/search_driver.h"
#include "ui/session/session.h"
#include "ui/window/icon_highlight.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;

namespace bt {

class Advisor;
class BoardView;
class EventLabel;
class FileCommands;
class RecordKeeper;
class RecordNotice;
class RecordsDialog;
struct AdvisorAnswer;
class MovesPanel;
class ScreenView;
class StateReport;
class HelpWindow;
class StatisticsDialog;
class MovesLimitSelector;

// The captions of the mode buttons, in the order of gameMode.
inline constexpr const char* kModeCaptions[4] = {"play", "replay", "search", "select.."};

// form1. The window creates its controls, wires their events to the puzzle core, the search
// driver, the board and the file commands, and switches between the four modes. Its controls
// carry their names as object names, by which tests find them.
class MainWindow : public QWidget, private SearchDriverView {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 911;
    static constexpr int kClientHeight = 633;
    // How long the answer to a command stays on the message line before a running search's
    // progress takes it over again.
    static constexpr int kNoticeMs = 3000;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    Session& session() { return session_; }
    SearchDriver& driver() { return *driver_; }
    // The game the screen shows: the session's, a snapshot of the search while one runs.
    const Game& shownGame() const { return session_.game; }
    FileCommands& fileCommands() { return *fileCommands_; }
    const IconHighlight& iconHighlight() const { return highlight_; }
    void setHelpWindow(HelpWindow* form) { helpWindow_ = form; }
    void setStatisticsDialog(StatisticsDialog* form) { statisticsDialog_ = form; }

    // A game read from a puzzle file becomes the game, shown in the replay mode. The controls
    // keep the enabled state of the mode the window was in.
    void applyLoadedGame(const Game& loaded);
    // A level button's choice, also of the level already shown: a fresh game of `level`.
    void chooseLevel(int level);

    static QString webAddress();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void createCommandButtons();
    void connectBoardAndFiles();
    void startUp();

    // Modes and levels.
    void onModeButtonChanged(uint8_t index, ButtonState status);
    void leaveMode(GameMode nextMode);
    void onLevelButtonChanged(uint8_t index, ButtonState status);
    void paintModeCaption(ButtonGrid* sender, uint8_t index, ButtonState status);
    void paintLevelCaption(ButtonGrid* sender, uint8_t index, ButtonState status);
    void enterPlayMode();
    void enterReplayMode();
    void setSelectControlsEnabled(bool enabled);

    // Commands, keys and small controls.
    void onResetClicked();
    void onBackClicked();
    void onGoClicked();
    // Key is the character typed (8 backspace, 32 space); set to 0, it is swallowed.
    void keyTyped(int& Key);
    // Keyboard play: digits, Esc, Ctrl+Z and redo; true when the key was used up here.
    bool handleGameKey(int key, Qt::KeyboardModifiers modifiers);
    void playKey(int key);
    void takeMoveBack();
    // Hints and the stuck warning: questions to the advisor and its answers.
    void askForHint();
    void askIfStuck();
    void adviceAnswered(const AdvisorAnswer& answer);
    void onMovesLimitStepped();
    void onRatingChosen();
    void onShowNumbersToggled();
    void onLinkEntered();
    void onLinkLeft();
    void onLinkClicked();
    void onHelpClicked();
    void onStatisticsClicked();

    // The player's records.
    void recordMove();
    void showRecords();

    void setMessageText(std::string_view text);
    // The answer to a command that leaves a running search alone (a cancelled or refused open).
    void showNotice(std::string_view text);
    void focusWindow();

    // The search driver's view of the window.
    void setGoCaption(std::string_view caption) override;
    void setGoEnabled(bool enabled) override;
    void setMessage(std::string_view text) override;
    void setProgress(std::string_view text) override;
    bool showMoves() const override;
    bool shortestLine() const override;
    void showGame(const Game& game) override;

    Session session_;  // declared first: the driver and the views use it until they go
    std::unique_ptr<ScreenView> screenView_;
    std::unique_ptr<SearchDriver> driver_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<Advisor> advisor_;
    IconHighlight highlight_{*this};
    HelpWindow* helpWindow_ = nullptr;
    StatisticsDialog* statisticsDialog_ = nullptr;
    StateReport* stateReport_ = nullptr;  // the test hook, when the environment asks for it
    std::unique_ptr<RecordKeeper> records_;
    RecordNotice* recordNotice_ = nullptr;
    RecordsDialog* recordsDialog_ = nullptr;  // made when first asked for

    QTimer noticeTimer_;        // runs while a notice holds the message line
    std::string heldProgress_;  // the search's progress reported meanwhile

    EventLabel* logo_;  // the maker's logo
    QLabel* softwareLabel_;
    EventLabel* link_;  // the maker's web address, a link
    EventLabel* openIcon_;
    EventLabel* saveIcon_;
    EventLabel* printIcon_;
    EventLabel* printerSetupIcon_;
    ButtonGrid* modeButtons_;  // the four modes
    QLabel* levelsLabel_;
    ButtonGrid* levelButtons_;  // the seven levels
    QLabel* movesLimitLabel_;
    QLabel* movesLimitText_;  // the moves limit the selector shows
    MovesLimitSelector* movesLimitSelector_;
    QToolButton* helpButton_;
    BoardView* board_;
    MovesPanel* movesPanel_;
    QLabel* messageLabel_;
    QGroupBox* ratingGroup_;
    QButtonGroup* ratingButtons_;
    QCheckBox* showNumbersBox_;
    QCheckBox* showMovesBox_;      // the "show moves" box: the search's progress on the board
    QCheckBox* shortestLineBox_;   // "shortest line": go proves the shortest line instead
    QCheckBox* warnWhenStuckBox_;  // "warn when stuck": a lost position is said after each move
    QToolButton* resetButton_;
    QToolButton* backButton_;
    QToolButton* goButton_;
    QToolButton* statisticsButton_;
};

}  // namespace bt
