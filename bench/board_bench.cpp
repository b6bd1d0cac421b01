// Cost of one drag step and one flight step on the board, and the screen area each copies, at
// device pixel ratio 1 and 2. The ratio is the screen's, fixed when the application starts: run
// without --ratio, the program runs itself once at each ratio and compares the two.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/move_list.h"
#include "core/puzzle.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/screen_view.h"
#include "ui/session/session.h"

namespace {

struct Board {
    bt::Session session;
    bt::BoardView board{session};
    bt::MovesPanel panel{&session.game};
    bt::ScreenView view{board, panel};

    explicit Board(int level) {
        bt::Game& g = session.game;
        bt::setUpLevel(g, board, view, level);
        board.showWholeBoard();
        board.show();
        QApplication::processEvents();
    }
};

// Areas in logical pixels; at a device pixel ratio of n a copy moves n x n times as many.
void reportCopies(benchmark::State& state, const Board& b, const bt::CopyStats& before,
                  const bt::CopyStats& after) {
    const double copies = static_cast<double>(after.copies - before.copies);
    const double area = static_cast<double>(after.area - before.area);
    const int scale = b.board.canvas().scale();
    state.counters["px_per_copy"] = copies > 0 ? area / copies : 0;
    state.counters["device_px_per_copy"] = copies > 0 ? area * scale * scale / copies : 0;
    state.counters["copies_per_step"] =
        benchmark::Counter(copies, benchmark::Counter::kAvgIterations);
    state.counters["board_px"] = bt::kGameboxWidth * bt::kGameboxHeight;
    state.counters["ratio"] = b.board.devicePixelRatioF();
}

// A pair lifted from stack 1 of level 3 and moved a few pixels per mouse move:
// flushBoard, drawFloating, flushView.
void BM_DragStep(benchmark::State& state) {
    Board b(3);
    b.board.setTakesInput(true);  // as in play mode
    b.board.setFlightsTick(true);
    b.board.mouseMovedTo(200, 210);
    b.board.mousePressedAt(200, 210);
    const bt::CopyStats before = b.board.viewCopies();
    int i = 0;
    for (auto _ : state) {
        const int d = i++ & 7;
        b.board.mouseMovedTo(200 + 4 * d, 210 - 2 * d);
    }
    reportCopies(state, b, before, b.board.viewCopies());
}

// A pair flying across level 7 from stack 1 to stack 9 and back, one tick per iteration.
void BM_FlightStep(benchmark::State& state) {
    Board b(7);
    bt::Game& g = b.session.game;
    g.moveList[1].moveIndex = static_cast<uint8_t>(bt::moveTableIndex(g, 1, 9, 2));
    g.lastMove = 1;
    b.board.setFlightsTick(true);                         // as in replay mode
    b.board.flightTimer().setInterval(24 * 3600 * 1000);  // the benchmark drives the ticks
    bt::stepForward(g, b.view);
    const bt::CopyStats before = b.board.viewCopies();
    int64_t landings = 0;
    for (auto _ : state) {
        b.board.flightStep();
        if (!b.board.flying()) {
            state.PauseTiming();
            ++landings;
            if (g.moveNr > g.lastMove)
                bt::stepBack(g, b.view);
            else
                bt::stepForward(g, b.view);
            state.ResumeTiming();
        }
    }
    reportCopies(state, b, before, b.board.viewCopies());
    state.counters["landings"] = static_cast<double>(landings);
}

// One run at the given ratio, its console output passed on and its results kept in a file.
bool runAtRatio(const QString& self, int ratio, const QStringList& args, const QString& results) {
    QStringList childArgs = args;
    childArgs << QStringLiteral("--ratio=%1").arg(ratio)
              << QStringLiteral("--benchmark_out=%1").arg(results)
              << QStringLiteral("--benchmark_out_format=json");
    std::printf("== device pixel ratio %d\n", ratio);
    std::fflush(stdout);
    return QProcess::execute(self, childArgs) == 0;
}

// Real time in nanoseconds per iteration of each benchmark in a results file, by name: the
// single run, or the median of repetitions.
QJsonObject timesIn(const QString& results) {
    QFile file(results);
    QJsonObject times;
    if (!file.open(QIODevice::ReadOnly)) return times;
    for (const QJsonValue& b : QJsonDocument::fromJson(file.readAll())["benchmarks"].toArray()) {
        const bool aggregate = b["run_type"].toString() == QLatin1String("aggregate");
        if (aggregate && b["aggregate_name"].toString() != QLatin1String("median")) continue;
        if (!aggregate && b["repetitions"].toInt() > 1) continue;
        times[b["run_name"].toString()] = b["real_time"].toDouble();
    }
    return times;
}

int compareRatios(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const QString self = args.takeFirst();
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("ratio1.json"));
    const QString two = dir.filePath(QStringLiteral("ratio2.json"));
    if (!runAtRatio(self, 1, args, one) || !runAtRatio(self, 2, args, two)) return 1;
    const QJsonObject t1 = timesIn(one);
    const QJsonObject t2 = timesIn(two);
    std::printf("== a step at ratio 2 against ratio 1\n%-14s %10s %10s %8s\n", "", "ratio 1",
                "ratio 2", "2 / 1");
    for (auto it = t1.begin(); it != t1.end(); ++it) {
        if (!t2.contains(it.key()) || it.value().toDouble() <= 0) continue;
        std::printf("%-14s %7.2f us %7.2f us %8.2f\n", qPrintable(it.key()),
                    it.value().toDouble() / 1000, t2[it.key()].toDouble() / 1000,
                    t2[it.key()].toDouble() / it.value().toDouble());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    double ratio = 0;  // any ratio may be asked for, 1.5 say
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--ratio=", 8) == 0) {
            ratio = std::atof(argv[i] + 8);
            for (int k = i; k < argc; ++k) argv[k] = argv[k + 1];
            --argc;
            break;
        }
    if (ratio <= 0) return compareRatios(argc, argv);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ratio));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_DragStep", BM_DragStep);
    benchmark::RegisterBenchmark("BM_FlightStep", BM_FlightStep);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
