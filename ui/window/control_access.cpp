// Names and descriptions for assistive technology, and the keyboard's way to every control.
#include "ui/window/control_access.h"

#include <QAbstractButton>
#include <QApplication>
#include <QToolButton>
#include <QWidget>

#include "ui/controls/button_grid.h"
#include "ui/controls/event_label.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/window/grid_captions.h"

namespace bt {

namespace {

struct Description {
    const char* objectName;
    const char* name;
    const char* description;
    bool tabStop;
};

// The buttons and check boxes say their caption already; they get a description only.
constexpr Description kDescriptions[] = {
    {"lumdata", "maker's logo", "the logo of the game's maker", false},
    {"Label3", "maker's web address", "a link: opens the maker's web site in the browser", true},
    {"open_image", "open puzzle", "reads a game from a puzzle file and replays it", true},
    {"save_image", "save puzzle", "writes the level, the moves limit and the moves to a file",
     true},
    {"print_image", "print puzzle", "prints the moves and a picture of the board", true},
    {"setup_image", "printer setup", "chooses the printer and its settings", true},
    {"menuBtn", "modes", "four buttons: play, replay, search and select..", true},
    {"gameselectBtn", "levels", "seven buttons, levels 1 to 7; chosen in the select.. mode", true},
    {"maxmoveUpDown", "moves limit", "raises or lowers the moves limit in the select.. mode",
     false},
    {"maxmovetext", "moves limit", "the most moves a line may have", false},
    {"gamebox", "board",
     "the stacks: drag the top block, or the top two blocks, onto another stack", true},
    {"movesbox", "moves", "the list of moves made, the current one marked", true},
    {"msglabel", "message line", "what the game says, and what to do next", false},
    {"recordnotice", "new record", "the new best number of moves for the level", false},
    {"ratingbox", "rating test", "how strongly the search prefers promising moves", false},
    {"numbershow", "", "shows the stack numbers on the blocks", true},
    {"blindbox", "", "shows the search's moves on the board while it runs", true},
    {"stuckbox", "", "says after each move when the game can no longer be won", true},
    {"shortestbox", "", "the search proves the shortest line instead of the first one", true},
    {"helpBtn", "", "opens the help window", true},
    {"resetBtn", "", "back to the start position", true},
    {"backBtn", "", "takes the last move back; in replay, one step back", true},
    {"goBtn", "", "starts, pauses and continues the search; in replay, the next step", true},
    {"statBtn", "", "opens the search's statistics", true},
};

// Check boxes are tab stops and also take the focus on a click, as they always did.
void makeTabStop(QWidget* w) {
    const bool clickFocus = w->focusPolicy() & Qt::ClickFocus;
    w->setFocusPolicy(clickFocus ? Qt::StrongFocus : Qt::TabFocus);
}

}  // namespace

void describeControls(QWidget& form) {
    for (const Description& d : kDescriptions) {
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(d.objectName));
        if (w == nullptr) continue;
        if (*d.name) w->setAccessibleName(QString::fromLatin1(d.name));
        w->setAccessibleDescription(QString::fromLatin1(d.description));
        if (d.tabStop) makeTabStop(w);
    }
    // The grids' buttons, by their captions; the level buttons say what their number is.
    if (auto* modes = form.findChild<ButtonGrid*>(QStringLiteral("menuBtn"))) {
        for (uint8_t n = 0; n < std::size(kModeCaptions); ++n) {
            QString caption = QString::fromLatin1(kModeCaptions[n]);
            while (caption.endsWith(u'.')) caption.chop(1);
            modes->setButtonName(n, caption);
        }
    }
    if (auto* levels = form.findChild<ButtonGrid*>(QStringLiteral("gameselectBtn"))) {
        for (uint8_t n = 0; n < levels->columns() * levels->rows(); ++n)
            levels->setButtonName(n, QStringLiteral("level %1").arg(n + 1));
    }
    // The selector's own arrows are its tab stops.
    if (auto* limit = form.findChild<MovesLimitSelector*>(QStringLiteral("maxmoveUpDown"))) {
        limit->upButton()->setAccessibleName(QStringLiteral("raise the moves limit"));
        limit->downButton()->setAccessibleName(QStringLiteral("lower the moves limit"));
        makeTabStop(limit->upButton());
        makeTabStop(limit->downButton());
    }
}

// The windows and dialogs these open are those a click opens, modal alike: a player without a
// mouse has no other way to them.
bool activateFocusedControl(QWidget& form) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr || !w->isEnabled() || !form.isAncestorOf(w)) return false;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
        return true;
    }
    if (auto* label = qobject_cast<EventLabel*>(w)) {
        label->activate();
        return true;
    }
    if (auto* grid = qobject_cast<ButtonGrid*>(w)) {
        grid->pressFocusButton();
        return true;
    }
    return false;
}

}  // namespace bt
