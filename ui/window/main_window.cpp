// The game's main window: its controls, start-up, the four modes and the commands.
#include "ui/window/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <cstring>
#include <iterator>

#include "core/cycle_timer.h"
#include "core/move_list.h"
#include "core/position_verdict.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/search_text.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/screen_view.h"
#include "ui/controls/event_label.h"
#include "ui/controls/focus_ring.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/help/help_window.h"
#include "ui/paint/cell_font.h"
#include "ui/paint/device_pixels.h"
#include "ui/paint/picture.h"
#include "ui/records/record_keeper.h"
#include "ui/records/record_notice.h"
#include "ui/records/records_dialog.h"
#include "ui/search/advisor.h"
#include "ui/stats/statistics_dialog.h"
#include "ui/window/control_access.h"
#include "ui/window/file_commands.h"
#include "ui/window/state_report.h"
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

const QColor kFormColor(235, 235, 216);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kPurple(128, 0, 128);
const QColor kOlive(128, 128, 0);
const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);

// Where each control of the form stands, in client pixels. A width of 0 leaves the size to the
// control: a picture's, a button grid's, the board's and the moves panel's own, or a label's
// text.
struct Placement {
    const char* name;
    int left;
    int top;
    int width;
    int height;
};

constexpr Placement kLayout[] = {
    {"lumdata", 16, 8, 0, 0},           {"Label1", 152, 8, 0, 0},
    {"Label3", 152, 24, 0, 0},          {"open_image", 16, 48, 0, 0},
    {"save_image", 72, 48, 0, 0},       {"print_image", 128, 48, 0, 0},
    {"setup_image", 176, 56, 0, 0},     {"menuBtn", 344, 8, 0, 0},
    {"Label2", 304, 72, 0, 0},          {"gameselectBtn", 344, 56, 0, 0},
    {"Label4", 720, 5, 0, 0},           {"maxmovetext", 720, 24, 41, 25},
    {"maxmoveUpDown", 761, 24, 17, 25}, {"helpBtn", 848, 24, 49, 30},
    {"gamebox", 16, 104, 0, 0},         {"movesbox", 720, 64, 0, 0},
    {"msglabel", 16, 512, 681, 25},     {"ratingbox", 16, 544, 105, 81},
    {"numbershow", 136, 560, 121, 17},  {"blindbox", 136, 592, 105, 17},
    {"stuckbox", 344, 560, 129, 17},    {"shortestbox", 344, 592, 121, 17},
    {"resetBtn", 280, 560, 50, 30},     {"backBtn", 568, 560, 49, 30},
    {"goBtn", 640, 560, 47, 30},        {"statBtn", 816, 560, 81, 30},
};

// Names the control and puts it where the layout says.
template <typename Widget>
Widget* place(Widget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    for (const Placement& p : kLayout) {
        if (std::strcmp(p.name, name) != 0) continue;
        if (p.width == 0) {
            if (auto* label = qobject_cast<QLabel*>(w)) label->adjustSize();
            w->move(p.left, p.top);
        } else {
            w->setGeometry(p.left, p.top, p.width, p.height);
        }
        return w;
    }
    qFatal("no place for control %s in the layout", name);
}

QFont arialFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A disabled control keeps the style's grey text, so that it looks disabled.
void setTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::ButtonText, color);
    }
    w->setPalette(p);
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption) {
    return place(new QLabel(QString::fromLatin1(caption), parent), name);
}

QToolButton* makeButton(QWidget* parent, const char* name, const char* caption,
                        const QColor& color) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(caption));
    button->setFont(arialFont(13, true));
    button->setFocusPolicy(Qt::NoFocus);
    setTextColor(button, color);
    return place(button, name);
}

EventLabel* makeIcon(QWidget* parent, const char* name, const char* picture, int tag,
                     const char* hint) {
    auto* icon = place(new EventLabel(parent), name);
    icon->setPicture(Picture(QString::fromLatin1(picture)));
    icon->tag = tag;
    icon->setToolTip(QString::fromLatin1(hint));
    icon->setCursor(Qt::PointingHandCursor);
    icon->setMouseTracking(true);
    return icon;
}

