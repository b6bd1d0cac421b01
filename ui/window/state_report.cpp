// Test hook: the window's state as a small text file, replaced atomically on every change.
#include "ui/window/state_report.h"

#include <QCheckBox>
#include <QLabel>
#include <QSaveFile>
#include <string>
#include <utility>

#include "core/move_notation.h"
#include "ui/window/main_window.h"

namespace bt {

namespace {

constexpr int kPollMs = 20;

// The report's numbers, which the scripts that read it match.
int reportNumber(GameMode mode) {
    switch (mode) {
        case GameMode::play:
            return 0;
        case GameMode::replay:
            return 1;
        case GameMode::search:
            return 2;
        case GameMode::select:
            break;
    }
    return 3;
}

int reportNumber(SearchState state) {
    switch (state) {
        case SearchState::none:
            break;
        case SearchState::running:
            return 1;
        case SearchState::solved:
            return 2;
        case SearchState::noSolution:
            return 3;
    }
    return 0;
}

}  // namespace

StateReport* StateReport::attach(MainWindow& form) {
    const QString path = qEnvironmentVariable("BRICKTOWERS_STATE_FILE");
    if (path.isEmpty()) return nullptr;
    auto* report = new StateReport(form, path);
    report->refresh();
    return report;
}

StateReport::StateReport(MainWindow& form, QString path)
    : QObject(&form), form_(form), path_(std::move(path)) {
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    timer_.start(kPollMs);
}

// Read on the window thread only: while a search runs the shown game is a snapshot of it.
// The controls are found by name, as the tests find them.
std::string StateReport::snapshot() {
    const Game& g = form_.shownGame();
    const auto* messageLabel = form_.findChild<QLabel*>(QStringLiteral("msglabel"));
    const auto* showMovesBox = form_.findChild<QCheckBox*>(QStringLiteral("blindbox"));
    std::string s = "message: " + messageLabel->text().toStdString() + '\n';
    s += "mode: " + std::to_string(reportNumber(form_.session().gameMode)) + '\n';
    s += "level: " + std::to_string(g.level) + '\n';
    s += "deal: " + std::to_string(g.level) + '-' + std::to_string(g.deal) + '\n';
    s += "stacks: " + formatStacks(g) + '\n';
    s += "moveNr: " + std::to_string(g.moveNr) + '\n';
    s += "lastMove: " + std::to_string(g.lastMove) + '\n';
    s += "searchState: " + std::to_string(reportNumber(form_.driver().searchState())) + '\n';
    s += "showMoves: " + std::to_string(showMovesBox->isChecked() ? 1 : 0) + '\n';
    s += "animating: " + std::to_string(form_.session().animating ? 1 : 0) + '\n';
    s += "moves:";
    for (int k = 1; k <= g.lastMove; ++k) s += ' ' + formatMove(g.moveOf(k));
    s += '\n';
    const auto* notice = form_.findChild<QLabel*>(QStringLiteral("recordnotice"));
    s += "notice: " + (notice ? notice->text().toStdString() : std::string()) + '\n';
    return s;
}

void StateReport::refresh() {
    std::string s = snapshot();
    if (s == written_) return;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(s.data(), static_cast<qint64>(s.size()));
    if (file.commit()) written_ = std::move(s);
}

}  // namespace bt
