// The game's main window: it makes its parts and wires them together.
#include "ui/window/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

#include "core/cycle_timer.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/screen_view.h"
#include "ui/controls/event_label.h"
#include "ui/controls/focus_ring.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/help/help_window.h"
#include "ui/paint/device_pixels.h"
#include "ui/records/record_keeper.h"
#include "ui/records/record_notice.h"
#include "ui/records/records_dialog.h"
#include "ui/stats/statistics_dialog.h"
#include "ui/window/accessible_factory.h"
#include "ui/window/control_access.h"
#include "ui/window/file_commands.h"
#include "ui/window/game_controller.h"
#include "ui/window/grid_captions.h"
#include "ui/window/message_line.h"
#include "ui/window/state_report.h"
#include "ui/window/window_layout.h"
#include "ui/window/window_messages.h"

#ifndef BRICKTOWERS_WEB_ADDRESS
#define BRICKTOWERS_WEB_ADDRESS "https://bricktowers.example.org"
#endif

// Resources of a static library must be registered by name, outside any namespace.
static void initPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace bt {

namespace {

// The character a key types, as the form's key handler sees it; -1 for keys that type none
// (arrows, function keys, modifiers).
int typedCharacter(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace) return 8;
    const QString text = event.text();
    return text.isEmpty() ? -1 : text.at(0).unicode();
}

}  // namespace

QString MainWindow::webAddress() {
    return QStringLiteral(BRICKTOWERS_WEB_ADDRESS);
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    initPictures();
    installAccessibleFactory();  // before the controls, which may be asked for theirs at once
    controls_ = buildWindowControls(*this, session_, webAddress());
    recordNotice_ = new RecordNotice(this);
    describeControls(*this);
    replaceModalButtonInterfaces(*this);
    new FocusRing(this);
    screenView_ = std::make_unique<ScreenView>(*controls_.board, *controls_.movesPanel);
    messageLine_ = new MessageLine(*controls_.messageLabel, this);
    connect(messageLine_, &MessageLine::textChanged, this, [this] {
        if (stateReport_) stateReport_->refresh();
    });
    connect(screenView_.get(), &ScreenView::messageSaid, this,
            [this](const std::string& text) { messageLine_->show(text); });
    connect(screenView_.get(), &ScreenView::movesLimitRangeSet, this,
            [this](int min, int max, int position) {
                controls_.movesLimitSelector->setRange(min, max);
                controls_.movesLimitSelector->setPosition(position);
            });
    driver_ = std::make_unique<SearchDriver>(session_);
    fileCommands_ = std::make_unique<FileCommands>(session_, *driver_, *controls_.board, this);
    records_ = std::make_unique<RecordKeeper>();
    controller_ = new GameController(session_, controls_, *screenView_, *driver_, *messageLine_,
                                     *records_, *recordNotice_, *this);
    connectDriver();
    connectCommandButtons();
    connectBoardAndFiles();
    controller_->startUp();
    stateReport_ = StateReport::attach(*this);
    // The form's key preview: every key typed in the window passes the controller first, also
    // keys aimed at one of its controls (a focused check box would otherwise take the space).
    qApp->installEventFilter(this);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    driver_->pauseAndWait();
}

// The rating items, the check boxes and the buttons, each wired to its handler.
void MainWindow::connectCommandButtons() {
    const WindowControls& c = controls_;
    GameController* game = controller_;
    connect(c.ratingButtons, &QButtonGroup::idClicked, game, &GameController::onRatingChosen);
    connect(c.showNumbersBox, &QCheckBox::toggled, game, &GameController::onShowNumbersToggled);
    connect(c.warnWhenStuckBox, &QCheckBox::toggled, game, &GameController::warnWhenStuckToggled);
    connect(c.shortestLineBox, &QCheckBox::toggled, game, &GameController::shortestLineToggled);
    connect(c.helpButton, &QToolButton::clicked, this, &MainWindow::onHelpClicked);
    connect(c.resetButton, &QToolButton::clicked, game, &GameController::onResetClicked);
    connect(c.backButton, &QToolButton::clicked, game, &GameController::onBackClicked);
    connect(c.goButton, &QToolButton::clicked, game, &GameController::onGoClicked);
    connect(c.statisticsButton, &QToolButton::clicked, this, &MainWindow::onStatisticsClicked);
    connect(c.movesLimitSelector, &MovesLimitSelector::stepped, game,
            &GameController::onMovesLimitStepped);
    connect(c.modeButtons, &ButtonGrid::buttonChanged, game,
            [game](uint8_t n, ButtonState s) { game->onModeButtonChanged(n, s); });
    connect(c.levelButtons, &ButtonGrid::buttonChanged, game,
            [game](uint8_t n) { game->chooseLevel(n + 1); });
    ButtonGrid* modes = c.modeButtons;
    const QColor modeText = modes->palette().color(QPalette::WindowText);
    for (uint8_t n = 0; n < std::size(kModeCaptions); ++n)
        modes->setCaption(n, modeCaption(n, modeText));
    ButtonGrid* levels = c.levelButtons;
    for (uint8_t n = 0; n < levels->columns() * levels->rows(); ++n)
        levels->setCaption(n, levelCaption(n));
    connect(game, &GameController::recordsRequested, this, &MainWindow::showRecords);
}