ButtonGrid* makeGrid(QWidget* parent, const char* name, int columns, int btnWidth, int spacing) {
    auto* grid = new ButtonGrid(parent);
    grid->setRows(1);
    grid->setColumns(columns);
    grid->setButtonWidth(btnWidth);
    grid->setButtonHeight(30);
    grid->setButtonSpacing(spacing);
    grid->setButtonEdge(2);
    grid->setBorder(5);
    return place(grid, name);
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setFont(arialFont(13, true));
    box->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    return place(box, name);
}

// The address as the label shows it: without the scheme, which says nothing to the reader.
QString displayedAddress(QString address) {
    for (const char* scheme : {"https://", "http://"})
        if (address.startsWith(QLatin1String(scheme))) return address.mid(int(strlen(scheme)));
    return address;
}

// The character a key types, as the form's key handler sees it; -1 for keys that type none
// (arrows, function keys, modifiers).
int typedCharacter(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace) return 8;
    const QString text = event.text();
    return text.isEmpty() ? -1 : text.at(0).unicode();
}

// The caption of a button of a button grid, centred with whole-pixel halves. The text's height
// is the font's cell height (ascent + descent).
void drawBtnCaption(ButtonGrid* sender, uint8_t index, const QString& text) {
    QPainter& canvas = sender->painter();
    const QFontMetrics fm(canvas.font());
    const QRect r = sender->buttonRect(index);
    const int x = r.left() + (sender->buttonWidth() - fm.horizontalAdvance(text)) / 2;
    const int y = r.top() + (sender->buttonHeight() - (fm.ascent() + fm.descent())) / 2;
    canvas.drawText(x, y + fm.ascent(), text);
}

void styleLink(EventLabel* label, const QColor& color, bool bold, bool underline) {
    setTextColor(label, color);
    QFont font = label->font();
    font.setBold(bold);
    font.setUnderline(underline);
    label->setFont(font);
    label->adjustSize();
}

}  // namespace

QString MainWindow::webAddress() {
    return QStringLiteral(BRICKTOWERS_WEB_ADDRESS);
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    initPictures();
    createControls();
    screenView_ = std::make_unique<ScreenView>(*board_, *movesPanel_);
    screenView_->messageSink = [this](std::string_view text) { setMessageText(text); };
    screenView_->limitRangeSink = [this](int min, int max, int position) {
        movesLimitSelector_->setRange(min, max);
        movesLimitSelector_->setPosition(position);
    };
    driver_ = std::make_unique<SearchDriver>(session_, static_cast<SearchDriverView&>(*this));
    fileCommands_ = std::make_unique<FileCommands>(session_, *driver_, *board_, this);
    advisor_ = std::make_unique<Advisor>();
    records_ = std::make_unique<RecordKeeper>();
    connect(advisor_.get(), &Advisor::answered, this, &MainWindow::adviceAnswered);
    connectBoardAndFiles();
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] {
        if (!heldProgress_.empty() && driver_->running()) setMessageText(heldProgress_);
        heldProgress_.clear();
    });
    startUp();
    stateReport_ = StateReport::attach(*this);
    // The form's key preview: every key typed in the window passes keyTyped first, also
    // keys aimed at one of its controls (a focused check box would otherwise take the space).
    qApp->installEventFilter(this);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    driver_->pauseAndWait();
}

