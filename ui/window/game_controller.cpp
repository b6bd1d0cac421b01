// The game's modes, commands, keys and advice, between the window's controls and the core.
#include "ui/window/game_controller.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QToolButton>

#include "core/cycle_timer.h"
#include "core/deal.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/search_text.h"
#include "core/shortest/position_verdict.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/screen_view.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/records/record_keeper.h"
#include "ui/records/record_notice.h"
#include "ui/search/advisor.h"
#include "ui/search/par_prover.h"
#include "ui/window/deal_dialog.h"
#include "ui/window/message_line.h"
#include "ui/window/par_line.h"
#include "ui/window/window_layout.h"
#include "ui/window/window_messages.h"

namespace bt {

GameController::GameController(Session& session, const WindowControls& controls,
                               ScreenView& screenView, SearchDriver& driver,
                               MessageLine& messageLine, RecordKeeper& records,
                               RecordNotice& recordNotice, QWidget& form)
    : QObject(&form),
      session_(session),
      form_(form),
      screenView_(&screenView),
      driver_(&driver),
      messageLine_(&messageLine),
      records_(&records),
      recordNotice_(&recordNotice),
      advisor_(std::make_unique<Advisor>()),
      par_(std::make_unique<ParProver>()),
      parLine_(new ParLine(&form, recordNotice)),
      modeButtons_(controls.modeButtons),
      levelButtons_(controls.levelButtons),
      movesLimitText_(controls.movesLimitText),
      movesLimitSelector_(controls.movesLimitSelector),
      board_(controls.board),
      movesPanel_(controls.movesPanel),
      ratingGroup_(controls.ratingGroup),
      ratingButtons_(controls.ratingButtons),
      showNumbersBox_(controls.showNumbersBox),
      shortestLineBox_(controls.shortestLineBox),
      warnWhenStuckBox_(controls.warnWhenStuckBox),
      backButton_(controls.backButton),
      goButton_(controls.goButton) {
    connect(advisor_.get(), &Advisor::answered, this, &GameController::adviceAnswered);
    connect(board_, &BoardView::flightLanded, this, &GameController::playTypedAhead);
    connect(par_.get(), &ParProver::progressed, this, &GameController::onParProgressed);
    // The proof waits while the game's own search or the shortest line has the cores.
    connect(&driver, &SearchDriver::goCaptionChanged, this,
            [this] { par_->setPaused(driver_->running()); });
}

GameController::~GameController() = default;

// A move of the player's own on the board.
void GameController::playerMoved() {
    messageLine_->dropAdvice(kMsgPlayMode);
    movesPanel_->showMoveList();
    checkSolved(session_.game, *screenView_);
    recordMove();
    askIfStuck();
}

void GameController::warnWhenStuckToggled(bool on) {
    focusWindow();
    if (on) askIfStuck();
}

// The shortest line is rated by its length alone: the rating test does not apply.
void GameController::shortestLineToggled() {
    focusWindow();
    if (shortestLineBox_->isEnabled()) ratingGroup_->setEnabled(!shortestLineBox_->isChecked());
}

// The go and back buttons keep their first look, enabled, until the first mode change.
void GameController::startUp() {
    // The counter's rate is the machine's: one calibration serves every window of the process.
    if (ticksPerMicrosecond == 0) calibrateCycleCounter();
    levelButtons_->selectButton(0);
    modeButtons_->selectButton(modeButton(GameMode::select));
    session_.gameMode = GameMode::select;
    applyModeToBoard();
    setUpLevel(session_.game, *board_, *screenView_, 1);
    par_->prove(1, 0);
    records_->setPar(par_->par());
    session_.game.ratingItem = 0;
    ratingButtons_->button(0)->setChecked(true);
    setRatingExponent(session_.game);
    board_->showWholeBoard();
    driver_->clearSearchCounters();
    setMessageText(kMsgWelcome);
}

void GameController::setMessageText(std::string_view text) {
    messageLine_->show(text);
}

void GameController::focusWindow() {
    form_.setFocus(Qt::OtherFocusReason);
}

// The board takes the player's drags only in the play mode, and its flights tick only in play
// and replay.
// The board takes drags only in play, and its flights tick only where they can land.
void GameController::applyModeToBoard() {
    const GameMode mode = session_.gameMode;
    board_->setTakesInput(mode == GameMode::play);
    board_->setFlightsTick(mode == GameMode::play || mode == GameMode::replay);
}

void GameController::setSelectControlsEnabled(bool enabled) {
    levelButtons_->setEnabled(enabled);
    movesLimitSelector_->setEnabled(enabled);
    ratingGroup_->setEnabled(enabled && !shortestLineBox_->isChecked());
    shortestLineBox_->setEnabled(enabled);
    setTextColor(movesLimitText_, enabled ? QColor(Qt::black) : kGray);
}

void GameController::onModeButtonChanged(uint8_t index, ButtonState status) {
    if (!modeButtons_->hasFocus()) focusWindow();  // the keyboard's press keeps its place
    if (session_.gameMode == GameMode::search && driver_->running()) {
        modeButtons_->selectButton(modeButton(GameMode::search));
        return;
    }
    const GameMode mode = modeOfButton(index);
    leaveMode(mode);
    session_.gameMode = mode;
    applyModeToBoard();
    showPar();
    if (status != ButtonState::down) return;
    switch (mode) {
        case GameMode::play:
            enterPlayMode();
            break;
        case GameMode::replay:
            enterReplayMode();
            break;
        case GameMode::search:
            driver_->enterSearchMode(shortestLineBox_->isChecked() ? SearchKind::shortestLine
                                                                   : SearchKind::firstLine);
            break;
        case GameMode::select:
            setSelectControlsEnabled(true);
            setMessageText(kMsgSelectMode);
            break;
        default:
            break;
    }
}

// A flight ticks only in play and replay: landed now, it cannot leave the window busy in a mode
// where it would never land. Likewise a drag whose release was lost.
void GameController::leaveMode(GameMode nextMode) {
    typeAhead_.clear();
    advisor_->forget();
    recordNotice_->say({});
    board_->landFlightNow();
    board_->cancelDragNow();
    goButton_->setEnabled(false);
    backButton_->setEnabled(false);
    Game& g = session_.game;
    if (session_.gameMode == GameMode::replay) truncateMoveList(g, *screenView_);
    if (session_.gameMode == GameMode::select) {
        setSelectControlsEnabled(false);
        // A reset here shows the start position but keeps the list; play and search go on from
        // the position shown, as after the replay mode, with a list that ends there.
        if (nextMode != GameMode::replay && g.moveNr - 1 < g.lastMove)
            truncateMoveList(g, *screenView_);
    }
}

void GameController::enterPlayMode() {
    board_->resetDrag();
    backButton_->setEnabled(true);
    setMessageText(kMsgPlayMode);
}

void GameController::enterReplayMode() {
    setStartPosition(session_.game, *screenView_);
    board_->showWholeBoard();
    movesPanel_->showMoveList();
    backButton_->setEnabled(true);
    goButton_->setEnabled(true);
    goButton_->setText(QString::fromLatin1(kGoCaptionStep));
    setMessageText(kMsgReplayMode);
}

// The learnt bounds of the searches belong to the positions of the game left.
void GameController::releaseSearchMemory() {
    driver_->releaseMemory();
    advisor_->releaseMemory();
}

void GameController::chooseLevel(int level, uint32_t deal) {
    releaseSearchMemory();
    records_->newGame();
    recordNotice_->say({});
    setUpLevel(session_.game, *board_, *screenView_, level, deal);
    board_->showWholeBoard();
    par_->prove(level, deal);
    records_->setPar(par_->par());
}

void GameController::applyLoadedGame(const Game& loaded) {
    // The file replaces the game a running search works on: the search lets go of it first.
    driver_->pauseAndWait();
    releaseSearchMemory();
    typeAhead_.clear();
    board_->landFlightNow();
    board_->cancelDragNow();
    Game& g = session_.game;
    g = loaded;
    records_->gameLoaded();
    recordNotice_->say({});
    buildMoveTable(g);
    board_->drawBoard(g.level);
    movesPanel_->drawMovesFrame();
    const uint8_t fileMaxMoves = g.maxMoves;
    setMovesLimitRange(g, *screenView_);
    g.maxMoves = fileMaxMoves;
    movesLimitSelector_->setPosition(fileMaxMoves);
    if (QAbstractButton* item = ratingButtons_->button(g.ratingItem)) item->setChecked(true);
    setRatingExponent(g);
    // The level, limit and rating belong to the select mode alone: left enabled, they would
    // change the game under a later search.
    setSelectControlsEnabled(false);
    session_.gameMode = GameMode::replay;
    applyModeToBoard();
    modeButtons_->selectButton(modeButton(GameMode::replay));
    selectLevelButton(g);
    enterReplayMode();
    par_->prove(g.level, g.deal);
    records_->setPar(par_->par());
    showPar();
}

void GameController::onResetClicked() {
    if (session_.animating) return;
    if (session_.gameMode == GameMode::search) {
        driver_->resetSearch();  // the start position goes back under the search's own rules
        return;
    }
    // Blocks still held by a drag whose release was lost go back before their stack changes.
    board_->cancelDragNow();
    Game& g = session_.game;
    setStartPosition(g, *screenView_);
    board_->showWholeBoard();
    if (session_.gameMode == GameMode::play) {
        messageLine_->dropAdvice(kMsgPlayMode);
        clearMoveList(g, *screenView_);
        records_->newGame();
        records_->setPar(par_->par());
        recordNotice_->say({});
    }
    if (session_.gameMode == GameMode::replay) movesPanel_->showMoveList();
    if (session_.gameMode == GameMode::select) setMessageText(kMsgSelectMode);
}

void GameController::onBackClicked() {
    if (session_.animating) return;
    if (session_.gameMode == GameMode::play)
        takeMoveBack();
    else if (session_.gameMode == GameMode::replay)
        stepBack(session_.game, *screenView_);
}

void GameController::onGoClicked() {
    if (session_.animating) return;
    if (session_.gameMode == GameMode::replay)
        stepForward(session_.game, *screenView_);
    else if (session_.gameMode == GameMode::search) {
        records_->searchUsed();
        driver_->onGoClicked();
    }
}

KeyUse GameController::keyPressed(const TypedKey& k) {
    if (gameKey(k.key, k.modifiers)) return KeyUse::used;
    if (k.key == Qt::Key_Tab || k.key == Qt::Key_Backtab) return KeyUse::passed;
    if (k.key == Qt::Key_Return || k.key == Qt::Key_Enter) return KeyUse::click;
    const KeyAction action = keyAction(session_.gameMode, k.typed, k.modifiers);
    const bool spaceIsFree = k.key == Qt::Key_Space && action == KeyAction::swallow;
    if (k.typed < 0) return spaceIsFree ? KeyUse::clickOrPass : KeyUse::passed;
    if (spaceIsFree) return KeyUse::click;
    return act(action) ? KeyUse::used : KeyUse::passed;
}

bool GameController::act(KeyAction action) {
    switch (action) {
        case KeyAction::pass:
            return false;
        case KeyAction::swallow:
            break;
        case KeyAction::showRecords:
            emit recordsRequested();
            break;
        case KeyAction::takeBack:
            takeMoveBack();
            break;
        case KeyAction::hint:
            askForHint();
            break;
        case KeyAction::stepBack:
            stepBack(session_.game, *screenView_);
            break;
        case KeyAction::stepForward:
            stepForward(session_.game, *screenView_);
            break;
        case KeyAction::newDeal:
            dealAtRandom();
            break;
        case KeyAction::chooseDeal:
            openDealDialog();
            break;
    }
    return true;
}

bool GameController::gameKey(int key, Qt::KeyboardModifiers modifiers) {
    const PlayKey kind = playKey(key, modifiers);
    if (kind == PlayKey::modifier) return false;
    if (session_.gameMode != GameMode::play) {
        if (kind == PlayKey::undo && !session_.animating)  // as Backspace, and swallowed
            act(keyAction(session_.gameMode, 8, Qt::NoModifier));
        return kind == PlayKey::undo;
    }
    KeySelection& keys = board_->keys();
    if (kind == PlayKey::digit) {
        keys.digit(key - Qt::Key_0);
        return true;
    }
    keys.cancel();
    if (kind == PlayKey::undo) takeMoveBack();
    if (kind == PlayKey::redo) keys.redo();
    return kind != PlayKey::other;
}

void GameController::keyTypedAhead(const TypedKey& k) {
    if (board_->flying()) typeAhead_.push(k);
}

// As if typed now, until one of them starts a flight: the rest wait for its landing.
void GameController::playTypedAhead() {
    while (!session_.animating) {
        const std::optional<TypedKey> k = typeAhead_.take();
        if (!k) return;
        if (!gameKey(k->key, k->modifiers) && k->typed >= 0)
            act(keyAction(session_.gameMode, k->typed, k->modifiers));
    }
}

void GameController::takeMoveBack() {
    messageLine_->dropAdvice(kMsgPlayMode);
    takeBack(session_.game, *screenView_);
    recordNotice_->say({});
    askIfStuck();
}

// A solved game has no next move; its congratulations stay on the message line.
void GameController::askForHint() {
    if (isSolved(session_.game)) return;
    records_->hintAsked();
    messageLine_->showAdvice(kMsgLookingForHint);
    hintAwaited_ = true;
    advisor_->askHint(session_.game, provenStartMinimum());
}

// The fewest moves of the game's start, once proven: a level's from the table of minima, a
// deal's from its proof. A hint's line that reaches it is shortest.
std::optional<int> GameController::provenStartMinimum() const {
    return par_->par();
}

// Only with "warn when stuck": the answer comes when it is ready, and says something only when
// the game can no longer be won.
void GameController::askIfStuck() {
    if (session_.gameMode == GameMode::play && warnWhenStuckBox_->isChecked())
        advisor_->askIfStuck(session_.game);
}

// A hint names the next move of the best line found, shortest where it could be proven in the
// time, and blinks its blocks. A lost position is said, with the move from which it was lost.
// An answer about a position the board has left is dropped, and so is the wait for it.
void GameController::adviceAnswered(const AdvisorAnswer& answer) {
    if (session_.gameMode != GameMode::play) return;
    if (!answer.isAbout(session_.game)) {
        if (hintAwaited_) messageLine_->dropAdvice(kMsgPlayMode);
        return;
    }
    const PositionVerdict& v = answer.verdict;
    const bool hint = answer.question == AdvisorAnswer::Question::hint;
    if (v.verdict == Verdict::lost) {
        giveAdvice(answer.loss.verdict == Verdict::lost ? lostText(answer.loss.lastSolvable + 1)
                                                        : std::string(kMsgNoSolutionHere));
    } else if (hint && v.verdict == Verdict::unknown) {
        giveAdvice(kMsgNoHintInTime);
    } else if (hint && v.firstMove.count != 0) {
        giveAdvice(answer.text);
        board_->blink(v.firstMove.src, v.firstMove.count);
    }
}

void GameController::giveAdvice(std::string_view text) {
    hintAwaited_ = false;
    messageLine_->showAdvice(text);
}

void GameController::onMovesLimitStepped() {
    session_.game.maxMoves = static_cast<uint8_t>(movesLimitSelector_->position());
}

void GameController::onRatingChosen() {
    session_.game.ratingItem = static_cast<uint8_t>(ratingButtons_->checkedId());
    setRatingExponent(session_.game);
}

void GameController::onShowNumbersToggled() {
    session_.showNumbers = showNumbersBox_->isChecked();
    redrawStacks(session_.game, *screenView_);
    board_->showWholeBoard();
    focusWindow();
}

// A solve of the player's own in the play mode may set a record; any other move takes the
// last notice away.
void GameController::recordMove() {
    if (session_.gameMode != GameMode::play) return;
    recordNotice_->say(records_->playerMoved(session_.game, QDate::currentDate(),
                                             QDateTime::currentDateTimeUtc().date()));
    if (!recordNotice_->isHidden()) showPar();  // the best it shows when the notice goes
}

// A snapshot of a running search becomes the game the window shows, until the search hands
// its game back.
void GameController::showGame(const Game& game) {
    if (&game != &session_.game) session_.game = game;
    redrawStacks(session_.game, *screenView_);
    board_->showWholeBoard();
    movesPanel_->showMoveList();
}

// As a level button does, but the deal is played at once: the play mode follows.
void GameController::chooseDeal(int level, uint32_t deal) {
    const GameMode mode = session_.gameMode;
    if ((mode != GameMode::select && mode != GameMode::play) || session_.animating) return;
    // Entering play first lets go of a drag or a flight before the board changes.
    modeButtons_->selectButton(modeButton(GameMode::play));
    onModeButtonChanged(modeButton(GameMode::play), ButtonState::down);
    chooseLevel(level, deal);
    selectLevelButton(session_.game);
}

void GameController::dealAtRandom() {
    chooseDeal(session_.game.level, QRandomGenerator::global()->bounded(kMaxDeal) + 1);
}

void GameController::openDealDialog() {
    const Game& g = session_.game;
    auto* dialog = new DealDialog(&form_, g.level, g.deal, QDateTime::currentDateTimeUtc().date());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &DealDialog::dealChosen, this, &GameController::chooseDeal);
    dialog->open();
}

// A level's own start has its button down; a deal has none down, so that the level's button
// brings the level's own start back.
void GameController::selectLevelButton(const Game& g) {
    const auto button = static_cast<uint8_t>(g.level - 1);
    levelButtons_->selectButton(button);
    if (g.deal != 0) levelButtons_->releaseButton(button);
}

// A deal's proof went on: its par counts for the records once proven, and the line shows it.
void GameController::onParProgressed() {
    records_->setPar(par_->par());
    showPar();
}

// The deal on the board, and in play the level's fewest moves with the player's best.
void GameController::showPar() {
    const ParProgress& par = par_->progress();
    std::optional<int> best;
    if (par.deal == 0 && session_.gameMode == GameMode::play)
        if (const std::optional<Records> records = records_->book().read())
            if (const std::optional<Record>& r = (*records)[par.level]) best = r->moves;
    parLine_->say(parLineText(par, session_.gameMode == GameMode::play, best));
}

}  // namespace bt