// What the board, the file commands and the link and icons say goes to the window's handlers.
void MainWindow::connectBoardAndFiles() {
    connect(controls_.board, &BoardView::playerMoved, controller_, &GameController::playerMoved);
    connect(controls_.board, &BoardView::messageRequested, this,
            [this](const QString& text) { messageLine_->show(text.toStdString()); });
    FileCommands* files = fileCommands_.get();
    connect(files, &FileCommands::messageRequested, this,
            [this](const QString& text) { messageLine_->show(text.toStdString()); });
    connect(files, &FileCommands::noticeRequested, this, [this](const QString& text) {
        messageLine_->showNotice(text.toStdString(), driver_->running());
    });
    connect(files, &FileCommands::gameLoaded, controller_, &GameController::applyLoadedGame);
    connect(controls_.openIcon, &EventLabel::clicked, files, &FileCommands::open);
    connect(controls_.saveIcon, &EventLabel::clicked, files, &FileCommands::save);
    connect(controls_.printIcon, &EventLabel::clicked, files, &FileCommands::print);
    connect(controls_.printerSetupIcon, &EventLabel::clicked, files, &FileCommands::setUpPrinter);
    // One handler for the four icons, told apart by their tag.
    for (EventLabel* icon :
         {controls_.openIcon, controls_.saveIcon, controls_.printIcon, controls_.printerSetupIcon})
        connect(icon, &EventLabel::mouseMoved, this,
                [this, icon] { highlight_.hover(*icon, icon->tag); });
    connect(controls_.link, &EventLabel::entered, this, &MainWindow::onLinkEntered);
    connect(controls_.link, &EventLabel::left, this, &MainWindow::onLinkLeft);
    connect(controls_.link, &EventLabel::clicked, this, &MainWindow::onLinkClicked);
}

// The key preview: a key press anywhere in the window reaches keyPressed before the control
// it is aimed at; a key it swallows goes no further. While blocks fly every key is swallowed,
// also those that type no character; keys of play are kept to be played when they land, until
// a mouse press drops them.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress && w && (w == this || isAncestorOf(w)))
        controller_->dropTypedAhead();
    if (event->type() == QEvent::KeyPress) {
        if (w && (w == this || isAncestorOf(w))) {
            const auto* pressed = static_cast<QKeyEvent*>(event);
            if (session_.animating) {
                controller_->keyTypedAhead(
                    {pressed->key(), pressed->modifiers(), typedCharacter(*pressed)});
                return true;
            }
            // Tab takes the keyboard from control to control, Return acts on it as a click, and
            // so does Space unless the mode gives it a meaning of its own (the replay's step, as
            // its message promises, wherever the focus is).
            switch (controller_->keyPressed(
                {pressed->key(), pressed->modifiers(), typedCharacter(*pressed)})) {
                case KeyUse::used:
                    return true;
                case KeyUse::passed:
                    return false;
                case KeyUse::click:
                    activateFocusedControl(*this);
                    return true;
                case KeyUse::clickOrPass:
                    return activateFocusedControl(*this);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::onLinkEntered() {
    if (session_.animating || driver_->running()) return;
    styleLink(controls_.link, kRed, false, true);
}

// Not guarded: the label must never stay red after the mouse has gone.
void MainWindow::onLinkLeft() {
    styleLink(controls_.link, kBlue, false, false);
}

void MainWindow::onLinkClicked() {
    if (session_.animating || driver_->running()) return;
    QDesktopServices::openUrl(QUrl::fromUserInput(webAddress()));
}

// FormMouseMove: the mouse over the bare form takes the highlight off the icons.
void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    highlight_.clear();
    QWidget::mouseMoveEvent(event);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor form = palette().color(backgroundRole());
    const qreal d = devicePixelRatioF();
    drawEdgesForChild(p, controls_.modeButtons->canvasImage(), controls_.modeButtons->pos(), d,
                      form);
    drawEdgesForChild(p, controls_.levelButtons->canvasImage(), controls_.levelButtons->pos(), d,
                      form);
    drawEdgesForChild(p, controls_.movesPanel->canvas(), controls_.movesPanel->pos(), d, form);
    highlight_.paint(p);
}

// Also before the first search, when the counters are simply zero.
void MainWindow::onStatisticsClicked() {
    if (session_.animating || driver_->running()) return;
    if (statisticsDialog_)
        statisticsDialog_->showStatistics(this, session_.game, ticksPerMicrosecond);
}

void MainWindow::onHelpClicked() {
    if (session_.animating) return;
    if (helpWindow_) helpWindow_->openHelp(this);
}

void MainWindow::showRecords() {
    if (!recordsDialog_) recordsDialog_ = new RecordsDialog(this);
    recordsDialog_->showRecords(records_->book());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    driver_->pauseAndWait();  // the searched game comes back before the window goes
    event->accept();
}

void MainWindow::connectDriver() {
    SearchDriver* d = driver_.get();
    connect(d, &SearchDriver::goCaptionChanged, this, [this](std::string_view caption) {
        controls_.goButton->setText(
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    });
    connect(d, &SearchDriver::goEnabledChanged, controls_.goButton, &QToolButton::setEnabled);
    connect(d, &SearchDriver::messageChanged, messageLine_, &MessageLine::showSearchText);
    connect(d, &SearchDriver::progressChanged, messageLine_, &MessageLine::showProgress);
    connect(d, &SearchDriver::gameShown, controller_, &GameController::showGame);
    connect(controls_.showMovesBox, &QCheckBox::toggled, d, &SearchDriver::setShowMoves);
    d->setShowMoves(controls_.showMovesBox->isChecked());
}

void MainWindow::applyLoadedGame(const Game& loaded) {
    controller_->applyLoadedGame(loaded);
}

void MainWindow::chooseLevel(int level) {
    controller_->chooseLevel(level);
}

}  // namespace bt