void MainWindow::createControls() {
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Bricktowers-Puzzle"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormColor);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(arialFont(12, false));
    setMouseTracking(true);  // the mouse over the bare form takes the highlight off the icons

    logo_ = place(new EventLabel(this), "lumdata");
    logo_->setPicture(Picture(QStringLiteral("logo")));
    // A picture only: the mouse over it is the mouse over the form.
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    softwareLabel_ = makeLabel(this, "Label1", "software");
    link_ = place(new EventLabel(this), "Label3");
    link_->setText(displayedAddress(webAddress()));
    link_->setFont(arialFont(12, true));
    styleLink(link_, kBlue, true, false);
    link_->setCursor(Qt::PointingHandCursor);
    openIcon_ = makeIcon(this, "open_image", "open", 1, "open puzzle");
    saveIcon_ = makeIcon(this, "save_image", "save", 2, "save puzzle");
    printIcon_ = makeIcon(this, "print_image", "print", 3, "print puzzle");
    printerSetupIcon_ = makeIcon(this, "setup_image", "setup", 4, "printer setup");
    modeButtons_ = makeGrid(this, "menuBtn", 4, 80, 5);
    levelsLabel_ = makeLabel(this, "Label2", "game");
    levelButtons_ = makeGrid(this, "gameselectBtn", 7, 40, 10);
    movesLimitLabel_ = makeLabel(this, "Label4", "moves limit");
    movesLimitText_ = place(new QLabel(this), "maxmovetext");
    movesLimitText_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    movesLimitText_->setAlignment(Qt::AlignCenter);
    movesLimitText_->setFont(arialFont(13, true));
    movesLimitSelector_ = place(new MovesLimitSelector(this), "maxmoveUpDown");
    movesLimitSelector_->setAssociate(movesLimitText_);
    board_ = place(new BoardView(session_, this), "gamebox");
    movesPanel_ = place(new MovesPanel(&session_.game, this), "movesbox");
    messageLabel_ = place(new QLabel(this), "msglabel");
    messageLabel_->setFont(arialFont(16, false));
    messageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    createCommandButtons();
    recordNotice_ = new RecordNotice(this);
    describeControls(*this);
    new FocusRing(this);
}

// The rating items, the two check boxes and the buttons, each wired to its handler.
void MainWindow::createCommandButtons() {
    ratingGroup_ = place(new QGroupBox(QStringLiteral("rating test"), this), "ratingbox");
    ratingButtons_ = new QButtonGroup(this);
    ratingButtons_->setObjectName(QStringLiteral("ratingItems"));
    // The items share the group's inside evenly: below the caption and the frame's top edge,
    // and no item's mark reaching into the next one's.
    ratingGroup_->ensurePolished();
    const QRect inside = ratingGroup_->contentsRect();
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(ratingNames[i]), ratingGroup_);
        const int top = inside.top() + inside.height() * i / 4;
        const int bottom = inside.top() + inside.height() * (i + 1) / 4;
        item->setGeometry(8, top, 90, bottom - top);
        ratingButtons_->addButton(item, i);
    }
    showNumbersBox_ = makeCheckBox(this, "numbershow", "show numbers");
    showMovesBox_ = makeCheckBox(this, "blindbox", "show moves");
    showMovesBox_->setChecked(true);
    warnWhenStuckBox_ = makeCheckBox(this, "stuckbox", "warn when stuck");
    shortestLineBox_ = makeCheckBox(this, "shortestbox", "shortest line");
    helpButton_ = makeButton(this, "helpBtn", "help", kPurple);
    resetButton_ = makeButton(this, "resetBtn", "reset", kRed);
    backButton_ = makeButton(this, "backBtn", "back", kGreen);
    goButton_ = makeButton(this, "goBtn", kGoCaptionStartup, kBlue);
    statisticsButton_ = makeButton(this, "statBtn", "statistics", kOlive);

    connect(ratingButtons_, &QButtonGroup::idClicked, this, [this](int) { onRatingChosen(); });
    connect(showNumbersBox_, &QCheckBox::toggled, this, [this] { onShowNumbersToggled(); });
    connect(warnWhenStuckBox_, &QCheckBox::toggled, this, [this](bool on) {
        focusWindow();
        if (on) askIfStuck();
    });
    connect(shortestLineBox_, &QCheckBox::toggled, this, [this] { focusWindow(); });
    connect(helpButton_, &QToolButton::clicked, this, [this] { onHelpClicked(); });
    connect(resetButton_, &QToolButton::clicked, this, [this] { onResetClicked(); });
    connect(backButton_, &QToolButton::clicked, this, [this] { onBackClicked(); });
    connect(goButton_, &QToolButton::clicked, this, [this] { onGoClicked(); });
    connect(statisticsButton_, &QToolButton::clicked, this, [this] { onStatisticsClicked(); });
    movesLimitSelector_->onClick = [this](bool) { onMovesLimitStepped(); };
    modeButtons_->onButtonChange = [this](ButtonGrid*, uint8_t n, ButtonState s, Qt::MouseButton) {
        onModeButtonChanged(n, s);
    };
    modeButtons_->onButtonPaint = [this](ButtonGrid* g, uint8_t n, ButtonState s) {
        paintModeCaption(g, n, s);
    };
    levelButtons_->onButtonChange = [this](ButtonGrid*, uint8_t n, ButtonState s, Qt::MouseButton) {
        onLevelButtonChanged(n, s);
    };
    levelButtons_->onButtonPaint = [this](ButtonGrid* g, uint8_t n, ButtonState s) {
        paintLevelCaption(g, n, s);
    };
}

