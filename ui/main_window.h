// The game's main window: its controls, start-up, the four modes and the commands.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "controls/lum_array_btn.h"
#include "ui/icon_highlight.h"
#include "ui/search_driver.h"
#include "ui/session.h"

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
class Thelpform;
class Tstatform;
class UpDown;

// The captions of the mode buttons, in the order of gameMode.
inline constexpr const char* menuCaptions[4] = {"play", "replay", "search", "select.."};

// form1. The window creates its controls, wires their events to the puzzle core, the search
// driver, the board and the file commands, and switches between the four modes. Its controls
// carry their names as object names, by which tests find them.
class Tform1 : public QWidget, private SearchDriverView {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 911;
    static constexpr int kClientHeight = 633;
    // How long the answer to a command stays on the message line before a running search's
    // progress takes it over again.
    static constexpr int kNoticeMs = 3000;

    explicit Tform1(QWidget* parent = nullptr);
    ~Tform1() override;
    Tform1(const Tform1&) = delete;
    Tform1& operator=(const Tform1&) = delete;

    Session& session() { return session_; }
    SearchDriver& driver() { return *driver_; }
    // The game the screen shows: the session's, a snapshot of the search while one runs.
    const Game& shownGame() const { return session_.game; }
    FileCommands& fileCommands() { return *fileCommands_; }
    const IconHighlight& iconHighlight() const { return highlight_; }
    void setHelpForm(Thelpform* form) { helpform_ = form; }
    void setStatForm(Tstatform* form) { statform_ = form; }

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
    void FormCreate();

    // Modes and levels.
    void menuBtnBtnChange(uint8_t BtnNr, TBtnStatus status);
    void leaveMode(uint8_t nextMode);
    void gameselectBtnBtnChange(uint8_t BtnNr, TBtnStatus status);
    void menuBtnBtnPaint(TLumArrayBtn* sender, uint8_t BtnNr, TBtnStatus status);
    void gameselectBtnBtnPaint(TLumArrayBtn* sender, uint8_t BtnNr, TBtnStatus status);
    void enterPlayMode();
    void enterReplayMode();
    void setSelectControlsEnabled(bool enabled);

    // Commands, keys and small controls.
    void resetBtnClick();
    void backBtnClick();
    void goBtnClick();
    // Key is the character typed (8 backspace, 32 space); set to 0, it is swallowed.
    void FormKeyPress(int& Key);
    void playKey(int key);
    void takeMoveBack();
    // Hints and the stuck warning: questions to the advisor and its answers.
    void askForHint();
    void askIfStuck();
    void adviceAnswered(const AdvisorAnswer& answer);
    void maxmoveUpDownClick();
    void ratingboxClick();
    void numbershowClick();
    void Label3MouseEnter();
    void Label3MouseLeave();
    void Label3Click();
    void helpBtnClick();
    void statBtnClick();

    // The player's records.
    void recordMove();
    void showRecords();

    void setMessageText(std::string_view text);
    // The answer to a command that leaves a running search alone (a cancelled or refused open).
    void showNotice(std::string_view text);
    void focusForm();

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
    Thelpform* helpform_ = nullptr;
    Tstatform* statform_ = nullptr;
    StateReport* stateReport_ = nullptr;  // the test hook, when the environment asks for it
    std::unique_ptr<RecordKeeper> records_;
    RecordNotice* recordNotice_ = nullptr;
    RecordsDialog* recordsDialog_ = nullptr;  // made when first asked for

    QTimer noticeTimer_;        // runs while a notice holds the message line
    std::string heldProgress_;  // the search's progress reported meanwhile

    EventLabel* lumdata;  // the maker's logo
    QLabel* Label1;
    EventLabel* Label3;  // the maker's web address, a link
    EventLabel* open_image;
    EventLabel* save_image;
    EventLabel* print_image;
    EventLabel* setup_image;
    TLumArrayBtn* menuBtn;  // the four modes
    QLabel* Label2;
    TLumArrayBtn* gameselectBtn;  // the seven levels
    QLabel* Label4;
    QLabel* maxmovetext;  // the moves limit the selector shows
    UpDown* maxmoveUpDown;
    QToolButton* helpBtn;
    BoardView* gamebox;
    MovesPanel* movesbox;
    QLabel* msglabel;
    QGroupBox* ratingbox;
    QButtonGroup* ratingItems;
    QCheckBox* numbershow;
    QCheckBox* blindbox;     // the "show moves" box: the search's progress on the board
    QCheckBox* shortestbox;  // "shortest line": go proves the shortest line instead
    QCheckBox* stuckbox;     // "warn when stuck": a lost position is said after each move
    QToolButton* resetBtn;
    QToolButton* backBtn;
    QToolButton* goBtn;
    QToolButton* statBtn;
};

}  // namespace bt
