// Verdicts on a game's position: the shortest-line search run within a budget.
#include "position_verdict.h"

#include <algorithm>
#include <chrono>

#include "core/move_list.h"

namespace bt {
namespace {

using Clock = std::chrono::steady_clock;

// A budget shared by the searches of one question.
class BudgetRun {
  public:
    explicit BudgetRun(const SearchBudget& b) : budget_(b), start_(Clock::now()) {}

    // Runs the search slice by slice until it ends or the budget is spent; true when it ended.
    // The budget counts the search's own positions: helpers add theirs, so that a proof ends
    // sooner, but take nothing from the beams that find its lines.
    bool run(ShortestSearch& s) {
        const int64_t before = s.ownPositions();
        bool ended = s.finished();
        while (!ended && !spent(s.ownPositions() - before)) {
            int64_t slice = kShortestSliceBudget;
            if (budget_.positions > 0)
                slice = std::min(slice, budget_.positions - used_ - (s.ownPositions() - before));
            s.run(std::max<int64_t>(slice, 1));
            ended = s.finished();
        }
        used_ += s.ownPositions() - before;
        return ended;
    }
    int64_t used() const { return used_; }

  private:
    bool spent(int64_t extra) const {
        if (budget_.positions > 0 && used_ + extra >= budget_.positions) return true;
        if (budget_.cancel != nullptr && budget_.cancel->load(std::memory_order_relaxed))
            return true;
        if (budget_.seconds > 0 &&
            std::chrono::duration<double>(Clock::now() - start_).count() >= budget_.seconds)
            return true;
        return false;
    }

    SearchBudget budget_;
    Clock::time_point start_;
    int64_t used_ = 0;
};

PositionVerdict verdictOf(const ShortestSearch& s, const Game& g) {
    PositionVerdict v;
    v.positions = s.positions();
    v.lowerBound = s.lowerBound();
    const ShortestLine& line = s.line();
    if (s.outcome() == ShortestOutcome::noSolution) {
        v.verdict = Verdict::lost;
    } else if (line.length > 0) {
        v.verdict = Verdict::solvable;
        v.lineLength = line.length;
        v.shortest = s.outcome() == ShortestOutcome::shortest;
        if (line.length >= g.moveNr) v.firstMove = line.moves[g.moveNr];
    }
    return v;
}

}  // namespace

PositionVerdict findHint(ShortestSearch& search, const Game& g, const SearchBudget& budget) {
    BudgetRun run(budget);
    search.start(g, ShortestGoal::shortest);
    run.run(search);
    return verdictOf(search, g);
}

PositionVerdict judgePosition(ShortestSearch& search, const Game& g, const SearchBudget& budget) {
    BudgetRun run(budget);
    search.start(g, ShortestGoal::anyLine);
    run.run(search);
    return verdictOf(search, g);
}

Game gameAfter(const Game& g, int moves) {
    Game c = g;
    while (c.moveNr - 1 > moves) {
        --c.moveNr;
        const Move e = c.moveOf(c.moveNr);
        applyMove(c, e.dst, e.src, e.count, Direction::backward);
    }
    c.lastMove = static_cast<uint8_t>(c.moveNr - 1);
    c.searchStart = std::min(c.searchStart, c.moveNr);
    return c;
}

LossPoint findLosingMove(ShortestSearch& search, const Game& g, const SearchBudget& budget) {
    BudgetRun run(budget);
    LossPoint result;
    // Invariant: after `lo` moves a line is known or lo = -1; after `hi` moves none is left.
    int lo = -1;
    int hi = g.moveNr - 1;
    auto judge = [&](int moves) {
        search.start(gameAfter(g, moves), ShortestGoal::anyLine);
        if (!run.run(search)) return Verdict::unknown;
        return search.outcome() == ShortestOutcome::noSolution ? Verdict::lost : Verdict::solvable;
    };
    const Verdict now = judge(hi);
    result.positions = run.used();
    if (now != Verdict::lost) {
        result.verdict = now;
        result.lastSolvable = hi;
        return result;
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const Verdict v = judge(mid);
        if (v == Verdict::unknown) {
            result.positions = run.used();
            return result;
        }
        (v == Verdict::lost ? hi : lo) = mid;
    }
    result.verdict = Verdict::lost;
    result.lastSolvable = lo;
    result.positions = run.used();
    return result;
}

}  // namespace bt
