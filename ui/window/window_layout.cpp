// The main window's fixed layout: where each control stands, its font and colours, and its make.
#include "ui/window/window_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <cstring>

#include "core/rating.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/controls/button_grid.h"
#include "ui/controls/event_label.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/paint/picture.h"
#include "ui/window/window_messages.h"

namespace bt {

namespace {

// Builds the main window's controls and puts them at fixed places. buildWindowControls() fills one
// WindowControls in two passes, upper then lower. A pass makes a widget as a child of the form and
// hands it to place(), which uses one string both as the object name and as the key into kLayout.
// Only the rating items are placed by arithmetic instead, inside their group.
const QColor kFormColor(235, 235, 216);
const QColor kGreen(0, 128, 0);
const QColor kPurple(128, 0, 128);
const QColor kOlive(128, 128, 0);

// Where each control of the form stands, in client pixels. A width of 0 leaves the size to the
// control: a picture's, a button grid's, the board's and the moves panel's own, or a label's
// text.
struct Placement {
    // Compared with strcmp, so it must match the string given to place() letter for letter.
    const char* name;
    int left;
    int top;
    int width;
    int height;
};

// The order of the rows has no effect on the window. Should a name stand here twice, place() takes
// the first row.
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
        // The width alone decides, and a height beside a width of 0 is ignored. A label is fitted
        // to the text and font it has at this moment, so a later change of either needs another
        // adjustSize().
        if (p.width == 0) {
            if (auto* label = qobject_cast<QLabel*>(w)) label->adjustSize();
            w->move(p.left, p.top);
        } else {
            w->setGeometry(p.left, p.top, p.width, p.height);
        }
        return w;
    }
    // qFatal() ends the program, so a control without a row in kLayout stops the window from being
    // built, and no return is needed after it.
    qFatal("no place for control %s in the layout", name);
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption) {
    // The caption goes in before place(), which measures it.
    return place(new QLabel(QString::fromLatin1(caption), parent), name);
}

QToolButton* makeButton(QWidget* parent, const char* name, const char* caption,
                        const QColor& color) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(caption));
    button->setFont(arialFont(13, true));
    // A click on the button leaves the keyboard focus where it was.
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
    // Without tracking, Qt sends move events only while a mouse button is held down.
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

}  // namespace

QFont arialFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    // Guides Qt's choice of a substitute where Arial is not installed.
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points, so that the text keeps its proportion to the pixel sizes in kLayout
    // whatever the screen's resolution.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A disabled control keeps the style's grey text, so that it looks disabled.
void setTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    // Labels draw their text with WindowText and tool buttons with ButtonText, so setting both
    // roles lets one function serve either kind.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::ButtonText, color);
    }
    w->setPalette(p);
}

// Keeps the label's family and size and changes only weight and underline. The label is fitted
// again at the end because bold text is wider, so this can be called repeatedly to switch its
// look.
void styleLink(EventLabel* label, const QColor& color, bool bold, bool underline) {
    setTextColor(label, color);
    QFont font = label->font();
    font.setBold(bold);
    font.setUnderline(underline);
    label->setFont(font);
    label->adjustSize();
}

namespace {

// The form itself and the controls from the logo down to the message line.
void buildUpperControls(QWidget& form, Session& session, const QString& address,
                        WindowControls& c) {
    form.setObjectName(QStringLiteral("form1"));
    form.setWindowTitle(QStringLiteral("Bricktowers-Puzzle"));
    // CustomizeWindowHint drops the default title bar buttons, leaving those listed. There is no
    // maximize button, in keeping with the fixed size.
    form.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
    form.setFixedSize(kFormWidth, kFormHeight);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, kFormColor);
    form.setPalette(pal);
    form.setAutoFillBackground(true);
    // Must come before the labels are made: makeLabel() sizes each caption by the font it inherits
    // from the form, and a font set afterwards would not refit them.
    form.setFont(arialFont(12, false));
    form.setMouseTracking(true);  // the mouse over the bare form takes the highlight off the icons

