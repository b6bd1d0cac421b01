// The game's main window: its controls, start-up, the four modes and the commands.
#include "ui/main_window.h"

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
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/search_text.h"
#include "core/shortest/position_verdict.h"
#include "ui/advisor.h"
#include "ui/board_view.h"
#include "ui/cell_font.h"
#include "ui/event_label.h"
#include "ui/file_commands.h"
#include "ui/help/helpform.h"
#include "ui/moves_limit_selector.h"
#include "ui/moves_panel.h"
#include "ui/picture.h"
#include "ui/screen_view.h"
#include "ui/stat_form.h"
#include "ui/state_report.h"
#include "ui/window_messages.h"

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
    icon->Tag = tag;
    icon->setToolTip(QString::fromLatin1(hint));
    icon->setCursor(Qt::PointingHandCursor);
    icon->setMouseTracking(true);
    return icon;
}

TLumArrayBtn* makeGrid(QWidget* parent, const char* name, int columns, int btnWidth, int spacing) {
    auto* grid = new TLumArrayBtn(parent);
    grid->setRows(1);
    grid->setColumns(columns);
    grid->setBtnWidth(btnWidth);
    grid->setBtnHeight(30);
    grid->setBtnSpacing(spacing);
    grid->setBtnEdge(2);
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
void drawBtnCaption(TLumArrayBtn* sender, uint8_t BtnNr, const QString& text) {
    QPainter& canvas = sender->Canvas();
    const QFontMetrics fm(canvas.font());
    const QRect r = sender->GetBtnRect(BtnNr);
    const int x = r.left() + (sender->BtnWidth() - fm.horizontalAdvance(text)) / 2;
    const int y = r.top() + (sender->BtnHeight() - (fm.ascent() + fm.descent())) / 2;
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

QString Tform1::webAddress() {
    return QStringLiteral(BRICKTOWERS_WEB_ADDRESS);
}

Tform1::Tform1(QWidget* parent) : QWidget(parent) {
    initPictures();
    createControls();
    screenView_ = std::make_unique<ScreenView>(*gamebox, *movesbox);
    screenView_->messageSink = [this](std::string_view text) { setMessageText(text); };
    screenView_->limitRangeSink = [this](int min, int max, int position) {
        maxmoveUpDown->setRange(min, max);
        maxmoveUpDown->setPosition(position);
    };
    driver_ = std::make_unique<SearchDriver>(session_, static_cast<SearchDriverView&>(*this));
    fileCommands_ = std::make_unique<FileCommands>(session_, *driver_, *gamebox, this);
    advisor_ = std::make_unique<Advisor>();
    connect(advisor_.get(), &Advisor::answered, this, &Tform1::adviceAnswered);
    connectBoardAndFiles();
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] {
        if (!heldProgress_.empty() && driver_->running()) setMessageText(heldProgress_);
        heldProgress_.clear();
    });
    FormCreate();
    stateReport_ = StateReport::attach(*this);
    // The form's key preview: every key typed in the window passes FormKeyPress first, also
    // keys aimed at one of its controls (a focused check box would otherwise take the space).
    qApp->installEventFilter(this);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

Tform1::~Tform1() {
    qApp->removeEventFilter(this);
    driver_->pauseAndWait();
}

void Tform1::createControls() {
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

    lumdata = place(new EventLabel(this), "lumdata");
    lumdata->setPicture(Picture(QStringLiteral("logo")));
    // A picture only: the mouse over it is the mouse over the form.
    lumdata->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1 = makeLabel(this, "Label1", "software");
    Label3 = place(new EventLabel(this), "Label3");
    Label3->setText(displayedAddress(webAddress()));
    Label3->setFont(arialFont(12, true));
    styleLink(Label3, kBlue, true, false);
    Label3->setCursor(Qt::PointingHandCursor);
    open_image = makeIcon(this, "open_image", "open", 1, "open puzzle");
    save_image = makeIcon(this, "save_image", "save", 2, "save puzzle");
    print_image = makeIcon(this, "print_image", "print", 3, "print puzzle");
    setup_image = makeIcon(this, "setup_image", "setup", 4, "printer setup");
    menuBtn = makeGrid(this, "menuBtn", 4, 80, 5);
    Label2 = makeLabel(this, "Label2", "game");
    gameselectBtn = makeGrid(this, "gameselectBtn", 7, 40, 10);
    Label4 = makeLabel(this, "Label4", "moves limit");
    maxmovetext = place(new QLabel(this), "maxmovetext");
    maxmovetext->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    maxmovetext->setAlignment(Qt::AlignCenter);
    maxmovetext->setFont(arialFont(13, true));
    maxmoveUpDown = place(new UpDown(this), "maxmoveUpDown");
    maxmoveUpDown->setAssociate(maxmovetext);
    gamebox = place(new BoardView(session_, this), "gamebox");
    movesbox = place(new MovesPanel(&session_.game, this), "movesbox");
    msglabel = place(new QLabel(this), "msglabel");
    msglabel->setFont(arialFont(16, false));
    msglabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    createCommandButtons();
}

// The rating items, the two check boxes and the buttons, each wired to its handler.
void Tform1::createCommandButtons() {
    ratingbox = place(new QGroupBox(QStringLiteral("rating test"), this), "ratingbox");
    ratingItems = new QButtonGroup(this);
    ratingItems->setObjectName(QStringLiteral("ratingItems"));
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(ratingNames[i]), ratingbox);
        item->setGeometry(8, 16 + 15 * i, 90, 15);
        ratingItems->addButton(item, i);
    }
    numbershow = makeCheckBox(this, "numbershow", "show numbers");
    blindbox = makeCheckBox(this, "blindbox", "show moves");
    blindbox->setChecked(true);
    stuckbox = makeCheckBox(this, "stuckbox", "warn when stuck");
    shortestbox = makeCheckBox(this, "shortestbox", "shortest line");
    helpBtn = makeButton(this, "helpBtn", "help", kPurple);
    resetBtn = makeButton(this, "resetBtn", "reset", kRed);
    backBtn = makeButton(this, "backBtn", "back", kGreen);
    goBtn = makeButton(this, "goBtn", kGoCaptionStartup, kBlue);
    statBtn = makeButton(this, "statBtn", "statistics", kOlive);

    connect(ratingItems, &QButtonGroup::idClicked, this, [this](int) { ratingboxClick(); });
    connect(numbershow, &QCheckBox::toggled, this, [this] { numbershowClick(); });
    connect(stuckbox, &QCheckBox::toggled, this, [this](bool on) {
        focusForm();
        if (on) askIfStuck();
    });
    connect(shortestbox, &QCheckBox::toggled, this, [this] { focusForm(); });
    connect(helpBtn, &QToolButton::clicked, this, [this] { helpBtnClick(); });
    connect(resetBtn, &QToolButton::clicked, this, [this] { resetBtnClick(); });
    connect(backBtn, &QToolButton::clicked, this, [this] { backBtnClick(); });
    connect(goBtn, &QToolButton::clicked, this, [this] { goBtnClick(); });
    connect(statBtn, &QToolButton::clicked, this, [this] { statBtnClick(); });
    maxmoveUpDown->onClick = [this](bool) { maxmoveUpDownClick(); };
    menuBtn->onBtnChange = [this](TLumArrayBtn*, uint8_t n, TBtnStatus s, Qt::MouseButton) {
        menuBtnBtnChange(n, s);
    };
    menuBtn->onBtnPaint = [this](TLumArrayBtn* g, uint8_t n, TBtnStatus s) {
        menuBtnBtnPaint(g, n, s);
    };
    gameselectBtn->onBtnChange = [this](TLumArrayBtn*, uint8_t n, TBtnStatus s, Qt::MouseButton) {
        gameselectBtnBtnChange(n, s);
    };
    gameselectBtn->onBtnPaint = [this](TLumArrayBtn* g, uint8_t n, TBtnStatus s) {
        gameselectBtnBtnPaint(g, n, s);
    };
}