// What the board, the file commands and the link and icons say goes to the window's handlers.
void MainWindow::connectBoardAndFiles() {
    connect(board_, &BoardView::playerMoved, this, [this] {
        movesPanel_->showMoveList();
        checkSolved(session_.game, *screenView_);
        recordMove();
        askIfStuck();
    });
    connect(board_, &BoardView::messageRequested, this,
            [this](const QString& text) { setMessageText(text.toStdString()); });
    FileCommands* files = fileCommands_.get();
    connect(files, &FileCommands::messageRequested, this,
            [this](const QString& text) { setMessageText(text.toStdString()); });
    connect(files, &FileCommands::noticeRequested, this,
            [this](const QString& text) { showNotice(text.toStdString()); });
    connect(files, &FileCommands::gameLoaded, this, &MainWindow::applyLoadedGame);
    openIcon_->onClick = [files](EventLabel*) { files->open(); };
    saveIcon_->onClick = [files](EventLabel*) { files->save(); };
    printIcon_->onClick = [files](EventLabel*) { files->print(); };
    printerSetupIcon_->onClick = [files](EventLabel*) { files->setUpPrinter(); };
    // open_imageMouseMove: one handler for the four icons, told apart by their tag.
    for (EventLabel* icon : {openIcon_, saveIcon_, printIcon_, printerSetupIcon_})
        icon->onMouseMove = [this](EventLabel* sender) { highlight_.hover(*sender, sender->tag); };
    link_->onMouseEnter = [this](EventLabel*) { onLinkEntered(); };
    link_->onMouseLeave = [this](EventLabel*) { onLinkLeft(); };
    link_->onClick = [this](EventLabel*) { onLinkClicked(); };
}

// The go and back buttons keep their first look, enabled, until the first mode change.
void MainWindow::startUp() {
    // The counter's rate is the machine's: one calibration serves every window of the process.
    if (ticksPerMicrosecond == 0) calibrateCycleCounter();
    levelButtons_->selectButton(0);
    modeButtons_->selectButton(modeButton(GameMode::select));
    session_.gameMode = GameMode::select;
    setUpLevel(session_.game, *board_, *screenView_, 1);
    session_.game.ratingItem = 0;
    ratingButtons_->button(0)->setChecked(true);
    setRatingExponent(session_.game);
    board_->showWholeBoard();
    driver_->clearSearchCounters();
    setMessageText(kMsgWelcome);
}

void MainWindow::setMessageText(std::string_view text) {
    messageLabel_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (stateReport_) stateReport_->refresh();
}

void MainWindow::showNotice(std::string_view text) {
    setMessageText(text);
    if (driver_->running()) noticeTimer_.start();
}

void MainWindow::focusWindow() {
    setFocus(Qt::OtherFocusReason);
}

