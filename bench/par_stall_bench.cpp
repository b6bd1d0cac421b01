// The longest stall of the window's event loop while a deal's fewest moves are proven in the
// background: the real window, off-screen, with a 1 ms timer whose longest gap is recorded.
// Usage: par_stall_bench [LEVEL-DEAL ...] [--seconds S]   (default: 4-1 6-1, 60 s each)
// A deal 0 ("4-0") measures the loop with no proof running, for S seconds: the machine's own
// stalls, to compare with.
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/search/par_prover.h"
#include "ui/window/game_controller.h"
#include "ui/window/main_window.h"

namespace {

struct Stall {
    double longestMs = 0;
    double p999Ms = 0;  // 999 of 1000 gaps are no longer
    long over20Ms = 0;  // gaps of more than 20 ms
    long ticks = 0;
    double seconds = 0;
};

// Runs the event loop until the proof has ended (with `untilProven`) or `seconds` have passed,
// ticking every 1 ms.
Stall measure(bt::ParProver& prover, double seconds, bool untilProven) {
    Stall stall;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QEventLoop loop;
    std::vector<double> gaps;
    gaps.reserve(static_cast<std::size_t>(seconds * 1000) + 16);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gapMs = static_cast<double>(now - last) / 1e6;
        gaps.push_back(gapMs);
        last = now;
        ++stall.ticks;
        if ((untilProven && prover.progress().ended) || clock.elapsed() > seconds * 1000)
            loop.quit();
    });
    tick.start();
    loop.exec();
    stall.seconds = static_cast<double>(clock.elapsed()) / 1000;
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) {
        stall.longestMs = gaps.back();
        stall.p999Ms = gaps[gaps.size() * 999 / 1000];
        stall.over20Ms = gaps.end() - std::upper_bound(gaps.begin(), gaps.end(), 20.0);
    }
    return stall;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList deals;
    double seconds = 60;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds") && i + 1 < args.size())
            seconds = args[++i].toDouble();
        else
            deals << args[i];
    }
    if (deals.isEmpty()) deals = {QStringLiteral("4-1"), QStringLiteral("6-1")};

    bt::MainWindow form;
    form.show();
    bt::ParProver& prover = form.controller().parProver();
    for (const QString& name : deals) {
        const int level = name.section(QLatin1Char('-'), 0, 0).toInt();
        const uint32_t deal = name.section(QLatin1Char('-'), 1, 1).toUInt();
        if (level < 1 || level > 7) {
            std::fprintf(stderr, "not a deal: %s\n", qPrintable(name));
            return 2;
        }
        if (deal != 0)
            form.controller().chooseDeal(level, deal);
        else
            form.controller().chooseLevel(level);
        const Stall stall = measure(prover, seconds, deal != 0);
        const bt::ParProgress& p = prover.progress();
        std::printf(
            "deal %d-%u: longest gap %.1f ms, 99.9%% within %.1f ms, %ld over 20 ms, "
            "%ld ticks in %.1f s; %s %d, best %d\n",
            level, deal, stall.longestMs, stall.p999Ms, stall.over20Ms, stall.ticks, stall.seconds,
            p.proven() ? "proven" : "at least", p.lowerBound, p.bestLine);
        std::fflush(stdout);
        form.controller().chooseLevel(level);  // gives the proof's memory back
    }
    return 0;
}
