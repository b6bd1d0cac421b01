// The shortest-line search: a quick beam search for a first line, then iterative-deepening A*
// on an explicit stack, with learnt bounds in a transposition table.
//
// A search from a given position explores the same positions in the same order however its
// work is sliced: all its state lives in this object, and a slice ends only between positions.
// Its parts: the pass (Deepening), the first beams (BeamSearch), the turns at shortening the
// best line (LineShortener) and the helper threads on the pass (HelperPool); this file runs
// them phase by phase.
#include "shortest_search_impl.h"

#include <algorithm>
#include <iterator>

#include "beam_search.h"
#include "core/cycle_timer.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "dead_position.h"
#include "deepening.h"
#include "helper_pool.h"
#include "line_memo.h"
#include "line_shortener.h"
#include "lower_bound.h"
#include "packed_position.h"
#include "position_key.h"
#include "table_memory.h"
#include "transposition_table.h"

namespace bt {
namespace {

// Positions' worth of a slice's budget spent on each piece of the table's clearing.
constexpr int64_t kClearStep = 4096;

// The first search for a line tries narrow beams first and widens them until one finds a line:
// a beam fills up with positions that cannot be solved more or less by chance, so a few cheap
// tries with another order among equals serve better than one wide beam.
constexpr int kBeamWidths[] = {1024, 2048, 3072, 4096, 8192, 16384};

// While a best line is longer than the bound, the line shortener takes its share of the
// positions in turns of its own; the pass has the rest.
constexpr int64_t kPassTurn = (LineShortener::kShare - 1) * LineShortener::kTurn;
// While helpers work, the search looks for a line they met this often.
constexpr int64_t kHelpedStep = 4096;

// Passes the search skips where the best line is close above the bound (see nextThreshold): a
// pass costs about three times the one before, so skipping more holds the bound still for long.
constexpr int kJump = 2;

}  // namespace

ShortestSearch::Impl::Impl(std::size_t memoryBytes, int threads)
    : beam_(beamBytesOf(memoryBytes)),
      table_(memoryBytes - beam_.memoryBytes()),
      shortener_(table_, beam_, root_, keys_),
      helpers_(table_, threads - 1) {
    table_.fit(tableBytesFor(3));  // the least a level needs, until a search says which
    table_.clear();
    main_.setTable(&table_);
}

void ShortestSearch::Impl::start(const Game& g, ShortestGoal goal) {
    goal_ = goal;
    positions_ = 0;
    cycles_ = 0;
    main_.clearPositions();
    turn_ = Turn::pass;  // the search's own turn comes first
    quantum_ = kPassTurn;
    fixed_ = g.moveNr - 1;
    line_.length = 0;
    for (int i = 1; i <= fixed_; ++i) line_.moves[i] = g.moveOf(i);
    // The move list holds the line: no line is longer than it, whatever the limit says.
    remaining_ = std::min<int>(g.maxMoves, kMoveListSize) - fixed_;
    // The shortener's beams take orders the first beams did not try.
    shortener_.start(fixed_, kBeamWidths[0], std::size(kBeamWidths));
    setRoot(g);
    const int h = main_.rootBound();
    lowerBound_ = h;
    if (h == 0) {
        line_.length = fixed_;
        finish(goal_ == ShortestGoal::shortest ? ShortestOutcome::shortest
                                               : ShortestOutcome::lineFound);
        return;
    }
    if (h > remaining_) {
        finish(ShortestOutcome::noSolution);
        return;
    }
    outcome_ = ShortestOutcome::searching;
    if (joinLastLine()) return;
    // A large table takes seconds to clear; the beams need none of it, so they find a line
    // first and the table is asked again once it is ready.
    if (askTable()) startBeams();
}

// The root with its symmetries, the table fitted to its level, and the helpers, parked (outside
// run()), set to start on it with the first pass.
void ShortestSearch::Impl::setRoot(const Game& g) {
    root_ = PackedPosition::fromGame(g);
    // What was learnt about positions of another level is of no use any more; positions of
    // the same level keep their rank, since the searches of one game share most of them.
    if (root_.colors() != tableColors_) {
        table_.fit(tableBytesFor(root_.colors()));
        table_.nextGeneration();
        tableColors_ = root_.colors();
    }
    helpers_.start(root_, keys_, remaining_);
    Relabelling group[kMaxSymmetries];
    symmetries_.setGroup(group, symmetriesOf(root_, group), root_.colors(), root_.rows());
    keys_.setGroup(symmetries_);
    keys_.reset(root_);
    main_.reset(root_, keys_);
}

// Any line will do: after the player's move the line found last is often within reach, a move or
// two onto it and then its rest, and that answers at once.
bool ShortestSearch::Impl::joinLastLine() {
    if (goal_ != ShortestGoal::anyLine) return false;
    PackedMove moves[kMoveListSize];
    const int length = memo_.join(root_, remaining_, moves);
    if (length == 0) return false;
    takeLine(moves, length);
    finish(ShortestOutcome::lineFound);
    return true;
}

// The part of a start that asks the table (while it is being cleared, only the root's own
// bound counts); false when that ends the search.
bool ShortestSearch::Impl::askTable() {
    const int h = main_.rootBound();
    // The structural test catches too few positions deep in a search to pay for itself there,
    // but costs next to nothing once per search and ends a search at a parked-up position at once.
    const int learnt = provablyUnsolvable(root_) ? kUnsolvable
                       : table_.ready()          ? table_.bound(keys_.key())
                                                 : 0;
    if (learnt == kUnsolvable) {
        lowerBound_ = kUnsolvable;
        finish(ShortestOutcome::noSolution);
        return false;
    }
    lowerBound_ = std::max(main_.rootGains() ? h : h + 1, learnt);
    if (lowerBound_ > remaining_) {
        finish(ShortestOutcome::noSolution);
        return false;
    }
    return true;
}

void ShortestSearch::Impl::startBeams() {
    beamTry_ = 0;
    if (goal_ == ShortestGoal::shortest) {
        beam_.start(root_, remaining_, kBeamWidths[0], 0, BeamOrder::bound);
    } else {
        beam_.start(root_, remaining_, AnyLineTurns::kFirstWidth, 0, BeamOrder::progress);
    }
    phase_ = Phase::beam;
}

void ShortestSearch::Impl::finish(ShortestOutcome o) {
    outcome_ = o;
    phase_ = Phase::done;
    if ((o == ShortestOutcome::shortest || o == ShortestOutcome::lineFound) &&
        line_.length > fixed_) {
        PackedMove moves[kMoveListSize];
        for (int i = fixed_ + 1; i <= line_.length; ++i)
            moves[i - fixed_ - 1] = toPackedMove(line_.moves[i]);
        memo_.remember(root_, moves, line_.length - fixed_);
    }
}

// The beams are done and the table is ready: a line as short as the bound ends the search;
// iterative deepening follows for the shortest line, one pass to the limit for any line.
void ShortestSearch::Impl::endBeams() {
    if (line_.length > 0 && fixed_ + lowerBound_ >= line_.length) {
        finish(ShortestOutcome::shortest);
        return;
    }
    threshold_ = goal_ == ShortestGoal::shortest ? nextThreshold() : remaining_;
    phase_ = Phase::deepening;
    startPass();
    anyLine_.start(remaining_ - lowerBound_, beam_.positions());
}

void ShortestSearch::Impl::takeLine(const PackedMove* moves, int count) {
    for (int i = 0; i < count; ++i) line_.moves[fixed_ + 1 + i] = toMoveRec(moves[i]);
    line_.length = fixed_ + count;
}

ShortestOutcome ShortestSearch::Impl::run(int64_t budget) {
    const int64_t startCycles = readCycleCounter();
    bool helping = false;
    while (phase_ != Phase::done && budget > 0) {
        switch (phase_) {
            case Phase::beam:
                runBeams(budget);
                break;
            case Phase::preparing:
                prepareTable(budget);
                break;
            case Phase::deepening:
                if (goal_ == ShortestGoal::anyLine) {
                    searchAnyLine(budget);
                    break;
                }
                if (helpers_.size() > 0) {
                    if (!helping) helpers_.setWorking(helping = true);
                    takeHelperLine();
                    if (phase_ == Phase::done) break;
                }
                deepenInTurns(budget, helping);
                break;
            case Phase::done:
                break;
        }
    }
    if (helping) {
        helpers_.setWorking(false);
        if (phase_ != Phase::done) takeHelperLine();
    }
    cycles_ += readCycleCounter() - startCycles;
    return outcome_;
}

// The first beams, narrow ones first, until one meets a line or the widest has run.
void ShortestSearch::Impl::runBeams(int64_t& budget) {
    const int64_t before = beam_.positions();
    const bool done = beam_.run(budget);
    budget -= beam_.positions() - before;
    positions_ += beam_.positions() - before;
    if (!done) return;
    if (beam_.lineLength() > 0) {
        takeLine(beam_.line(), beam_.lineLength());
        if (goal_ == ShortestGoal::anyLine) {
            finish(ShortestOutcome::lineFound);
            return;
        }
    } else if (goal_ == ShortestGoal::shortest &&
               ++beamTry_ < static_cast<int>(std::size(kBeamWidths)) &&
               kBeamWidths[beamTry_ - 1] < beam_.width()) {
        beam_.start(root_, remaining_, kBeamWidths[beamTry_], static_cast<uint64_t>(beamTry_),
                    BeamOrder::bound);
        return;
    }
    if (table_.ready()) {
        endBeams();
    } else {
        phase_ = Phase::preparing;
    }
}

void ShortestSearch::Impl::prepareTable(int64_t& budget) {
    // Clearing a kilobyte takes about as long as looking at a position.
    const int64_t step = std::min<int64_t>(budget, kClearStep);
    budget -= step;
    if (table_.clearSome(static_cast<std::size_t>(step) << 10) && askTable()) endBeams();
}

// Turns of fixed sizes, whatever the slices: the search is the same however sliced.
void ShortestSearch::Impl::deepenInTurns(int64_t& budget, bool helping) {
    if (quantum_ <= 0) {
        const bool shorten = turn_ == Turn::pass && shortener_.worthATurn(line_, threshold_);
        turn_ = shorten ? Turn::shortening : Turn::pass;
        quantum_ = shorten ? LineShortener::kTurn : kPassTurn;
        if (shorten) shortener_.startTurn();
    }
    // In short steps while helpers work, so that a line they meet is taken soon.
    const int64_t step = std::min({budget, quantum_, helping ? kHelpedStep : budget});
    int64_t left = step;
    if (turn_ == Turn::shortening) {
        if (shortener_.takeTurn(left, line_, lowerBound_, threshold_))
            finish(ShortestOutcome::shortest);
    } else {
        deepen(left);
    }
    budget -= step - left;
    // A beam may overrun its step a little; the turn then ends.
    quantum_ =
        turn_ == Turn::shortening && left > 0 ? 0 : std::max<int64_t>(0, quantum_ - (step - left));
}

void ShortestSearch::Impl::searchAnyLine(int64_t& budget) {
    if (turn_ == Turn::wideBeam) {
        const int64_t before = beam_.positions();
        const bool done = beam_.run(budget);
        const int64_t used = beam_.positions() - before;
        budget -= used;
        positions_ += used;
        anyLine_.beamLooked(used);
        if (!done) return;
        turn_ = Turn::pass;
        if (beam_.lineLength() > 0) {
            takeLine(beam_.line(), beam_.lineLength());
            finish(ShortestOutcome::lineFound);
        }
        return;
    }
    if (const int width = anyLine_.beamTurn(beam_.width()); width > 0) {
        beam_.start(root_, remaining_, width, static_cast<uint64_t>(width), BeamOrder::progress);
        turn_ = Turn::wideBeam;
        return;
    }
    const int64_t step = anyLine_.passStep(budget);
    int64_t left = step;
    deepen(left);
    budget -= step - left;
    anyLine_.passLooked(step - left);
}

void ShortestSearch::Impl::startPass() {
    main_.startPass(threshold_, lowerBound_);
    // The helpers share this pass rather than run the one above it: the next pass used only part
    // of what a pass ahead learnt, and a shared pass raises the bound sooner.
    helpers_.startPass(threshold_, lowerBound_);
}

// The root's moves are all looked at: the pass proves that no line has `threshold_` moves or
// fewer. True when the search is over.
bool ShortestSearch::Impl::endPass() {
    const int least = main_.leastAbove();
    if (least == Deepening::kNone) {
        lowerBound_ = kUnsolvable;
        finish(ShortestOutcome::noSolution);
        return true;
    }
    lowerBound_ = std::max(lowerBound_, least);
    if (line_.length > 0 && fixed_ + lowerBound_ >= line_.length) {
        finish(ShortestOutcome::shortest);
        return true;
    }
    if (lowerBound_ > remaining_ || goal_ == ShortestGoal::anyLine) {
        finish(ShortestOutcome::noSolution);
        return true;
    }
    threshold_ = nextThreshold();
    startPass();
    return false;
}

// The bound, or one move less than the best line where that is at most kJump more than the bound:
// the one pass then either proves the line shortest or meets a shorter one, and the passes it
// skips would mostly have looked at the same positions again.
int ShortestSearch::Impl::nextThreshold() const {
    const int best = line_.length - fixed_;
    return line_.length > 0 && best - 1 - lowerBound_ <= kJump ? best - 1 : lowerBound_;
}

// A pass from the root again, at the next threshold, wherever the pass before it stopped.
void ShortestSearch::Impl::restartPass() {
    main_.reset(root_, keys_);
    threshold_ = nextThreshold();
    startPass();
}

ShortestOutcome ShortestSearch::Impl::deepen(int64_t& budget) {
    for (;;) {
        const Deepening::Step step = main_.run(budget);
        if (step == Deepening::Step::budgetSpent) return ShortestOutcome::searching;
        if (step == Deepening::Step::lineFound) {
            const int g = main_.lineLength();
            if (goal_ == ShortestGoal::shortest && threshold_ > lowerBound_) {
                // A pass above the bound met a shorter line, which proves nothing yet (a helper
                // may have met a shorter one meanwhile). The pass ended at the line's last
                // position: the next one starts from the root again.
                if (fixed_ + g < line_.length) takeLine(main_.path(), g);
                restartPass();
                continue;
            }
            takeLine(main_.path(), g);
            if (goal_ == ShortestGoal::shortest) lowerBound_ = g;
            finish(goal_ == ShortestGoal::shortest ? ShortestOutcome::shortest
                                                   : ShortestOutcome::lineFound);
            return outcome_;
        }
        if (endPass()) return outcome_;
    }
}

// A line a helper met, where it is shorter than the best so far; it may end the search.
void ShortestSearch::Impl::takeHelperLine() {
    if (!helpers_.takeLine(line_, fixed_)) return;
    if (fixed_ + lowerBound_ >= line_.length) {
        finish(ShortestOutcome::shortest);
    } else if (fixed_ + threshold_ >= line_.length) {
        // The search's pass looks for lines no shorter than this one: it starts again below it.
        restartPass();
    }
}

}  // namespace bt
