// The game's main window: its controls, start-up, the four modes and the commands.
#include "ui/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <cstring>

#include "core/cycle_timer.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "io/puzzle_file.h"
#include "io/puzzle_file_io.h"
#include "io/report_printer.h"
#include "ui/board_view.h"
#include "ui/cell_font.h"
#include "ui/device_pixels.h"
#include "ui/event_label.h"
#include "ui/help/helpform.h"
#include "ui/moves_limit_selector.h"
#include "ui/moves_panel.h"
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

inline constexpr const char* kMsgCannotReadFile = "cannot read file";

// A file dialog for puzzle files; the chosen path, or empty when cancelled. Qt's save dialog
// asks before it replaces a file: overwriting a game unasked would lose it.
QString puzzleFileName(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("bricktower files (*.brtw)"));
    dialog.setDefaultSuffix(
        QString::fromLatin1(fileExtension.data(), static_cast<qsizetype>(fileExtension.size())));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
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

QLabel* makeLabel(QWidget* parent, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QToolButton* makeButton(QWidget* parent, const char* caption, const QRect& geometry,
                        const QColor& color) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(caption));
    button->setGeometry(geometry);
    button->setFont(arialFont(13, true));
    button->setFocusPolicy(Qt::NoFocus);
    setTextColor(button, color);
    return button;
}

EventLabel* makeIcon(QWidget* parent, const char* picture, int tag, const char* hint, int left,
                     int top) {
    auto* icon = new EventLabel(parent);
    icon->setPicture(Picture(QString::fromLatin1(picture)));
    icon->move(left, top);
    icon->Tag = tag;
    icon->setToolTip(QString::fromLatin1(hint));
    icon->setCursor(Qt::PointingHandCursor);
    icon->setMouseTracking(true);
    return icon;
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

}  // namespace

