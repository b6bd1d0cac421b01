// Random play on the real main window: thousands of event sequences, the game checked after each.
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/level_table.h"
#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "tests/window/window_rig.h"
#include "ui/controls/moves_limit_selector.h"
#include "ui/help/help_window.h"
#include "ui/search/advisor.h"
#include "ui/search/search_driver.h"
#include "ui/stats/statistics_dialog.h"
#include "ui/window/window_messages.h"

namespace {

constexpr uint64_t kDefaultBaseSeed = 0x5eed0b1c7;
constexpr int kDefaultSequences = 2000;
constexpr int kEventsPerSequence = 100;
constexpr int kLastEventsShown = 16;
// Generous bounds for waits that only end a hang: a sanitizer build on a busy machine is slow.
constexpr int kSearchStopMs = 120000;
constexpr int kMaxTicksPerFlight = 1000;

// splitmix64: a small generator whose figures are the same on every platform.
struct Rng {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
};

uint64_t sequenceSeed(uint64_t base, int index) {
    Rng r{base ^ (0xd1b54a32d192ed03ULL * static_cast<uint64_t>(index + 1))};
    return r.next();
}

// The window's clickable controls, by the names events use.
enum Control : uint8_t {
    ctlPlay,
    ctlReplay,
    ctlSearch,
    ctlSelect,
    ctlLevel1,
    ctlLevel2,
    ctlLevel3,
    ctlLevel4,
    ctlLevel5,
    ctlLevel6,
    ctlLevel7,
    ctlUp,
    ctlDown,
    ctlOff,
    ctlLow,
    ctlMedium,
    ctlHigh,
    ctlReset,
    ctlBack,
    ctlGo,
    ctlNumbers,
    ctlMoves,
    ctlHelp,
    ctlStat,
    ctlStuck,
    ctlShortest,
    ctlCount
};
constexpr std::array<const char*, ctlCount> controlNames = {
    "play",   "replay", "search",  "select", "level1", "level2", "level3", "level4",  "level5",
    "level6", "level7", "up",      "down",   "off",    "low",    "medium", "high",    "reset",
    "back",   "go",     "numbers", "moves",  "help",   "stat",   "stuck",  "shortest"};

// A key is a Qt key (arrows, Esc...) or a typed character.
struct KeyDef {
    const char* name;
    Qt::Key key;
    char ch;
};
constexpr KeyDef keyDefs[] = {
    {"Backspace", Qt::Key_Backspace, 0}, {"Space", Qt::Key_Space, 0}, {"Esc", Qt::Key_Escape, 0},
    {"Return", Qt::Key_Return, 0},       {"Tab", Qt::Key_Tab, 0},     {"Left", Qt::Key_Left, 0},
    {"Right", Qt::Key_Right, 0},         {"Up", Qt::Key_Up, 0},       {"Down", Qt::Key_Down, 0},
    {"Delete", Qt::Key_Delete, 0},       {"Home", Qt::Key_Home, 0},   {"F1", Qt::Key_F1, 0},
    {"0", Qt::Key_unknown, '0'},         {"5", Qt::Key_unknown, '5'}, {"9", Qt::Key_unknown, '9'},
    {"a", Qt::Key_unknown, 'a'},         {"q", Qt::Key_unknown, 'q'}, {"z", Qt::Key_unknown, 'z'},
    {"A", Qt::Key_unknown, 'A'},         {"Z", Qt::Key_unknown, 'Z'}, {"+", Qt::Key_unknown, '+'},
    {"-", Qt::Key_unknown, '-'},         {"[", Qt::Key_unknown, '['}, {"{", Qt::Key_unknown, '{'},
    {"h", Qt::Key_unknown, 'h'},         {"2", Qt::Key_unknown, '2'}, {"3", Qt::Key_unknown, '3'},
};
constexpr int kKeyCount = static_cast<int>(std::size(keyDefs));
constexpr int kKeyBackspace = 0;
constexpr int kKeySpace = 1;

enum class Op : uint8_t {
    move,        // a, b: pointer over the board, board pixels
    formMove,    // a, b: pointer anywhere on the window, window pixels
    press,       // a, b over the board; c: mouse button
    release,     // a, b over the board; c: mouse button
    click,       // a: Control
    key,         // a: index into keyDefs
    tick,        // a: calls of the flight timer's slot
    wait,        // a: milliseconds of the event loop
    pause,       // a running search is paused with the go button and must stop
    searchWait,  // a: milliseconds to let a search end by itself
};

struct Event {
    Op op = Op::wait;
    int a = 0;
    int b = 0;
    int c = 0;
};

const char* buttonName(int b) {
    return b == Qt::RightButton ? "R" : b == Qt::MiddleButton ? "M" : "L";
}

std::string toText(const Event& e) {
    std::ostringstream s;
    switch (e.op) {
        case Op::move:
            s << "move " << e.a << ' ' << e.b;
            break;
        case Op::formMove:
            s << "formmove " << e.a << ' ' << e.b;
            break;
        case Op::press:
            s << "press " << e.a << ' ' << e.b << ' ' << buttonName(e.c);
            break;
        case Op::release:
            s << "release " << e.a << ' ' << e.b << ' ' << buttonName(e.c);
            break;
        case Op::click:
            s << "click " << controlNames[static_cast<size_t>(e.a)];
            break;
        case Op::key:
            s << "key " << keyDefs[e.a].name;
            break;
        case Op::tick:
            s << "tick " << e.a;
            break;
        case Op::wait:
            s << "wait " << e.a;
            break;
        case Op::pause:
            s << "pause";
            break;
        case Op::searchWait:
            s << "searchwait " << e.a;
            break;
    }
    return s.str();
}

// The inverse of toText, for fixed event lists: events separated by ";".
std::optional<std::vector<Event>> parseEvents(const std::string& text) {
    std::vector<Event> events;
    std::istringstream all(text);
    std::string item;
    while (std::getline(all, item, ';')) {
        std::istringstream s(item);
        std::string word;
        if (!(s >> word)) continue;
        Event e;
        auto button = [&]() {
            std::string b;
            s >> b;
            return b == "R"   ? int(Qt::RightButton)
                   : b == "M" ? int(Qt::MiddleButton)
                              : int(Qt::LeftButton);
        };
        if (word == "move" || word == "formmove") {
            e.op = word == "move" ? Op::move : Op::formMove;
            s >> e.a >> e.b;
        } else if (word == "press" || word == "release") {
            e.op = word == "press" ? Op::press : Op::release;
            s >> e.a >> e.b;
            e.c = button();
        } else if (word == "click") {
            e.op = Op::click;
            std::string name;
            s >> name;
            e.a = -1;
            for (int i = 0; i < ctlCount; ++i)
                if (name == controlNames[static_cast<size_t>(i)]) e.a = i;
            if (e.a < 0) return std::nullopt;
        } else if (word == "key") {
            e.op = Op::key;
            std::string name;
            s >> name;
            e.a = -1;
            for (int i = 0; i < kKeyCount; ++i)
                if (name == keyDefs[i].name) e.a = i;
            if (e.a < 0) return std::nullopt;
        } else if (word == "tick" || word == "wait" || word == "searchwait") {
            e.op = word == "tick" ? Op::tick : word == "wait" ? Op::wait : Op::searchWait;
            s >> e.a;
        } else if (word == "pause") {
            e.op = Op::pause;
        } else {
            return std::nullopt;
        }
        if (s.fail()) return std::nullopt;
        events.push_back(e);
    }
    return events;
}

std::string hex(uint64_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

std::optional<uint64_t> parseNumber(const QByteArray& text) {
    try {
        size_t used = 0;
        const std::string s = text.toStdString();
        const uint64_t v = std::stoull(s, &used, 0);
        if (used != s.size()) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The texts that carry a number: the shortest-line search's progress and result, hints and the
// stuck warning.
bool knownMessage(const QString& text);

const QStringList& systemTexts() {
    static const QStringList texts = {
        QString(),
        QString::fromLatin1(bt::kMsgWelcome),
        QString::fromLatin1(bt::kMsgSelectMode),
        QString::fromLatin1(bt::kMsgPlayMode),
        QString::fromLatin1(bt::kMsgReplayMode),
        QString::fromLatin1(bt::kMsgStartSearch),
        QString::fromLatin1(bt::kMsgSearching),
        QString::fromLatin1(bt::kMsgPaused),
        QString::fromLatin1(bt::kMsgSolved),
        QString::fromLatin1(bt::kMsgNoSolution),
        QString::fromLatin1(bt::kMsgSolvedByPlayer),
        QString::fromLatin1(bt::kMsgMovesLimit),
        QString::fromLatin1(bt::kMsgLookingForHint),
        QString::fromLatin1(bt::kMsgNoHintInTime),
        QString::fromLatin1(bt::kMsgNoSolutionHere),
        QStringLiteral("no solution within the moves limit"),
        // A pick or a drop by the keys that the rules refuse.
        QString::fromLatin1(bt::kMsgNothingToLift),
        QString::fromLatin1(bt::moveRuleText(bt::MoveRule::tooFewBlocks)),
        QString::fromLatin1(bt::moveRuleText(bt::MoveRule::noRoom)),
        QString::fromLatin1(bt::moveRuleText(bt::MoveRule::wrongColor)),
    };
    return texts;
}

bool knownMessage(const QString& text) {
    static const QRegularExpression numbered(QStringLiteral(
        "^(searching in progress\\.\\.\\. no line under \\d+ moves|"
        "shortest line found: \\d+ moves|"
        "hint \\((shortest|best line found, \\d+ moves)\\): [12] blocks? from stack \\d to "
        "stack \\d|"
        "no solution from here; take back to move \\d+)$"));
    return systemTexts().contains(text) || numbered.match(text).hasMatch();
}

// Soundness of a game that no one is changing: the stacks, their derived counts and links,
// the counters, and the move list replayed from the level's start position.
std::string checkGame(const bt::Game& g) {
    std::ostringstream err;
    if (g.level < 1 || g.level > bt::kLevelCount) {
        err << "level " << int(g.level) << "; ";
        return err.str();
    }
    const int n = g.colors();
    const int rows = g.rows();

    bt::Game fresh = g;
    bt::buildMoveTable(fresh);
    if (fresh.moveTableSize != g.moveTableSize)
        return "move table size " + std::to_string(g.moveTableSize);
    for (int i = 1; i <= g.moveTableSize; ++i) {
        const bt::Move &a = g.moveTable[i], &b = fresh.moveTable[i];
        if (a.src != b.src || a.dst != b.dst || a.count != b.count)
            return "move table entry " + std::to_string(i);
    }

    std::array<int, bt::kMaxColors + 1> colourCount{};
    for (int k = 1; k <= bt::kMaxStacks; ++k) {
        const bt::Stack& st = g.stacks[k];
        const int home = k <= n ? k : 0;
        if (st.home != home || st.blocks[0] != home)
            err << "stack " << k << ": home " << int(st.home) << " blocks[0] " << int(st.blocks[0])
                << "; ";
        if (k > n && (st.height != 0 || st.linkCount != 0))
            err << "stack " << k << " out of play holds " << int(st.height) << " blocks, "
                << int(st.linkCount) << " links; ";
        if (st.height > rows) err << "stack " << k << " height " << int(st.height) << "; ";
        for (int p = 1; p <= std::min<int>(st.height, bt::kMaxRows); ++p) {
            const int c = st.blocks[p];
            if (c < 1 || c > n)
                err << "stack " << k << " row " << p << " colour " << c << "; ";
            else
                ++colourCount[static_cast<size_t>(c)];
        }
    }
    for (int c = 1; c <= n; ++c)
        if (colourCount[static_cast<size_t>(c)] != n - 1)
            err << colourCount[static_cast<size_t>(c)] << " blocks of colour " << c << "; ";
    if (!err.str().empty()) return err.str();

    bt::Game derived = g;
    for (int k = 1; k <= n; ++k) {
        bt::updateHomeRun(derived, k);
        bt::updateTopRun(derived, k);
        if (derived.stacks[k].homeRun != g.stacks[k].homeRun ||
            derived.stacks[k].topRun != g.stacks[k].topRun)
            err << "stack " << k << ": homeRun " << int(g.stacks[k].homeRun) << " topRun "
                << int(g.stacks[k].topRun) << ", recomputed " << int(derived.stacks[k].homeRun)
                << ' ' << int(derived.stacks[k].topRun) << "; ";
    }

    const int limitMax = bt::movesLimitRange(g.level).max;
    if (g.moveNr < 1 || g.moveNr - 1 > g.lastMove || g.lastMove > limitMax || g.searchStart < 1 ||
        g.searchStart > g.lastMove + 1)
        err << "counters: moveNr " << int(g.moveNr) << " lastMove " << int(g.lastMove)
            << " searchStart " << int(g.searchStart) << " (largest limit " << limitMax << "); ";
    if (!err.str().empty()) return err.str();

    // Moves 1..moveNr-1 rebuild the stacks and links; the rest of the list stays playable.
    bt::Game r = g;
    bt::NullView quiet;
    bt::setStartPosition(r, quiet);
    auto compareStacks = [&] {
        for (int k = 1; k <= bt::kMaxStacks; ++k) {
            const bt::Stack &a = g.stacks[k], &b = r.stacks[k];
            bool same = a.height == b.height && a.homeRun == b.homeRun && a.topRun == b.topRun &&
                        a.linkCount == b.linkCount;
            for (int p = 1; same && p <= a.height; ++p) same = a.blocks[p] == b.blocks[p];
            for (int l = 1; same && l <= a.linkCount; ++l) same = a.links[l] == b.links[l];
            if (!same)
                err << "stack " << k << " differs from moves 1.." << g.moveNr - 1
                    << " of the list played from the start; ";
        }
    };
    if (g.moveNr == 1) compareStacks();
    for (int i = 1; i <= g.lastMove; ++i) {
        const int index = g.moveList[i].moveIndex;
        if (index < 1 || index > g.moveTableSize) {
            err << "move " << i << " has index " << index << "; ";
            return err.str();
        }
        const bt::Move e = g.moveTable[index];
        r.moveNr = static_cast<uint8_t>(i);
        const bt::MoveRule rule = bt::checkMoveRules(r, e.src, e.dst, e.count);
        if (rule != bt::MoveRule::ok) {
            err << "move " << i << " (" << bt::formatMove(e)
                << ") of the list is not allowed: " << bt::moveRuleText(rule) << "; ";
            return err.str();
        }
        bt::applyMove(r, e.src, e.dst, e.count, bt::Direction::forward);
        if (i == g.moveNr - 1) compareStacks();
    }
    return err.str();
}

// The numbers and the move list of a game, for failure messages.
std::string describe(const bt::Game& g) {
    std::ostringstream s;
    s << "level " << int(g.level) << ", limit " << int(g.maxMoves) << ", rating "
      << int(g.ratingItem) << ", moveNr " << int(g.moveNr) << ", lastMove " << int(g.lastMove)
      << ", searchStart " << int(g.searchStart) << ", trials " << g.trialMoves << ", moves "
      << bt::formatLine(g);
    return s.str();
}

}  // namespace

class RandomPlayTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<WindowRig> rig_;
    Rng rng_{0};
    std::deque<Event> plan_;  // the rest of a gesture under way
    Qt::MouseButtons held_;
    QPoint pointer_;  // window pixels
    std::deque<std::string> lastEvents_;
    std::string context_;  // names the sequence in failure messages
    bool verbose_ = false;
    int64_t eventsRun_ = 0;
    int64_t movesMade_ = 0;
    int64_t searchesStarted_ = 0;
    int64_t modalsClosed_ = 0;
    bt::Game startedFrom_;  // the game as the last search started on it
    QElapsedTimer clock_;

    bt::MainWindow& form() { return rig_->form; }
    QWindow* window() { return rig_->window(); }
    bool running() { return form().driver().running(); }
    // The game the window thread may read: the screen's copy while a search runs.
    const bt::Game& readable() { return form().shownGame(); }

    QPoint boardToWindow(int x, int y) { return rig_->board->mapTo(&form(), QPoint(x, y)); }

    std::string lastEventsText() const {
        std::string s;
        for (const std::string& e : lastEvents_) s += "\n    " + e;
        return s;
    }

    bool fail(const std::string& what) {
        const std::string msg = context_ + ": " + what + "\n  last events:" + lastEventsText();
        QTest::qFail(msg.c_str(), __FILE__, __LINE__);
        return false;
    }

    // Waits, running the event loop, until `done` holds or `ms` have passed.
    template <typename Pred>
    bool waitFor(Pred done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QTest::qWait(1);
        }
        return true;
    }

    // A click on a control that may open a modal window: a timer closes whatever modal
    // window comes up.
    void clickClosingModals(QPoint at) {
        closingModals([&] { rig_->clickAt(at); });
    }
    // Keys too open them: Return or Space on a focused button, icon or link.
    template <typename Input>
    void closingModals(Input input) {
        QTimer closer;
        closer.setInterval(1);
        connect(&closer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
                ++modalsClosed_;
            }
        });
        closer.start();
        input();
        closer.stop();
    }

    // Where a click on a control lands, in window pixels.
    QPoint controlPoint(int c) {
        bt::MainWindow& f = form();
        auto grid = [&](bt::ButtonGrid* g, int n) {
            return g->mapTo(&f, g->buttonRect(static_cast<uint8_t>(n)).center());
        };
        // A check box or a radio button reacts on its mark and its text, at the left.
        auto left = [&](QWidget* w) { return w->mapTo(&f, QPoint(6, w->height() / 2)); };
        auto centre = [&](QWidget* w) { return w->mapTo(&f, w->rect().center()); };
        if (c <= ctlSelect) return grid(rig_->modeButtons, c - ctlPlay);
        if (c <= ctlLevel7) return grid(rig_->levelButtons, c - ctlLevel1);
        switch (c) {
            case ctlUp:
                return centre(rig_->movesLimitSelector->upButton());
            case ctlDown:
                return centre(rig_->movesLimitSelector->downButton());
            case ctlOff:
            case ctlLow:
            case ctlMedium:
            case ctlHigh:
                return left(rig_->ratingButtons->button(c - ctlOff));
            case ctlReset:
                return centre(rig_->resetButton);
            case ctlBack:
                return centre(rig_->backButton);
            case ctlGo:
                return centre(rig_->goButton);
            case ctlNumbers:
                return left(rig_->showNumbersBox);
            case ctlMoves:
                return left(rig_->showMovesBox);
            case ctlHelp:
                return centre(rig_->helpButton);
            case ctlStuck:
                return left(rig_->warnWhenStuckBox);
            case ctlShortest:
                return left(rig_->shortestLineBox);
            default:
                return centre(rig_->statisticsButton);
        }
    }

    void run(const Event& e) {
        switch (e.op) {
            case Op::move:
                pointer_ = boardToWindow(e.a, e.b);
                QTest::mouseMove(window(), pointer_);
                break;
            case Op::formMove:
                pointer_ = QPoint(e.a, e.b);
                QTest::mouseMove(window(), pointer_);
                break;
            case Op::press:
            case Op::release: {
                const auto button = static_cast<Qt::MouseButton>(e.c);
                pointer_ = boardToWindow(e.a, e.b);
                if (e.op == Op::press) {
                    QTest::mousePress(window(), button, {}, pointer_);
                    held_ |= button;
                } else {
                    QTest::mouseRelease(window(), button, {}, pointer_);
                    held_ &= ~button;
                }
                break;
            }
            case Op::click: {
                const bool wasRunning = running();
                pointer_ = controlPoint(e.a);
                // The control sees the pointer arrive even when it was there already.
                QTest::mouseMove(window(), pointer_ + QPoint(1, 0));
                if (e.a == ctlHelp || e.a == ctlStat)
                    clickClosingModals(pointer_);
                else
                    rig_->clickAt(pointer_);
                if (!wasRunning && running()) {
                    ++searchesStarted_;
                    startedFrom_ = readable();
                }
                break;
            }
            case Op::key: {
                const KeyDef& k = keyDefs[e.a];
                closingModals([&] {
                    if (k.ch)
                        QTest::keyClick(window(), k.ch);
                    else
                        QTest::keyClick(window(), k.key);
                });
                break;
            }
            case Op::tick:
                for (int i = 0; i < e.a; ++i) rig_->board->onFlightTimer();
                break;
            case Op::wait:
                QTest::qWait(e.a);
                break;
            case Op::pause:
                stopSearch();
                break;
            case Op::searchWait:
                waitFor([&] { return !running(); }, e.a);
                break;
        }
    }

    // A running search asked to pause through the go button stops within a bounded wait. The
    // mouse is let go first: while a button is held, the control that took the press gets the
    // click. A search that an earlier request stops may report its stop while the click is under
    // way (between the press and the release, which is when the button acts): the click then
    // starts it again, as it would for a user, and a second click pauses it.
    bool stopSearch() {
        if (!running()) return true;
        releaseButtons();
        if (!rig_->goButton->isEnabled() || form().session().gameMode != bt::GameMode::search)
            return fail("a search runs but the go button cannot pause it");
        int stops = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&form().driver(), &bt::SearchDriver::searchStopped,
                             [&stops](bt::SearchState) { ++stops; });
        for (int click = 0; click < 2 && running(); ++click) {
            const int stopsBefore = stops;
            run({Op::click, ctlGo});
            if (stops == stopsBefore) break;
        }
        QObject::disconnect(counting);
        if (!waitFor([&] { return !running(); }, kSearchStopMs))
            return fail("the search did not stop after a pause request; it started from " +
                        describe(startedFrom_));
        if (form().driver().searchState() == bt::SearchState::running)
            return fail("searchState stays 1 after the stop");
        return true;
    }

    // The slots whose face on the screen is not the colour of the game's block there.
    std::string boardMismatch(const bt::Game& g) {
        const QImage& view = rig_->board->canvas().viewBitmap();
        std::ostringstream err;
        for (int s = 1; s <= g.colors(); ++s)
            for (int row = 1; row <= g.rows(); ++row) {
                const bt::PixelRect r = rig_->board->blockRect(s, row);
                const int color = row <= g.stacks[s].height ? g.stacks[s].blocks[row] : 0;
                if (view.pixel(r.left + 5, r.top + 5) != bt::toQColor(bt::colorTable[color]).rgb())
                    err << "the board does not show colour " << color << " at stack " << s
                        << " row " << row << "; ";
            }
        return err.str();
    }

    // Everything a user could see go wrong, checked after every event.
    std::string checkWindow() {
        bt::MainWindow& f = form();
        const bt::Session& s = f.session();
        const bool busy = running();
        const bt::Game& g = readable();
        std::ostringstream err;

        if (!busy && &g != &f.session().game) err << "no search runs but the screen reads a copy; ";
        if (rig_->movesPanel->game() != &g) err << "the moves panel reads another game; ";
        err << checkGame(g);

        const bt::GameMode mode = s.gameMode;
        if (!busy) {
            if ((mode == bt::GameMode::play || mode == bt::GameMode::search) &&
                g.lastMove != g.moveNr - 1)
                err << "mode " << int(mode) << ": lastMove " << int(g.lastMove) << " with moveNr "
                    << int(g.moveNr) << "; ";
            if ((mode == bt::GameMode::play || mode == bt::GameMode::search) &&
                g.searchStart > g.moveNr)
                err << "searchStart " << int(g.searchStart) << " above moveNr " << int(g.moveNr)
                    << "; ";
        }

        if (rig_->modeButtons->buttonState(bt::modeButton(mode)) != bt::ButtonState::down)
            err << "the button of mode " << int(mode) << " is not down; ";
        if (rig_->levelButtons->buttonState(static_cast<uint8_t>(g.level - 1)) !=
            bt::ButtonState::down)
            err << "the button of level " << int(g.level) << " is not down; ";
        if (rig_->movesLimitSelector->position() != g.maxMoves ||
            rig_->movesLimitText->text() != QString::number(g.maxMoves))
            err << "moves limit " << int(g.maxMoves) << " but the selector shows "
                << rig_->movesLimitText->text().toStdString() << "; ";
        if (rig_->ratingButtons->checkedId() != g.ratingItem)
            err << "rating item " << int(g.ratingItem) << " but the box shows "
                << rig_->ratingButtons->checkedId() << "; ";
        if (s.showNumbers != rig_->showNumbersBox->isChecked()) err << "show numbers out of step; ";
        const bool selectControls = mode == bt::GameMode::select;
        // The rating test does not apply to the shortest line.
        const bool ratingApplies = selectControls && !rig_->shortestLineBox->isChecked();
        if (rig_->levelButtons->isEnabled() != selectControls ||
            rig_->movesLimitSelector->isEnabled() != selectControls ||
            rig_->ratingGroup->isEnabled() != ratingApplies ||
            rig_->shortestLineBox->isEnabled() != selectControls)
            err << "level, limit and rating controls enabled out of the select mode, or the "
                   "rating choice with the shortest line; ";
        const QString go = rig_->goButton->text();
        const bool startUp = go == QLatin1String(bt::kGoCaptionStartup);
        if (mode == bt::GameMode::search &&
            (!rig_->goButton->isEnabled() || go != QLatin1String(busy ? "pause" : "go")))
            err << "search mode with the go button \"" << go.toStdString() << "\"; ";
        if (mode == bt::GameMode::replay &&
            (!rig_->goButton->isEnabled() || go != QLatin1String("step")))
            err << "replay mode with the go button \"" << go.toStdString() << "\"; ";
        if ((mode == bt::GameMode::play || mode == bt::GameMode::select) &&
            rig_->goButton->isEnabled() && !startUp)
            err << "go button enabled in mode " << int(mode) << "; ";
        const bool backWanted = mode == bt::GameMode::play || mode == bt::GameMode::replay;
        if (rig_->backButton->isEnabled() != backWanted && !startUp)
            err << "back button enabled " << rig_->backButton->isEnabled() << " in mode "
                << int(mode) << "; ";
        if (!knownMessage(rig_->messageLabel->text()))
            err << "message \"" << rig_->messageLabel->text().toStdString() << "\"; ";

        bt::BoardView& board = *rig_->board;
        const bool flying = board.flying();
        if (flying != board.flightTimer().isActive())
            err << "flying " << flying << " with the timer active "
                << board.flightTimer().isActive() << "; ";
        if (s.animating != flying)
            err << "animating " << s.animating << " flying " << flying << "; ";
        if (flying && mode != bt::GameMode::play && mode != bt::GameMode::replay)
            err << "a flight in the air in mode " << int(mode) << ", where it never lands; ";
        const bt::DragState drag = board.dragState();
        if (drag == bt::DragState::returning && !flying) err << "returning without a flight; ";
        if (drag == bt::DragState::dragging && (flying || mode != bt::GameMode::play))
            err << "dragging with a flight or out of the play mode; ";
        if (drag == bt::DragState::keyHeld && (flying || mode != bt::GameMode::play))
            err << "blocks held by the keys with a flight or out of the play mode; ";
        if (!busy && !flying && drag == bt::DragState::idle && !board.blinking()) {
            err << boardMismatch(g);
            if (board.canvas().viewBitmap() != board.canvas().boardBitmap())
                err << "the view layer keeps a floating image or unflushed changes; ";
        }
        return err.str();
    }

    // The next event: gestures that make real moves, mixed with every other kind of input.
    Event nextEvent(int index) {
        Rng& r = rng_;
        if (index == 0) {
            // Most sequences play; the others start in another mode.
            const int m = r.below(20);
            return {Op::click, m < 12   ? ctlPlay
                               : m < 14 ? ctlReplay
                               : m < 17 ? ctlSearch
                                        : ctlSelect};
        }
        if (!plan_.empty() && r.chance(88)) return takePlanned();
        if (held_ != Qt::NoButton && plan_.empty() && r.chance(50)) {
            // Let go somewhere: on the board, just off it, or far away.
            const Qt::MouseButton b = held_ & Qt::LeftButton    ? Qt::LeftButton
                                      : held_ & Qt::RightButton ? Qt::RightButton
                                                                : Qt::MiddleButton;
            return {Op::release, r.between(-20, bt::kGameboxWidth + 20),
                    r.between(-20, bt::kGameboxHeight + 20), int(b)};
        }
        // Blocks in the air land sooner or later, mostly sooner.
        if (rig_->board->flying() && r.chance(40)) return {Op::tick, r.between(5, 60)};
        const bool play = form().session().gameMode == bt::GameMode::play;
        const int roll = r.below(1000);
        if (roll < (play ? 450 : 150)) {
            planGesture();
            return takePlanned();
        }
        if (roll < 500) return boardPoint(Op::move);
        if (roll < 520) {
            Event e = boardPoint(Op::press);
            plan_.push_back({Op::release, e.a, e.b, e.c});
            return e;
        }
        if (roll < 535)
            return {Op::formMove, r.below(bt::MainWindow::kClientWidth),
                    r.below(bt::MainWindow::kClientHeight)};
        if (roll < 585) {
            const int m = r.below(10);
            return {Op::click, m < 4 ? ctlPlay : m < 6 ? ctlReplay : m < 8 ? ctlSearch : ctlSelect};
        }
        if (roll < 605) return {Op::click, ctlLevel1 + r.below(7)};
        if (roll < 635) return {Op::click, r.chance(50) ? ctlUp : ctlDown};
        if (roll < 650) return {Op::click, ctlOff + r.below(4)};
        if (roll < 685) return {Op::click, ctlReset};
        if (roll < 745) return {Op::click, ctlBack};
        if (roll < 815) return {Op::click, ctlGo};
        if (roll < 835) {
            const Control boxes[] = {ctlNumbers, ctlMoves, ctlStuck, ctlShortest};
            return {Op::click, boxes[r.below(4)]};
        }
        if (roll < 840) return {Op::click, r.chance(50) ? ctlHelp : ctlStat};
        if (roll < 910) {
            const int k = r.below(10);
            return {Op::key, k < 3 ? kKeyBackspace : k < 5 ? kKeySpace : r.below(kKeyCount)};
        }
        if (roll < 950) return {Op::tick, r.chance(30) ? r.between(1, 3) : r.between(5, 40)};
        if (roll < 975) return {Op::wait, r.chance(70) ? r.between(0, 3) : r.between(5, 25)};
        if (roll < 990) return {Op::pause};
        return {Op::searchWait, r.between(1, 50)};
    }

    Event takePlanned() {
        const Event e = plan_.front();
        plan_.pop_front();
        return e;
    }

    int randomButton() {
        const int b = rng_.below(10);
        return b < 8 ? int(Qt::LeftButton) : b < 9 ? int(Qt::RightButton) : int(Qt::MiddleButton);
    }

    // A point of the board: mostly inside a slot, sometimes anywhere in the paint box.
    Event boardPoint(Op op) {
        Rng& r = rng_;
        const bt::Game& g = readable();
        if (r.chance(25))
            return {op, r.below(bt::kGameboxWidth), r.below(bt::kGameboxHeight), randomButton()};
        const bt::PixelRect slot =
            rig_->board->blockRect(r.between(1, g.colors()), r.between(0, g.rows()));
        return {op, slot.left + r.below(60), slot.top + r.below(30), randomButton()};
    }

    // Over a block, press, wander, and let go over a stack: mostly one that takes the blocks.
    void planGesture() {
        Rng& r = rng_;
        const bt::Game& g = readable();
        const int n = g.colors();
        // Blocks that some stack would take, the moves limit aside.
        auto takers = [&](int src, int count) {
            std::vector<int> found;
            for (int d = 1; d <= n; ++d)
                if (bt::checkMoveRules(g, src, d, count) == bt::MoveRule::ok) found.push_back(d);
            return found;
        };
        std::vector<std::pair<int, int>> liftable;  // stack, row
        for (int st = 1; st <= n; ++st)
            for (int count = 1; count <= std::min<int>(2, g.stacks[st].height); ++count)
                if (!takers(st, count).empty())
                    liftable.emplace_back(st, g.stacks[st].height - count + 1);
        int src = r.between(1, n);
        int row = std::max<int>(1, g.stacks[src].height - r.below(3));
        if (!liftable.empty() && r.chance(85))
            std::tie(src, row) = liftable[size_t(r.below(int(liftable.size())))];
        const std::vector<int> accepting =
            takers(src, std::clamp(g.stacks[src].height - row + 1, 1, 2));
        int dst = r.between(1, n);
        if (!accepting.empty() && r.chance(80))
            dst = accepting[size_t(r.below(int(accepting.size())))];

        const bt::PixelRect from = rig_->board->blockRect(src, row);
        const bt::PixelRect to = rig_->board->blockRect(dst, r.between(1, g.rows()));
        const int ox = r.between(2, 58);
        const int oy = r.between(1, 29);
        const int button = randomButton();
        plan_.push_back({Op::move, from.left + ox, from.top + oy});
        plan_.push_back({Op::press, from.left + ox, from.top + oy, button});
        for (int i = r.below(4); i > 0; --i)
            plan_.push_back({Op::move, r.below(bt::kGameboxWidth), r.below(bt::kGameboxHeight)});
        // Now and then a drop a little off the slot, which the drop test may refuse.
        const int jx = r.chance(80) ? 0 : r.between(-30, 30);
        plan_.push_back({Op::move, to.left + ox + jx, to.top + oy});
        plan_.push_back({Op::release, to.left + ox + jx, to.top + oy, button});
    }

    // Runs one event and checks the window after it; false on a failure, already reported.
    bool step(const Event& e, int index) {
        const std::string text = toText(e);
        lastEvents_.push_back(std::to_string(index) + ": " + text);
        if (lastEvents_.size() > kLastEventsShown) lastEvents_.pop_front();
        if (verbose_) qInfo("%d: %s", index, text.c_str());
        const bool wasPlay = form().session().gameMode == bt::GameMode::play && !running();
        const int lastBefore = wasPlay ? readable().lastMove : 0;
        run(e);
        ++eventsRun_;
        if (verbose_)
            qInfo("    mode %d, drag %d, flying %d, search %d, buttons %d, %lld ms",
                  int(form().session().gameMode), int(rig_->board->dragState()),
                  int(rig_->board->flying()), static_cast<int>(form().driver().searchState()),
                  int(held_), static_cast<long long>(clock_.elapsed()));
        if (verbose_) qInfo("    %s", describe(readable()).c_str());
        if (QTest::currentTestFailed()) return false;
        const std::string problem = checkWindow();
        if (!problem.empty())
            return fail("after event " + std::to_string(index) + " (" + text + "): " + problem);
        // A drop the player made fixes every move so far for the search.
        if (wasPlay && !running() && form().session().gameMode == bt::GameMode::play &&
            readable().lastMove == lastBefore + 1) {
            ++movesMade_;
            if (readable().searchStart != readable().moveNr)
                return fail("after the player's move " + std::to_string(lastBefore + 1) +
                            " searchStart is " + std::to_string(readable().searchStart));
        }
        return true;
    }

    void releaseButtons() {
        while (held_ != Qt::NoButton) {
            const Qt::MouseButton b = held_ & Qt::LeftButton    ? Qt::LeftButton
                                      : held_ & Qt::RightButton ? Qt::RightButton
                                                                : Qt::MiddleButton;
            QTest::mouseRelease(window(), b, {}, pointer_);
            held_ &= ~b;
        }
    }

    // Lets the mouse go, lands any flight and stops any search; the window is then idle and,
    // when `check` is set, sound.
    bool settle(bool check = true) {
        releaseButtons();
        plan_.clear();
        for (int t = 0; t < kMaxTicksPerFlight && rig_->board->flying(); ++t)
            rig_->board->onFlightTimer();
        if (rig_->board->flying()) return fail("a flight does not land");
        if (!stopSearch()) return false;
        const std::string problem = check ? checkWindow() : std::string();
        if (!problem.empty()) return fail("once settled: " + problem);
        return true;
    }

    // The same starting point for every sequence: select mode, the level chosen afresh,
    // rating off, numbers hidden, moves shown, the pointer off the board.
    void startSequence(int level) {
        bt::MainWindow& f = form();
        if (f.session().gameMode != bt::GameMode::select) run({Op::click, ctlSelect});
        if (f.session().gameMode != bt::GameMode::select) {
            fail("the select button does not take the window to the select mode (hot button " +
                 std::to_string(rig_->modeButtons->hotButton()) + ")");
            return;
        }
        rig_->levelButtons->selectButton(static_cast<uint8_t>(level - 1));
        f.chooseLevel(level);
        rig_->ratingButtons->button(0)->click();
        if (rig_->showNumbersBox->isChecked()) rig_->showNumbersBox->setChecked(false);
        if (rig_->warnWhenStuckBox->isChecked()) rig_->warnWhenStuckBox->setChecked(false);
        if (rig_->shortestLineBox->isChecked()) rig_->shortestLineBox->setChecked(false);
        if (!rig_->showMovesBox->isChecked()) rig_->showMovesBox->setChecked(true);
        pointer_ = QPoint(5, 5);
        QTest::mouseMove(window(), pointer_);
        lastEvents_.clear();
        const std::string problem = checkWindow();
        if (!problem.empty()) fail("at the start of the sequence: " + problem);
    }

    bool runSequence(uint64_t seed, int events) {
        rng_ = Rng{seed};
        startSequence(rng_.between(1, bt::kLevelCount));
        if (QTest::currentTestFailed()) return false;
        for (int i = 0; i < events; ++i)
            if (!step(nextEvent(i), i)) return false;
        return settle();
    }

    bool runFixed(const std::vector<Event>& events) {
        for (size_t i = 0; i < events.size(); ++i)
            if (!step(events[i], static_cast<int>(i))) return false;
        return settle();
    }

  public slots:
    void ignoreUrl(const QUrl&) {}

  private slots:
    void initTestCase() {
        // The link, reached by Tab and pressed by Return, opens no browser here.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "ignoreUrl");
        rig_ = std::make_unique<WindowRig>();
        form().driver().setShortestMemory(std::size_t{32} << 20);
        // As the program does: both go with the main window.
        form().setStatisticsDialog(new bt::StatisticsDialog(&form()));
        form().setHelpWindow(new bt::HelpWindow(&form()));
        clock_.start();
        rig_->show();
    }

    void cleanupTestCase() {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        form().driver().pauseAndWait();  // the window goes whatever state the tests left
        rig_.reset();
    }

    // Fixed event lists that once broke the window; each starts in the select mode.
    void fixedSequences_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("events");
        // A reset and a pause taken at one slice boundary of a running search.
        QTest::newRow("reset and pause under a running search")
            << 7 << "click search; click go; click reset; pause";
        // The player's move (1-2-2) is gone with the reset: the search no longer holds it fixed.
        QTest::newRow("reset under a search that started after the player's move")
            << 7
            << "click play; move 60 150; press 60 150 L; move 130 150; release 130 150 L;"
               "click search; click go; click reset; pause";
        // The release of a drag gets lost (a second press went to a button); the mode changes.
        QTest::newRow("mode change during a drag whose release was lost")
            << 1
            << "click play; move 270 195; press 270 195 L; click down; click replay; key Space";
        // A reset lands while blocks are held: the drag must not outlive the position it lifted
        // them from.
        QTest::newRow("reset during a drag whose release was lost")
            << 2
            << "click play; move 235 240; press 235 240 L; move 445 240; release 445 240 L;"
               "move 445 150; press 445 150 L; click reset; press 10 10 L; release 10 10 L;"
               "tick 60";
    }
    void fixedSequences() {
        QFETCH(int, level);
        QFETCH(QString, events);
        const auto parsed = parseEvents(events.toStdString());
        QVERIFY2(parsed.has_value(), "the event list does not parse");
        settle(false);  // whatever the row before left
        QVERIFY(!QTest::currentTestFailed());
        context_ = "fixed sequence";
        verbose_ = !qEnvironmentVariableIsEmpty("BRICKTOWERS_RANDOM_VERBOSE");
        startSequence(level);
        QVERIFY(!QTest::currentTestFailed());
        runFixed(*parsed);
    }

    // Sequences of random input, each with its own seed derived from a base seed. The base
    // seed is fixed unless BRICKTOWERS_RANDOM_SEED gives one (a number, or "random");
    // BRICKTOWERS_RANDOM_SEQUENCES sets how many sequences run, and BRICKTOWERS_RANDOM_REPLAY
    // runs the one sequence of that seed, listing its events.
    void randomSequences() {
        uint64_t base = kDefaultBaseSeed;
        const QByteArray seedText = qgetenv("BRICKTOWERS_RANDOM_SEED");
        if (seedText == "random") {
            std::random_device device;
            base = (uint64_t(device()) << 32) ^ device() ^
                   uint64_t(QDateTime::currentMSecsSinceEpoch());
        } else if (!seedText.isEmpty()) {
            const auto v = parseNumber(seedText);
            QVERIFY2(v.has_value(), "BRICKTOWERS_RANDOM_SEED is neither a number nor \"random\"");
            base = *v;
        }
        int sequences = kDefaultSequences;
        const QByteArray countText = qgetenv("BRICKTOWERS_RANDOM_SEQUENCES");
        if (!countText.isEmpty()) {
            const auto v = parseNumber(countText);
            QVERIFY2(v.has_value() && *v <= 10000000, "BRICKTOWERS_RANDOM_SEQUENCES is no count");
            sequences = static_cast<int>(*v);
        }
        const QByteArray replayText = qgetenv("BRICKTOWERS_RANDOM_REPLAY");
        std::optional<uint64_t> replay;
        if (!replayText.isEmpty()) {
            replay = parseNumber(replayText);
            QVERIFY2(replay.has_value(), "BRICKTOWERS_RANDOM_REPLAY is no seed");
        }

        settle(false);
        QVERIFY(!QTest::currentTestFailed());
        clock_.restart();
        if (replay) {
            qInfo("replaying the sequence of seed %s", hex(*replay).c_str());
            verbose_ = true;
            context_ = "sequence of seed " + hex(*replay);
            runSequence(*replay, kEventsPerSequence);
            verbose_ = false;
            return;
        }
        qInfo(
            "base seed %s, %d sequences of %d events (replay one with "
            "BRICKTOWERS_RANDOM_REPLAY=<its seed>)",
            hex(base).c_str(), sequences, kEventsPerSequence);
        for (int i = 0; i < sequences; ++i) {
            const uint64_t seed = sequenceSeed(base, i);
            context_ = "base seed " + hex(base) + ", sequence " + std::to_string(i) + ", seed " +
                       hex(seed) + " (BRICKTOWERS_RANDOM_REPLAY=" + hex(seed) + ")";
            if (!runSequence(seed, kEventsPerSequence)) return;
        }
        qInfo(
            "%d sequences, %lld events, %lld moves made by drag, %lld searches started, "
            "%lld modal windows closed, %.1f s",
            sequences, static_cast<long long>(eventsRun_), static_cast<long long>(movesMade_),
            static_cast<long long>(searchesStarted_), static_cast<long long>(modalsClosed_),
            double(clock_.elapsed()) / 1000.0);
    }
};

QTEST_MAIN(RandomPlayTest)
#include "random_play_test.moc"