// What the board, the file commands and the link and icons say goes to the window's handlers.
void Tform1::connectBoardAndFiles() {
    connect(gamebox, &BoardView::playerMoved, this, [this] {
        movesbox->showMoveList();
        checkSolved(session_.game, *screenView_);
        askIfStuck();
    });
    connect(gamebox, &BoardView::messageRequested, this,
            [this](const QString& text) { setMessageText(text.toStdString()); });
    FileCommands* files = fileCommands_.get();
    connect(files, &FileCommands::messageRequested, this,
            [this](const QString& text) { setMessageText(text.toStdString()); });
    connect(files, &FileCommands::noticeRequested, this,
            [this](const QString& text) { showNotice(text.toStdString()); });
    connect(files, &FileCommands::gameLoaded, this, &Tform1::applyLoadedGame);
    open_image->onClick = [files](EventLabel*) { files->open(); };
    save_image->onClick = [files](EventLabel*) { files->save(); };
    print_image->onClick = [files](EventLabel*) { files->print(); };
    setup_image->onClick = [files](EventLabel*) { files->setUpPrinter(); };
    // open_imageMouseMove: one handler for the four icons, told apart by their Tag.
    for (EventLabel* icon : {open_image, save_image, print_image, setup_image})
        icon->onMouseMove = [this](EventLabel* sender) { highlight_.hover(*sender, sender->Tag); };
    Label3->onMouseEnter = [this](EventLabel*) { Label3MouseEnter(); };
    Label3->onMouseLeave = [this](EventLabel*) { Label3MouseLeave(); };
    Label3->onClick = [this](EventLabel*) { Label3Click(); };
}