FileDialogs FileDialogs::toolkit() {
    FileDialogs dialogs;
    dialogs.openFileName = [](QWidget* parent) {
        return puzzleFileName(parent, QStringLiteral("open puzzle"), QFileDialog::AcceptOpen);
    };
    dialogs.saveFileName = [](QWidget* parent) {
        return puzzleFileName(parent, QStringLiteral("save puzzle"), QFileDialog::AcceptSave);
    };
    dialogs.errorBox = [](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, parent ? parent->window()->windowTitle() : QString(), text);
    };
    return dialogs;
}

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
    reportPrinter_ = std::make_unique<ReportPrinter>();
    FormCreate();
    stateReport_ = StateReport::attach(*this);
    // Every key typed in the window passes the form first, also those aimed at its controls.
    qApp->installEventFilter(this);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Tform1::setReportPrinter(std::unique_ptr<ReportPrinter> printer) {
    if (printer) reportPrinter_ = std::move(printer);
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
    setMouseTracking(true);  // FormMouseMove takes the highlight off the file icons

    auto* logo = new EventLabel(this);
    logo->setPicture(Picture(QStringLiteral("logo")));
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);  // a picture only, as the form sees it
    logo->move(16, 8);
    lumdata = logo;
    Label1 = makeLabel(this, "software", 152, 8);

    Label3 = new EventLabel(this);
    Label3->setText(displayedAddress(webAddress()));
    Label3->setFont(arialFont(12, true));
    setTextColor(Label3, kBlue);
    Label3->move(152, 24);
    Label3->adjustSize();
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->onMouseEnter = [this](EventLabel*) { Label3MouseEnter(); };
    Label3->onMouseLeave = [this](EventLabel*) { Label3MouseLeave(); };
    Label3->onClick = [this](EventLabel*) { Label3Click(); };

    open_image = makeIcon(this, "open", 1, "open puzzle", 16, 48);
    save_image = makeIcon(this, "save", 2, "save puzzle", 72, 48);
    print_image = makeIcon(this, "print", 3, "print puzzle", 128, 48);
    setup_image = makeIcon(this, "setup", 4, "printer setup", 176, 56);
    for (EventLabel* icon : {open_image, save_image, print_image, setup_image})
        icon->onMouseMove = [this](EventLabel* sender) { open_imageMouseMove(sender); };
    open_image->onClick = [this](EventLabel*) { open_imageClick(); };
    save_image->onClick = [this](EventLabel*) { save_imageClick(); };
    print_image->onClick = [this](EventLabel*) { print_imageClick(); };
    setup_image->onClick = [this](EventLabel*) { setup_imageClick(); };

    menuBtn = new TLumArrayBtn(this);
    menuBtn->setRows(1);
    menuBtn->setColumns(4);
    menuBtn->setBtnWidth(80);
    menuBtn->setBtnHeight(30);
    menuBtn->setBtnEdge(2);
    menuBtn->setBorder(5);
    menuBtn->move(344, 8);
    menuBtn->onBtnChange = [this](TLumArrayBtn*, uint8_t n, TBtnStatus s, Qt::MouseButton) {
        menuBtnBtnChange(n, s);
    };
    menuBtn->onBtnPaint = [this](TLumArrayBtn* sender, uint8_t n, TBtnStatus s) {
        menuBtnBtnPaint(sender, n, s);
    };

    Label2 = makeLabel(this, "game", 304, 72);
    gameselectBtn = new TLumArrayBtn(this);
    gameselectBtn->setRows(1);
    gameselectBtn->setColumns(7);
    gameselectBtn->setBtnWidth(40);
    gameselectBtn->setBtnHeight(30);
    gameselectBtn->setBtnSpacing(10);
    gameselectBtn->setBtnEdge(2);
    gameselectBtn->setBorder(5);
    gameselectBtn->move(344, 56);
    gameselectBtn->onBtnChange = [this](TLumArrayBtn*, uint8_t n, TBtnStatus s, Qt::MouseButton) {
        gameselectBtnBtnChange(n, s);
    };
    gameselectBtn->onBtnPaint = [this](TLumArrayBtn* sender, uint8_t n, TBtnStatus s) {
        gameselectBtnBtnPaint(sender, n, s);
    };

    Label4 = makeLabel(this, "moves limit", 720, 5);
    maxmovetext = new QLabel(this);
    maxmovetext->setGeometry(720, 24, 41, 25);
    maxmovetext->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    maxmovetext->setLineWidth(1);
    maxmovetext->setAlignment(Qt::AlignCenter);
    maxmovetext->setFont(arialFont(13, true));
    maxmoveUpDown = new UpDown(this);
    maxmoveUpDown->setGeometry(761, 24, 17, 25);
    maxmoveUpDown->setAssociate(maxmovetext);
    maxmoveUpDown->onClick = [this](bool) { maxmoveUpDownClick(); };

    helpBtn = makeButton(this, "help", QRect(848, 24, 49, 30), kPurple);
    connect(helpBtn, &QToolButton::clicked, this, [this] { helpBtnClick(); });

    gamebox = new BoardView(session_, this);
    gamebox->move(16, 104);
    movesbox = new MovesPanel(&session_.game, this);
    movesbox->move(720, 64);

    msglabel = new QLabel(this);
    msglabel->setGeometry(16, 512, 681, 25);
    msglabel->setFont(arialFont(16, false));
    msglabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ratingbox = new QGroupBox(QStringLiteral("rating test"), this);
    ratingbox->setGeometry(16, 544, 105, 81);
    ratingItems = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(ratingNames[i]), ratingbox);
        item->setGeometry(8, 16 + 15 * i, 90, 15);
        ratingItems->addButton(item, i);
    }
    connect(ratingItems, &QButtonGroup::idClicked, this, [this](int) { ratingboxClick(); });

    numbershow = new QCheckBox(QStringLiteral("show numbers"), this);
    numbershow->setGeometry(136, 560, 121, 17);
    blindbox = new QCheckBox(QStringLiteral("show moves"), this);
    blindbox->setGeometry(136, 592, 105, 17);
    for (QCheckBox* box : {numbershow, blindbox}) {
        box->setFont(arialFont(13, true));
        box->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    }
    blindbox->setChecked(true);
    connect(numbershow, &QCheckBox::toggled, this, [this] { numbershowClick(); });

    resetBtn = makeButton(this, "reset", QRect(280, 560, 50, 30), kRed);
    backBtn = makeButton(this, "back", QRect(568, 560, 49, 30), kGreen);
    goBtn = makeButton(this, kGoCaptionStartup, QRect(640, 560, 47, 30), kBlue);
    statBtn = makeButton(this, "statistics", QRect(816, 560, 81, 30), kOlive);
    connect(resetBtn, &QToolButton::clicked, this, [this] { resetBtnClick(); });
    connect(backBtn, &QToolButton::clicked, this, [this] { backBtnClick(); });
    connect(goBtn, &QToolButton::clicked, this, [this] { goBtnClick(); });
    connect(statBtn, &QToolButton::clicked, this, [this] { statBtnClick(); });
}

// The go and back buttons keep their first look, enabled, until the first mode change.
void Tform1::FormCreate() {
    // The counter's rate is the machine's: one calibration serves every window of the process.
    if (ticksPerMicrosecond == 0) calibrateCycleCounter();
    // The moves panel counts its rows and the board makes its two layers as they are built.
    Game& g = session_.game;
    g.level = 1;
    gameselectBtn->SelectBtn(0);
    menuBtn->SelectBtn(modeSelect);
    session_.gameMode = modeSelect;
    gamebox->drawBoard(g.level);
    movesbox->drawMovesFrame();
    buildMoveTable(g);
    g.ratingItem = 0;
    ratingItems->button(0)->setChecked(true);
    setRatingExponent(g);
    setStartPosition(g, *screenView_);
    g.lastMove = 0;
    g.searchStart = 1;
    setMovesLimitRange(g, *screenView_);
    gamebox->showWholeBoard();
    driver_->clearSearchCounters();
    setMessageText(kMsgWelcome);
}