    c.logo = place(new EventLabel(&form), "lumdata");
    c.logo->setPicture(Picture(QStringLiteral("logo")));
    // A picture only: the mouse over it is the mouse over the form.
    c.logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.softwareLabel = makeLabel(&form, "Label1", "software");
    c.link = place(new EventLabel(&form), "Label3");
    // The label was still empty when place() fitted it. Its real size comes from styleLink()
    // below, which therefore has to follow the text and the font. The full address is not kept in
    // WindowControls.
    c.link->setText(displayedAddress(address));
    c.link->setFont(arialFont(12, true));
    styleLink(c.link, kBlue, true, false);
    c.link->setCursor(Qt::PointingHandCursor);
    c.openIcon = makeIcon(&form, "open_image", "open", 1, "open puzzle");
    c.saveIcon = makeIcon(&form, "save_image", "save", 2, "save puzzle");
    c.printIcon = makeIcon(&form, "print_image", "print", 3, "print puzzle");
    c.printerSetupIcon = makeIcon(&form, "setup_image", "setup", 4, "printer setup");
    c.modeButtons = makeGrid(&form, "menuBtn", 4, 80, 5);
    c.levelsLabel = makeLabel(&form, "Label2", "game");
    c.levelButtons = makeGrid(&form, "gameselectBtn", 7, 40, 10);
    c.movesLimitLabel = makeLabel(&form, "Label4", "moves limit");
    c.movesLimitText = place(new QLabel(&form), "maxmovetext");
    c.movesLimitText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    c.movesLimitText->setAlignment(Qt::AlignCenter);
    c.movesLimitText->setFont(arialFont(13, true));
    // Stands flush with the text, which is 41 wide from 720 and so ends where the selector begins,
    // at 761. The text is made first because setAssociate() needs it.
    c.movesLimitSelector = place(new MovesLimitSelector(&form), "maxmoveUpDown");
    c.movesLimitSelector->setAssociate(c.movesLimitText);
    c.board = place(new BoardView(session, &form), "gamebox");
    // The panel is given a pointer to the session's own game, not a copy.
    c.movesPanel = place(new MovesPanel(&session.game, &form), "movesbox");
    c.messageLabel = place(new QLabel(&form), "msglabel");
    c.messageLabel->setFont(arialFont(16, false));
    c.messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The rating items, the check boxes and the command buttons.
void buildLowerControls(QWidget& form, WindowControls& c) {
    c.ratingGroup = place(new QGroupBox(QStringLiteral("rating test"), &form), "ratingbox");
    // Not a widget, so it has no row in kLayout and is named by hand.
    c.ratingButtons = new QButtonGroup(&form);
    c.ratingButtons->setObjectName(QStringLiteral("ratingItems"));
    // The items share the group's inside evenly: below the caption and the frame's top edge,
    // and no item's mark reaching into the next one's.
    c.ratingGroup->ensurePolished();
    // Read after polishing, because the room left by caption and frame depends on the style and
    // font in force.
    const QRect inside = c.ratingGroup->contentsRect();
    for (int i = 0; i < 4; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(ratingNames[i]), c.ratingGroup);
        // Multiplying before dividing spreads the remainder and makes each bottom the next item's
        // top. An inside height of 62 gives offsets 0, 15, 31, 46 and 62, so heights of 15, 16, 15
        // and 16, where a fixed 62 / 4 = 15 would leave two pixels over.
        const int top = inside.top() + inside.height() * i / 4;
        const int bottom = inside.top() + inside.height() * (i + 1) / 4;
        item->setGeometry(8, top, 90, bottom - top);
        // The id equals the index in ratingNames. No item is checked here, so checkedId() is -1
        // until one is.
        c.ratingButtons->addButton(item, i);
    }
    c.showNumbersBox = makeCheckBox(&form, "numbershow", "show numbers");
    c.showMovesBox = makeCheckBox(&form, "blindbox", "show moves");
    c.showMovesBox->setChecked(true);
    c.warnWhenStuckBox = makeCheckBox(&form, "stuckbox", "warn when stuck");
    c.shortestLineBox = makeCheckBox(&form, "shortestbox", "shortest line");
    c.helpButton = makeButton(&form, "helpBtn", "help", kPurple);
    c.resetButton = makeButton(&form, "resetBtn", "reset", kRed);
    c.backButton = makeButton(&form, "backBtn", "back", kGreen);
    // The size comes from kLayout, so a later change of caption does not resize the button.
    c.goButton = makeButton(&form, "goBtn", kGoCaptionStartup, kBlue);
    c.statisticsButton = makeButton(&form, "statBtn", "statistics", kOlive);
}

}  // namespace

// The pointers do not own anything: the controls belong to the form through Qt's parent chain and
// are deleted with it, so the returned struct must not be used after that.
WindowControls buildWindowControls(QWidget& form, Session& session, const QString& address) {
    WindowControls c;
    // Has to run first, since the rating group in the second pass is measured with the font set on
    // the form here.
    buildUpperControls(form, session, address, c);
    buildLowerControls(form, c);
    return c;
}

}  // namespace bt