// The go and back buttons keep their first look, enabled, until the first mode change.
void Tform1::FormCreate() {
    // The counter's rate is the machine's: one calibration serves every window of the process.
    if (ticksPerMicrosecond == 0) calibrateCycleCounter();
    gameselectBtn->SelectBtn(0);
    menuBtn->SelectBtn(modeSelect);
    session_.gameMode = modeSelect;
    setUpLevel(session_.game, *gamebox, *screenView_, 1);
    session_.game.ratingItem = 0;
    ratingItems->button(0)->setChecked(true);
    setRatingExponent(session_.game);
    gamebox->showWholeBoard();
    driver_->clearSearchCounters();
    setMessageText(kMsgWelcome);
}

void Tform1::setMessageText(std::string_view text) {
    msglabel->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (stateReport_) stateReport_->refresh();
}

void Tform1::showNotice(std::string_view text) {
    setMessageText(text);
    if (driver_->running()) noticeTimer_.start();
}

void Tform1::focusForm() {
    setFocus(Qt::OtherFocusReason);
}

void Tform1::setSelectControlsEnabled(bool enabled) {
    gameselectBtn->setEnabled(enabled);
    maxmoveUpDown->setEnabled(enabled);
    ratingbox->setEnabled(enabled);
    shortestbox->setEnabled(enabled);
    setTextColor(maxmovetext, enabled ? QColor(Qt::black) : kGray);
}

void Tform1::menuBtnBtnPaint(TLumArrayBtn* sender, uint8_t BtnNr, TBtnStatus status) {
    sender->Canvas().setFont(cellHeightFont(18, status != stFlat));
    drawBtnCaption(sender, BtnNr, QString::fromLatin1(menuCaptions[BtnNr]));
}

void Tform1::gameselectBtnBtnPaint(TLumArrayBtn* sender, uint8_t BtnNr, TBtnStatus status) {
    QPainter& canvas = sender->Canvas();
    canvas.setFont(cellHeightFont(18, status != stFlat));
    canvas.setPen(gameselectBtn->isEnabled() ? QColor(Qt::black) : kSilver);
    drawBtnCaption(sender, BtnNr, QString::number(BtnNr + 1));
}

void Tform1::menuBtnBtnChange(uint8_t BtnNr, TBtnStatus status) {
    focusForm();
    if (session_.gameMode == modeSearch && driver_->running()) {
        menuBtn->SelectBtn(modeSearch);
        return;
    }
    leaveMode(BtnNr);
    session_.gameMode = BtnNr;
    if (status != stDown) return;
    switch (BtnNr) {
        case modePlay:
            enterPlayMode();
            break;
        case modeReplay:
            enterReplayMode();
            break;
        case modeSearch:
            driver_->enterSearchMode();
            break;
        case modeSelect:
            setSelectControlsEnabled(true);
            setMessageText(kMsgSelectMode);
            break;
        default:
            break;
    }
}

// A flight ticks only in play and replay: landed now, it cannot leave the window busy in a mode
// where it would never land. Likewise a drag whose release was lost.
void Tform1::leaveMode(uint8_t nextMode) {
    advisor_->forget();
    gamebox->landFlightNow();
    gamebox->cancelDragNow();
    goBtn->setEnabled(false);
    backBtn->setEnabled(false);
    Game& g = session_.game;
    if (session_.gameMode == modeReplay) truncateMoveList(g, *screenView_);
    if (session_.gameMode == modeSelect) {
        setSelectControlsEnabled(false);
        // A reset here shows the start position but keeps the list; play and search go on from
        // the position shown, as after the replay mode, with a list that ends there.
        if (nextMode != modeReplay && g.moveNr - 1 < g.lastMove) truncateMoveList(g, *screenView_);
    }
}