void Tform1::setMessageText(std::string_view text) {
    msglabel->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (stateReport_) stateReport_->refresh();
}

void Tform1::focusForm() {
    setFocus(Qt::OtherFocusReason);
}

void Tform1::setSelectControlsEnabled(bool enabled) {
    gameselectBtn->setEnabled(enabled);
    maxmoveUpDown->setEnabled(enabled);
    ratingbox->setEnabled(enabled);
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
    // A flight ticks only in play and replay: landed now, it cannot leave the window busy in
    // a mode where it would never land. Likewise a drag whose release was lost.
    gamebox->landFlightNow();
    gamebox->cancelDragNow();
    goBtn->setEnabled(false);
    backBtn->setEnabled(false);
    Game& g = session_.game;
    switch (session_.gameMode) {
        case modeReplay:
            truncateMoveList(g, *screenView_);
            break;
        case modeSelect:
            setSelectControlsEnabled(false);
            // A reset here shows the start position but keeps the list; play and search go on
            // from the position shown, as after the replay mode, with a list that ends there.
            if (BtnNr != modeReplay && g.moveNr - 1 < g.lastMove) truncateMoveList(g, *screenView_);
            break;
        case modeSearch:
            readGameFrom(g);  // no search runs: the live game is the window's again
            break;
        default:
            break;
    }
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
    Game& g = session_.game;
    g.level = static_cast<uint8_t>(BtnNr + 1);
    gamebox->drawBoard(g.level);
    setStartPosition(g, *screenView_);
    setMovesLimitRange(g, *screenView_);
    clearMoveList(g, *screenView_);
    gamebox->showWholeBoard();
    buildMoveTable(g);
}

void Tform1::applyLoadedGame(const Game& loaded) {
    // The file replaces the game a running search works on: the search lets go of it first.
    driver_->pauseAndWait();
    gamebox->landFlightNow();
    gamebox->cancelDragNow();
    Game& g = session_.game;
    g = loaded;
    buildMoveTable(g);
    readGameFrom(g);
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
    switch (session_.gameMode) {
        case modePlay:
            clearMoveList(g, *screenView_);
            break;
        case modeReplay:
            movesbox->showMoveList();
            break;
        case modeSelect:
            setMessageText(kMsgSelectMode);
            break;
        default:
            break;
    }
}

void Tform1::backBtnClick() {
    if (session_.animating) return;
    if (session_.gameMode == modePlay)
        takeBack(session_.game, *screenView_);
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
// blocks back in their slot before it starts.
void Tform1::FormKeyPress(int& Key) {
    if (session_.animating) {
        Key = 0;
        return;
    }
    Game& g = session_.game;
    switch (session_.gameMode) {
        case modePlay:
            if (Key == 8) takeBack(g, *screenView_);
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
        default: {
            const bool passes = Key == 8 || (Key >= '0' && Key <= '9') || (Key >= 65 && Key <= 122);
            if (!passes) Key = 0;
            break;
        }
    }
}

bool Tform1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            if (session_.animating) return true;  // also keys that type no character
            int key = typedCharacter(*static_cast<QKeyEvent*>(event));
            if (key < 0) return false;
            FormKeyPress(key);
            return key == 0;
        }
    }
    return QWidget::eventFilter(watched, event);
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
    redrawStacks(*shownGame_, *screenView_);
    gamebox->showWholeBoard();
    focusForm();
}

void Tform1::Label3MouseEnter() {
    if (session_.animating || driver_->searchState() == 1) return;
    setTextColor(Label3, kRed);
    QFont font = Label3->font();
    font.setBold(false);
    font.setUnderline(true);
    Label3->setFont(font);
    Label3->adjustSize();
}

// Not guarded: the label must never stay red after the mouse has gone.
void Tform1::Label3MouseLeave() {
    setTextColor(Label3, kBlue);
    QFont font = Label3->font();
    font.setBold(false);
    font.setUnderline(false);
    Label3->setFont(font);
    Label3->adjustSize();
}

void Tform1::Label3Click() {
    if (session_.animating || driver_->searchState() == 1) return;
    QDesktopServices::openUrl(QUrl::fromUserInput(webAddress()));
}

