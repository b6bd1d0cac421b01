// The game's main window: its controls, start-up, the four modes and the commands.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "controls/lum_array_btn.h"
#include "ui/board_geometry.h"
#include "ui/search_driver.h"
#include "ui/session.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;

namespace bt {

class BoardView;
class EventLabel;
class MovesPanel;
class ReportPrinter;
class ScreenView;
class StateReport;
class Thelpform;
class Tstatform;
class UpDown;

// The captions of the mode buttons, in the order of gameMode.
inline constexpr const char* menuCaptions[4] = {"play", "replay", "search", "select.."};

// The file commands' dialogs and the error box, replaceable so that tests need no user. The
// defaults are the toolkit's: file dialogs for puzzle files and a critical message box.
struct FileDialogs {
    std::function<QString(QWidget*)> openFileName;  // empty when cancelled
    std::function<QString(QWidget*)> saveFileName;  // empty when cancelled
    std::function<void(QWidget*, const QString&)> errorBox;

    static FileDialogs toolkit();
};

// form1. The window only wires events to the puzzle core, the search driver and the views.
// Controls are public so that the file, print and statistics commands and the tests can
// reach them, as the handlers do.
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
    ScreenView& screenView() { return *screenView_; }
    // The game the screen shows: the session's, a snapshot of the search while one runs.
    const Game& shownGame() const { return session_.game; }
    void setHelpForm(Thelpform* form) { helpform_ = form; }
    void setStatForm(Tstatform* form) { statform_ = form; }
    void setFileDialogs(FileDialogs dialogs) { fileDialogs_ = std::move(dialogs); }
    // The printer the report and the printer set-up use, with its dialogs.
    void setReportPrinter(std::unique_ptr<ReportPrinter> printer);
    ReportPrinter& reportPrinter() { return *reportPrinter_; }

    // Modes and levels.
    void menuBtnBtnChange(uint8_t BtnNr, TBtnStatus status);
    void gameselectBtnBtnChange(uint8_t BtnNr, TBtnStatus status);
    void menuBtnBtnPaint(TLumArrayBtn* sender, uint8_t BtnNr, TBtnStatus status);
    void gameselectBtnBtnPaint(TLumArrayBtn* sender, uint8_t BtnNr, TBtnStatus status);
    void enterPlayMode();
    void enterReplayMode();
    // A game read from a puzzle file becomes the game, shown in the replay mode. The controls
    // keep the enabled state of the mode the window was in.
    void applyLoadedGame(const Game& loaded);

    // Commands, keys and small controls.
    void resetBtnClick();
    void backBtnClick();
    void goBtnClick();
    // Key is the character typed (8 backspace, 32 space); set to 0, it is swallowed.
    void FormKeyPress(int& Key);
    void maxmoveUpDownClick();
    void ratingboxClick();
    void numbershowClick();
    void Label3MouseEnter();
    void Label3MouseLeave();
    void Label3Click();

    // File icons, help and statistics.
    void open_imageMouseMove(EventLabel* sender);
    void FormMouseMove();
    void open_imageClick();
    void save_imageClick();
    void print_imageClick();
    void setup_imageClick();
    void helpBtnClick();
    void statBtnClick();

    uint8_t hiliteTag() const { return hiliteTag_; }
    // The outline of the frame in form coordinates, right and bottom exclusive.
    TRect hiliteRect() const { return hiliteRect_; }
    static QString webAddress();

    QLabel* lumdata;
    QLabel* Label1;
    EventLabel* Label3;
    EventLabel* open_image;
    EventLabel* save_image;
    EventLabel* print_image;
    EventLabel* setup_image;
    TLumArrayBtn* menuBtn;
    QLabel* Label2;
    TLumArrayBtn* gameselectBtn;
    QLabel* Label4;
    QLabel* maxmovetext;
    UpDown* maxmoveUpDown;
    QToolButton* helpBtn;
    BoardView* gamebox;
    MovesPanel* movesbox;
    QLabel* msglabel;
    QGroupBox* ratingbox;
    QButtonGroup* ratingItems;
    QCheckBox* numbershow;
    QCheckBox* blindbox;
    QToolButton* resetBtn;
    QToolButton* backBtn;
    QToolButton* goBtn;
    QToolButton* statBtn;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void FormCreate();
    void setSelectControlsEnabled(bool enabled);
    void setMessageText(std::string_view text);
    // The answer to a command that leaves a running search alone (a cancelled or refused open).
    void showNotice(std::string_view text);
    void eraseHilite();
    void focusForm();

    // The search driver's view of the window.
    void setGoCaption(std::string_view caption) override;
    void setGoEnabled(bool enabled) override;
    void setMessage(std::string_view text) override;
    bool showMoves() const override;
    void showGame(const Game& game) override;

    Session session_;  // declared first: the driver and the views use it until they go
    std::unique_ptr<ScreenView> screenView_;
    std::unique_ptr<SearchDriver> driver_;
    Thelpform* helpform_ = nullptr;
    Tstatform* statform_ = nullptr;
    FileDialogs fileDialogs_ = FileDialogs::toolkit();
    std::unique_ptr<ReportPrinter> reportPrinter_;
    StateReport* stateReport_ = nullptr;  // the test hook, when the environment asks for it

    uint8_t hiliteTag_ = 0;
    TRect hiliteRect_;

    QTimer noticeTimer_;         // runs while a notice holds the message line
    bool progressHeld_ = false;  // the search reported progress meanwhile
};

}  // namespace bt