void MainWindow::setSelectControlsEnabled(bool enabled) {
    levelButtons_->setEnabled(enabled);
    movesLimitSelector_->setEnabled(enabled);
    ratingGroup_->setEnabled(enabled);
    shortestLineBox_->setEnabled(enabled);
    setTextColor(movesLimitText_, enabled ? QColor(Qt::black) : kGray);
}

void MainWindow::paintModeCaption(ButtonGrid* sender, uint8_t index, ButtonState status) {
    sender->painter().setFont(cellHeightFont(18, status != ButtonState::flat));
    drawBtnCaption(sender, index, QString::fromLatin1(kModeCaptions[index]));
}

void MainWindow::paintLevelCaption(ButtonGrid* sender, uint8_t index, ButtonState status) {
    QPainter& canvas = sender->painter();
    canvas.setFont(cellHeightFont(18, status != ButtonState::flat));
    canvas.setPen(levelButtons_->isEnabled() ? QColor(Qt::black) : kSilver);
    drawBtnCaption(sender, index, QString::number(index + 1));
}

void MainWindow::onModeButtonChanged(uint8_t index, ButtonState status) {
    focusWindow();
    if (session_.gameMode == GameMode::search && driver_->running()) {
        modeButtons_->selectButton(modeButton(GameMode::search));
        return;
    }
    const GameMode mode = modeOfButton(index);
    leaveMode(mode);
    session_.gameMode = mode;
    if (status != ButtonState::down) return;
    switch (mode) {
        case GameMode::play:
            enterPlayMode();
            break;
        case GameMode::replay:
            enterReplayMode();
            break;
        case GameMode::search:
            driver_->enterSearchMode();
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
void MainWindow::leaveMode(GameMode nextMode) {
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

void MainWindow::enterPlayMode() {
    board_->resetDrag();
    backButton_->setEnabled(true);
    setMessageText(kMsgPlayMode);
}

void MainWindow::enterReplayMode() {
    setStartPosition(session_.game, *screenView_);
    board_->showWholeBoard();
    movesPanel_->showMoveList();
    backButton_->setEnabled(true);
    goButton_->setEnabled(true);
    goButton_->setText(QString::fromLatin1(kGoCaptionStep));
    setMessageText(kMsgReplayMode);
}

void MainWindow::onLevelButtonChanged(uint8_t index, ButtonState) {
    chooseLevel(index + 1);
}

void MainWindow::chooseLevel(int level) {
    records_->newGame();
    recordNotice_->say({});
    setUpLevel(session_.game, *board_, *screenView_, level);
    board_->showWholeBoard();
}

void MainWindow::applyLoadedGame(const Game& loaded) {
    // The file replaces the game a running search works on: the search lets go of it first.
    driver_->pauseAndWait();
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
    modeButtons_->selectButton(modeButton(GameMode::replay));
    levelButtons_->selectButton(static_cast<uint8_t>(g.level - 1));
    enterReplayMode();
}

void MainWindow::onResetClicked() {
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
        clearMoveList(g, *screenView_);
        records_->newGame();
        recordNotice_->say({});
    }
    if (session_.gameMode == GameMode::replay) movesPanel_->showMoveList();
    if (session_.gameMode == GameMode::select) setMessageText(kMsgSelectMode);
}

void MainWindow::onBackClicked() {
    if (session_.animating) return;
    if (session_.gameMode == GameMode::play)
        takeMoveBack();
    else if (session_.gameMode == GameMode::replay)
        stepBack(session_.game, *screenView_);
}

void MainWindow::onGoClicked() {
    if (session_.animating) return;
    if (session_.gameMode == GameMode::replay)
        stepForward(session_.game, *screenView_);
    else if (session_.gameMode == GameMode::search) {
        records_->searchUsed();
        driver_->onGoClicked();
    }
}

// A take-back or a replay step during a drag is the board's to settle: a flight puts dragged
// blocks back in their slot before it starts. In the select mode only backspace, digits and
// letters pass on to the controls.
void MainWindow::keyTyped(int& Key) {
    if (session_.animating) {
        Key = 0;
        return;
    }
    if (Key == 'r' || Key == 'R') {
        showRecords();
        Key = 0;
        return;
    }
    Game& g = session_.game;
    switch (session_.gameMode) {
        case GameMode::play:
            playKey(Key);
            Key = 0;
            break;
        case GameMode::replay:
            if (Key == 8)
                stepBack(g, *screenView_);
            else if (Key == 32)
                stepForward(g, *screenView_);
            Key = 0;
            break;
        case GameMode::search:
            Key = 0;
            break;
        default:
            if (Key != 8 && !(Key >= '0' && Key <= '9') && !(Key >= 65 && Key <= 122)) Key = 0;
            break;
    }
}

// The key preview: a key press anywhere in the window reaches keyTyped before the control
// it is aimed at; a key it swallows goes no further. While blocks fly every key is swallowed,
// also those that type no character.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            if (session_.animating) return true;
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            if (handleGameKey(keyEvent->key(), keyEvent->modifiers())) return true;
            // Tab and Return take the keyboard from control to control and act on it.
            const int code = static_cast<QKeyEvent*>(event)->key();
            if (code == Qt::Key_Tab || code == Qt::Key_Backtab) return false;
            if (code == Qt::Key_Return || code == Qt::Key_Enter) {
                activateFocusedControl(*this);
                return true;
            }
            int key = typedCharacter(*static_cast<QKeyEvent*>(event));
            if (key < 0) return false;
            keyTyped(key);
            return key == 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Keyboard play -------------------------------------------------------------------------
// In play the digits 1..n pick blocks and drop them, Esc puts them back, and any other key
// drops a selection before it acts. Ctrl+Z is Backspace in every mode; Ctrl+Y and Ctrl+Shift+Z
// make a move taken back again. Other keys, and digits outside play, go on as before.
bool MainWindow::handleGameKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return false;  // a modifier alone is half of a key still to come
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool undoKey = ctrl && !shift && key == Qt::Key_Z;
    const bool redoKey = ctrl && ((!shift && key == Qt::Key_Y) || (shift && key == Qt::Key_Z));
    if (session_.gameMode != GameMode::play) {
        if (!undoKey) return false;
        int backspace = 8;
        keyTyped(backspace);
        return true;
    }
    KeySelection& keys = board_->keys();
    const bool plain = !ctrl && !modifiers.testFlag(Qt::AltModifier);
    if (plain && key >= Qt::Key_1 && key <= Qt::Key_9) {
        keys.digit(key - Qt::Key_0);
        return true;
    }
    if (key == Qt::Key_Escape) {
        keys.cancel();
        return true;
    }
    keys.cancel();
    if (undoKey) {
        takeMoveBack();
        return true;
    }
    if (redoKey) {
        keys.redo();
        return true;
    }
    return false;
}
// ---- end of keyboard play ------------------------------------------------------------------

// Backspace takes the last move back; H asks for a hint.
void MainWindow::playKey(int key) {
    if (key == 8) takeMoveBack();
    if (key == 'h' || key == 'H') askForHint();
}

void MainWindow::takeMoveBack() {
    takeBack(session_.game, *screenView_);
    recordNotice_->say({});
    askIfStuck();
}

// A solved game has no next move; its congratulations stay on the message line.
void MainWindow::askForHint() {
    if (isSolved(session_.game)) return;
    records_->hintAsked();
    setMessageText(kMsgLookingForHint);
    advisor_->askHint(session_.game);
}

// Only with "warn when stuck": the answer comes when it is ready, and says something only when
// the game can no longer be won.
void MainWindow::askIfStuck() {
    if (session_.gameMode == GameMode::play && warnWhenStuckBox_->isChecked())
        advisor_->askIfStuck(session_.game);
}

namespace {

// The answer is about the game on the board: the same level, limit and moves.
bool sameLine(const Game& a, const Game& b) {
    if (a.level != b.level || a.maxMoves != b.maxMoves || a.moveNr != b.moveNr) return false;
    for (int i = 1; i < a.moveNr; ++i)
        if (a.moveList[i].moveIndex != b.moveList[i].moveIndex) return false;
    return true;
}

}  // namespace

// A hint names the next move of the best line found, shortest where it could be proven in the
// time, and blinks its blocks. A lost position is said, with the move from which it was lost.
void MainWindow::adviceAnswered(const AdvisorAnswer& answer) {
    if (session_.gameMode != GameMode::play || !sameLine(answer.asked, session_.game)) return;
    const PositionVerdict& v = answer.verdict;
    const bool hint = answer.question == AdvisorAnswer::Question::hint;
    if (v.verdict == Verdict::lost) {
        setMessageText(answer.loss.verdict == Verdict::lost ? lostText(answer.loss.lastSolvable + 1)
                                                            : std::string(kMsgNoSolutionHere));
    } else if (hint && v.verdict == Verdict::unknown) {
        setMessageText(kMsgNoHintInTime);
    } else if (hint && v.firstMove.count != 0) {
        setMessageText(hintText(v.firstMove));
        board_->blink(v.firstMove.src, v.firstMove.count);
    }
}

void MainWindow::onMovesLimitStepped() {
    session_.game.maxMoves = static_cast<uint8_t>(movesLimitSelector_->position());
}

void MainWindow::onRatingChosen() {
    session_.game.ratingItem = static_cast<uint8_t>(ratingButtons_->checkedId());
    setRatingExponent(session_.game);
}

void MainWindow::onShowNumbersToggled() {
    session_.showNumbers = showNumbersBox_->isChecked();
    redrawStacks(session_.game, *screenView_);
    board_->showWholeBoard();
    focusWindow();
}

void MainWindow::onLinkEntered() {
    if (session_.animating || driver_->running()) return;
    styleLink(link_, kRed, false, true);
}

// Not guarded: the label must never stay red after the mouse has gone.
void MainWindow::onLinkLeft() {
    styleLink(link_, kBlue, false, false);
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
    drawEdgesForChild(p, modeButtons_->canvasImage(), modeButtons_->pos(), d, form);
    drawEdgesForChild(p, levelButtons_->canvasImage(), levelButtons_->pos(), d, form);
    drawEdgesForChild(p, movesPanel_->canvas(), movesPanel_->pos(), d, form);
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

// A solve of the player's own in the play mode may set a record; any other move takes the
// last notice away.
void MainWindow::recordMove() {
    if (session_.gameMode != GameMode::play) return;
    recordNotice_->say(records_->playerMoved(session_.game, QDate::currentDate()));
}

void MainWindow::showRecords() {
    if (!recordsDialog_) recordsDialog_ = new RecordsDialog(this);
    recordsDialog_->showRecords(records_->book());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    driver_->pauseAndWait();  // the searched game comes back before the window goes
    event->accept();
}

void MainWindow::setGoCaption(std::string_view caption) {
    goButton_->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void MainWindow::setGoEnabled(bool enabled) {
    goButton_->setEnabled(enabled);
}

// Every text of the driver but its progress replaces a notice at once.
void MainWindow::setMessage(std::string_view text) {
    noticeTimer_.stop();
    heldProgress_.clear();
    setMessageText(text);
}

// While a notice is held, the search's progress waits.
void MainWindow::setProgress(std::string_view text) {
    if (noticeTimer_.isActive()) {
        heldProgress_ = text;
        return;
    }
    setMessageText(text);
}

bool MainWindow::showMoves() const {
    return showMovesBox_->isChecked();
}

bool MainWindow::shortestLine() const {
    return shortestLineBox_->isChecked();
}

// A snapshot of a running search becomes the game the window shows, until the search hands
// its game back.
void MainWindow::showGame(const Game& game) {
    if (&game != &session_.game) session_.game = game;
    redrawStacks(session_.game, *screenView_);
    board_->showWholeBoard();
    movesPanel_->showMoveList();
}

}  // namespace bt