void Tform1::open_imageMouseMove(EventLabel* sender) {
    const int t = sender->Tag;
    if (t == hiliteTag_) return;
    eraseHilite();
    const QRect g = sender->geometry();
    hiliteRect_ = {g.left() - 2, g.top() - 2, g.left() + g.width() + 1, g.top() + g.height() + 1};
    hiliteTag_ = static_cast<uint8_t>(t);
    update(repaintRect(
        QRect(hiliteRect_.left, hiliteRect_.top, hiliteRect_.width() + 1, hiliteRect_.height() + 1),
        devicePixelRatioF()));
}

void Tform1::FormMouseMove() {
    if (hiliteTag_ != 0) eraseHilite();
}

void Tform1::eraseHilite() {
    if (hiliteTag_ != 0)
        update(repaintRect(QRect(hiliteRect_.left, hiliteRect_.top, hiliteRect_.width() + 1,
                                 hiliteRect_.height() + 1),
                           devicePixelRatioF()));
    hiliteTag_ = 0;
}

void Tform1::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

// The highlight frame is two pixels wide: each edge of the outline and the pixel to the right
// of or below it. Filled by coverage, the edges stay whole device pixels at a whole device
// pixel ratio and carry equal ink at any other.
void Tform1::paintEvent(QPaintEvent*) {
    if (hiliteTag_ == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TRect& r = hiliteRect_;
    const QRectF outside(r.left, r.top, r.width() + 1, r.height() + 1);
    QPainterPath frame;
    frame.addRect(outside);
    frame.addRect(outside.adjusted(2, 2, -2, -2));
    p.fillPath(frame, kBlue);
}

// The file is read against the live game, so a running search lets go of it first and stays
// paused when the file is refused; the refusal stays on the message line and "go" goes on.
void Tform1::open_imageClick() {
    const QString path = fileDialogs_.openFileName(this);
    if (path.isEmpty()) {
        setMessageText(kMsgCannotReadFile);
        return;
    }
    driver_->pauseAndWait();
    gamebox->landFlightNow();
    const LoadOutcome outcome = loadPuzzleFile(path, session_.game);
    if (outcome.status == LoadStatus::ioError) {
        fileDialogs_.errorBox(this, QString::fromStdString(outcome.message));
        return;
    }
    setMessageText(outcome.message);
    if (outcome.status == LoadStatus::loaded) applyLoadedGame(*outcome.game);
}

// A running search is paused for the write, so that the file holds the game at a slice
// boundary, and then goes on with the message line it had.
void Tform1::save_imageClick() {
    const QString path = fileDialogs_.saveFileName(this);
    if (path.isEmpty()) return;
    const bool searching = driver_->running();
    const QString message = msglabel->text();
    driver_->pauseAndWait();
    const FileResult result = savePuzzleFile(path, session_.game);
    if (searching && driver_->searchState() == 0) {  // paused here, not ended meanwhile
        driver_->goBtnClick();
        setMessageText(message.toStdString());
    }
    if (!result.ok) fileDialogs_.errorBox(this, QString::fromStdString(result.error));
}

// The report shows what the screen shows: during a search the copy on the screen, while the
// search goes on. The copies keep the page steady while a PDF file is being chosen. A flight
// lands first, so that the board layer holds every block and the flight's busy flag does not
// outlive the print's.
void Tform1::print_imageClick() {
    gamebox->landFlightNow();
    const Game printed = *shownGame_;
    const QImage board = gamebox->canvas().boardPicture();
    ReportSink sink;
    sink.message = [this](const QString& text) { setMessageText(text.toStdString()); };
    sink.error = [this](const QString& text) { fileDialogs_.errorBox(this, text); };
    reportPrinter_->print(this, printed, ticksPerMicrosecond, board, session_.animating, sink);
}

void Tform1::setup_imageClick() {
    if (session_.animating || driver_->searchState() == 1) return;
    reportPrinter_->setup(this);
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
    driver_->pauseAndWait();  // the worker lets go of the game before the window goes
    event->accept();
}

void Tform1::setGoCaption(std::string_view caption) {
    goBtn->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void Tform1::setGoEnabled(bool enabled) {
    goBtn->setEnabled(enabled);
}

void Tform1::setMessage(std::string_view text) {
    setMessageText(text);
}

bool Tform1::showMoves() const {
    return blindbox->isChecked();
}

void Tform1::readGameFrom(const Game& game) {
    shownGame_ = &game;
    movesbox->setGame(&game);
    gamebox->setShownGame(&game == &session_.game ? nullptr : &game);
}

void Tform1::showGame(const Game& game) {
    readGameFrom(game);
    redrawStacks(game, *screenView_);
    gamebox->showWholeBoard();
    movesbox->showMoveList();
}

}  // namespace bt