void Tform1::enterPlayMode() {
    gamebox->resetDrag();
    backBtn->setEnabled(true);
    setMessageText(kMsgPlayMode);
}

void Tform1::enterReplayMode() {
    setStartPosition(session_.game, *screenView_);
    gamebox->showWholeBoard();
    movesbox->showMoveList();
    backBtn->setEnabled(true);
    goBtn->setEnabled(true);
    goBtn->setText(QString::fromLatin1(kGoCaptionStep));
    setMessageText(kMsgReplayMode);
}

void Tform1::gameselectBtnBtnChange(uint8_t BtnNr, TBtnStatus) {
    chooseLevel(BtnNr + 1);
}

void Tform1::chooseLevel(int level) {
    setUpLevel(session_.game, *gamebox, *screenView_, level);
    gamebox->showWholeBoard();
}

void Tform1::applyLoadedGame(const Game& loaded) {
    // The file replaces the game a running search works on: the search lets go of it first.
    driver_->pauseAndWait();
    gamebox->landFlightNow();
    gamebox->cancelDragNow();
    Game& g = session_.game;
    g = loaded;
    buildMoveTable(g);
    gamebox->drawBoard(g.level);
    movesbox->drawMovesFrame();
    const uint8_t fileMaxMoves = g.maxMoves;
    setMovesLimitRange(g, *screenView_);
    g.maxMoves = fileMaxMoves;
    maxmoveUpDown->setPosition(fileMaxMoves);
    if (QAbstractButton* item = ratingItems->button(g.ratingItem)) item->setChecked(true);
    setRatingExponent(g);
    // The level, limit and rating belong to the select mode alone: left enabled, they would
    // change the game under a later search.
    setSelectControlsEnabled(false);
    session_.gameMode = modeReplay;
    menuBtn->SelectBtn(modeReplay);
    gameselectBtn->SelectBtn(static_cast<uint8_t>(g.level - 1));
    enterReplayMode();
}

void Tform1::resetBtnClick() {
    if (session_.animating) return;
    if (session_.gameMode == modeSearch) {
        driver_->resetSearch();  // the start position goes back under the search's own rules
        return;
    }
    // Blocks still held by a drag whose release was lost go back before their stack changes.
    gamebox->cancelDragNow();
    Game& g = session_.game;
    setStartPosition(g, *screenView_);
    gamebox->showWholeBoard();
    if (session_.gameMode == modePlay) clearMoveList(g, *screenView_);
    if (session_.gameMode == modeReplay) movesbox->showMoveList();
    if (session_.gameMode == modeSelect) setMessageText(kMsgSelectMode);
}

void Tform1::backBtnClick() {
    if (session_.animating) return;
    if (session_.gameMode == modePlay)
        takeMoveBack();
    else if (session_.gameMode == modeReplay)
        stepBack(session_.game, *screenView_);
}

void Tform1::goBtnClick() {
    if (session_.animating) return;
    if (session_.gameMode == modeReplay)
        stepForward(session_.game, *screenView_);
    else if (session_.gameMode == modeSearch)
        driver_->goBtnClick();
}

// A take-back or a replay step during a drag is the board's to settle: a flight puts dragged
// blocks back in their slot before it starts. In the select mode only backspace, digits and
// letters pass on to the controls.
void Tform1::FormKeyPress(int& Key) {
    if (session_.animating) {
        Key = 0;
        return;
    }
    Game& g = session_.game;
    switch (session_.gameMode) {
        case modePlay:
            playKey(Key);
            Key = 0;
            break;
        case modeReplay:
            if (Key == 8)
                stepBack(g, *screenView_);
            else if (Key == 32)
                stepForward(g, *screenView_);
            Key = 0;
            break;
        case modeSearch:
            Key = 0;
            break;
        default:
            if (Key != 8 && !(Key >= '0' && Key <= '9') && !(Key >= 65 && Key <= 122)) Key = 0;
            break;
    }
}

// The key preview: a key press anywhere in the window reaches FormKeyPress before the control
// it is aimed at; a key it swallows goes no further. While blocks fly every key is swallowed,
// also those that type no character.
bool Tform1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            if (session_.animating) return true;
            int key = typedCharacter(*static_cast<QKeyEvent*>(event));
            if (key < 0) return false;
            FormKeyPress(key);
            return key == 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Backspace takes the last move back; H asks for a hint.
