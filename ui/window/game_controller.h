// The game's modes, commands, keys and advice, between the window's controls and the core.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/controls/button_grid.h"
#include "ui/search/search_driver.h"
#include "ui/session/session.h"
#include "ui/window/key_map.h"
#include "ui/window/type_ahead.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QWidget;

namespace bt {

class Advisor;
class BoardView;
class MessageLine;
class MovesLimitSelector;
class MovesPanel;
class ParLine;
class ParProver;
class RecordKeeper;
class RecordNotice;
class ScreenView;
struct AdvisorAnswer;
struct WindowControls;

// What a key pressed in the window comes to, for the window to carry out.
enum class KeyUse : uint8_t {
    used,         // acted on, or swallowed
    passed,       // on to the control it is aimed at
    click,        // the focused control acts as if clicked; swallowed either way
    clickOrPass,  // the focused control acts as if clicked; passed on when there is none
};

// The four modes and the commands, keys and advice of the game, as the window's controls ask
// for them. It works on the controls the window made but draws nothing of its own, so that a
// test can drive it by its members as well as by clicks. Owned by the window.
class GameController : public QObject {
    Q_OBJECT

  public:
    GameController(Session& session, const WindowControls& controls, ScreenView& screenView,
                   SearchDriver& driver, MessageLine& messageLine, RecordKeeper& records,
                   RecordNotice& recordNotice, QWidget& form);
    ~GameController() override;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // Level 1 in the select mode, with the welcome.
    void startUp();

    // A mode button went down.
    void onModeButtonChanged(uint8_t index, ButtonState status);
    // A level button's choice, also of the level already shown: a fresh game of `level`, from
    // its own start or from deal `deal`.
    void chooseLevel(int level, uint32_t deal = 0);
    // A fresh game of deal `deal` of `level`, played at once; only in the select and play modes.
    void chooseDeal(int level, uint32_t deal);
    // A game read from a puzzle file becomes the game, shown in the replay mode. The controls
    // keep the enabled state of the mode the window was in.
    void applyLoadedGame(const Game& loaded);

    void onResetClicked();
    void onBackClicked();
    void onGoClicked();

    // A key pressed in the window while no blocks fly: keyboard play first (gameKey), then what
    // the key map says its character asks for in the mode. Tab and Backtab pass on to move the
    // focus; Return, and Space where the mode gives it no meaning of its own, click the focused
    // control.
    KeyUse keyPressed(const TypedKey& k);
    // A key pressed while blocks fly: kept, when TypeAhead keeps it, and played in order once
    // they land. A mouse press or a command drops the keys kept.
    void keyTypedAhead(const TypedKey& k);
    void dropTypedAhead() { typeAhead_.clear(); }
    // Keyboard play, asked before the typed character: in play the digits 1..n pick and drop
    // blocks, Esc puts them back, any other key drops a selection before it acts; Ctrl+Z takes
    // back in every mode as Backspace does, Ctrl+Y and Ctrl+Shift+Z make a move taken back again.
    // True when the key was used.
    bool gameKey(int key, Qt::KeyboardModifiers modifiers);

    void playerMoved();
    void onMovesLimitStepped();
    void onRatingChosen();
    void onShowNumbersToggled();
    void warnWhenStuckToggled(bool on);
    void shortestLineToggled();
    // redrawStacks, showWholeBoard and showMoveList from `game`. A snapshot of a running search
    // becomes the game the window shows, until the search hands its game back.
    void showGame(const Game& game);

    Advisor& advisor() { return *advisor_; }
    // The fewest moves of the game's start, proven in the background.
    ParProver& parProver() { return *par_; }

  signals:
    void recordsRequested();

  private:
    void leaveMode(GameMode nextMode);
    void enterPlayMode();
    void enterReplayMode();
    void setSelectControlsEnabled(bool enabled);
    void applyModeToBoard();
    void releaseSearchMemory();
    void takeMoveBack();
    void playTypedAhead();
    // Carries out what a typed key asks for; false when it passes on to its control.
    bool act(KeyAction action);
    // Hints and the stuck warning: questions to the advisor and its answers.
    void askForHint();
    // The fewest moves the game's start is proven to need, when known.
    std::optional<int> provenStartMinimum() const;
    void askIfStuck();
    // Deals: N, D and the par line under the check boxes.
    void dealAtRandom();
    void openDealDialog();
    void onParProgressed();
    void showPar();
    void selectLevelButton(const Game& g);
    void adviceAnswered(const AdvisorAnswer& answer);
    // An answer for the position on the board, in place of the wait for a hint.
    void giveAdvice(std::string_view text);
    // The player's records.
    void recordMove();
    void setMessageText(std::string_view text);
    void focusWindow();

    Session& session_;
    QWidget& form_;
    ScreenView* screenView_;
    SearchDriver* driver_;
    MessageLine* messageLine_;
    RecordKeeper* records_;
    RecordNotice* recordNotice_;
    std::unique_ptr<Advisor> advisor_;
    // Whether the advice on the message line, while it shows advice, is the wait for a hint.
    bool hintAwaited_ = false;
    TypeAhead typeAhead_;
    std::unique_ptr<ParProver> par_;
    ParLine* parLine_;

    ButtonGrid* modeButtons_;
    ButtonGrid* levelButtons_;
    QLabel* movesLimitText_;
    MovesLimitSelector* movesLimitSelector_;
    BoardView* board_;
    MovesPanel* movesPanel_;
    QGroupBox* ratingGroup_;
    QButtonGroup* ratingButtons_;
    QCheckBox* showNumbersBox_;
    QCheckBox* shortestLineBox_;
    QCheckBox* warnWhenStuckBox_;
    QToolButton* backButton_;
    QToolButton* goButton_;
};

}  // namespace bt