void Tform1::playKey(int key) {
    if (key == 8) takeMoveBack();
    if (key == 'h' || key == 'H') askForHint();
}

void Tform1::takeMoveBack() {
    takeBack(session_.game, *screenView_);
    askIfStuck();
}

// A solved game has no next move; its congratulations stay on the message line.
void Tform1::askForHint() {
    if (isSolved(session_.game)) return;
    setMessageText(kMsgLookingForHint);
    advisor_->askHint(session_.game);
}

// Only with "warn when stuck": the answer comes when it is ready, and says something only when
// the game can no longer be won.
void Tform1::askIfStuck() {
    if (session_.gameMode == modePlay && stuckbox->isChecked()) advisor_->askIfStuck(session_.game);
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
void Tform1::adviceAnswered(const AdvisorAnswer& answer) {
    if (session_.gameMode != modePlay || !sameLine(answer.asked, session_.game)) return;
    const PositionVerdict& v = answer.verdict;
    const bool hint = answer.question == AdvisorAnswer::Question::hint;
    if (v.verdict == Verdict::lost) {
        setMessageText(answer.loss.verdict == Verdict::lost ? lostText(answer.loss.lastSolvable + 1)
                                                            : std::string(kMsgNoSolutionHere));
    } else if (hint && v.verdict == Verdict::unknown) {
        setMessageText(kMsgNoHintInTime);
    } else if (hint && v.firstMove.count != 0) {
        setMessageText(hintText(v.firstMove));
        gamebox->blink(v.firstMove.src, v.firstMove.count);
    }
}

void Tform1::maxmoveUpDownClick() {
    session_.game.maxMoves = static_cast<uint8_t>(maxmoveUpDown->Position());
}

void Tform1::ratingboxClick() {
    session_.game.ratingItem = static_cast<uint8_t>(ratingItems->checkedId());
    setRatingExponent(session_.game);
}

void Tform1::numbershowClick() {
    session_.showNumbers = numbershow->isChecked();
    redrawStacks(session_.game, *screenView_);
    gamebox->showWholeBoard();
    focusForm();
}

void Tform1::Label3MouseEnter() {
    if (session_.animating || driver_->running()) return;
    styleLink(Label3, kRed, false, true);
}

// Not guarded: the label must never stay red after the mouse has gone.
void Tform1::Label3MouseLeave() {
    styleLink(Label3, kBlue, false, false);
}

void Tform1::Label3Click() {
    if (session_.animating || driver_->running()) return;
    QDesktopServices::openUrl(QUrl::fromUserInput(webAddress()));
}

// FormMouseMove: the mouse over the bare form takes the highlight off the icons.
void Tform1::mouseMoveEvent(QMouseEvent* event) {
    highlight_.clear();
    QWidget::mouseMoveEvent(event);
}

void Tform1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    highlight_.paint(p);
}

// Also before the first search, when the counters are simply zero.
void Tform1::statBtnClick() {
    if (session_.animating || driver_->running()) return;
    if (statform_) statform_->showStatistics(this, session_.game, ticksPerMicrosecond);
}

void Tform1::helpBtnClick() {
    if (session_.animating) return;
    if (helpform_) helpform_->OpenHelp(this);
}

void Tform1::closeEvent(QCloseEvent* event) {
    driver_->pauseAndWait();  // the searched game comes back before the window goes
    event->accept();
}

void Tform1::setGoCaption(std::string_view caption) {
    goBtn->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void Tform1::setGoEnabled(bool enabled) {
    goBtn->setEnabled(enabled);
}

// Every text of the driver but its progress replaces a notice at once.
void Tform1::setMessage(std::string_view text) {
    noticeTimer_.stop();
    heldProgress_.clear();
    setMessageText(text);
}

// While a notice is held, the search's progress waits.
void Tform1::setProgress(std::string_view text) {
    if (noticeTimer_.isActive()) {
        heldProgress_ = text;
        return;
    }
    setMessageText(text);
}

bool Tform1::showMoves() const {
    return blindbox->isChecked();
}

bool Tform1::shortestLine() const {
    return shortestbox->isChecked();
}

// A snapshot of a running search becomes the game the window shows, until the search hands
// its game back.
void Tform1::showGame(const Game& game) {
    if (&game != &session_.game) session_.game = game;
    redrawStacks(session_.game, *screenView_);
    gamebox->showWholeBoard();
    movesbox->showMoveList();
}

}  // namespace bt
