// The shortest-line search: a quick beam search for a first line, then iterative-deepening A*
// on an explicit stack, with learnt bounds in a transposition table.
//
// Iterative deepening: every pass looks at the positions whose moves so far plus their lower
// bound stay within a threshold; a pass that finds no line proves that every line needs more
// moves than the threshold, and the next pass takes the least sum it saw above it. The bound a
// pass learns about a position (that least sum less the moves before it) holds whatever line led
// there, so it goes into the table and cuts the position wherever it turns up again. The one
// move left out because of the line that led to a position (the move straight back) still counts
// in the bound learnt, so every stored bound stays true for every later search, and the table
// serves one search after another. Positions that a symmetry of the start position maps onto
// each other share their table entry; positions whose every way out is unsolvable are marked
// unsolvable for good. Moves on four different stacks commute, and the search tries such a pair
// in one order only; where no two moves in a row can lower a position's bound by two, the
// position needs a move more.
//
// A search from a given position explores the same positions in the same order however its
// work is sliced: all its state lives in this object, and a slice ends only between positions.
#include "shortest_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "beam_search.h"
#include "core/cycle_timer.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "dead_position.h"
#include "deepening.h"
#include "line_memo.h"
#include "lower_bound.h"
#include "packed_position.h"
#include "position_key.h"
#include "transposition_table.h"

namespace bt {
namespace {

// Beam search takes a part of the memory, the table the rest.
std::size_t beamShare(std::size_t memoryBytes) {
    return std::min<std::size_t>(memoryBytes / 8, std::size_t{32} << 20);
}

// The table a level's searches fill: the positions they learn about grow about fourfold a colour
// (measured on levels 1 to 5); more only spreads them thinner. Level 5's proof looks at as many
// positions with 64 MiB as with 256, and at 0.7 % more with 32, yet ends sooner with 32: a
// smaller table is cleared sooner and misses the processor's caches less.
std::size_t tableBytesFor(int colors) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    switch (colors) {
        case 3:
            return kMiB;
        case 4:
            return 2 * kMiB;
        case 5:
            return 8 * kMiB;
        case 6:
            return 32 * kMiB;
        case 7:
            return 32 * kMiB;
        case 8:
            return 2048 * kMiB;
        default:
            return 4096 * kMiB;
    }
}

// Positions' worth of a slice's budget spent on each piece of the table's clearing.
constexpr int64_t kClearStep = 4096;

// The first search for a line tries narrow beams first and widens them until one finds a line:
// a beam fills up with positions that cannot be solved more or less by chance, so a few cheap
// tries with another order among equals serve better than one wide beam.
constexpr int kBeamWidths[] = {1024, 2048, 3072, 4096, 8192, 16384};
// Any line will do: one narrow beam, then the depth-first search that also proves "none", in
// turns with beams twice as wide each time, up to the widest below, all ranked by progress,
// which meets lines sooner on the larger levels. Where the limit leaves few moves beyond the
// bound, a proof that no line is left is likely and quick: each pass turn is twice as long as the
// beam before it, so such a proof takes at most half as long again. Where it leaves more than
// kWideSlack, a line is likely and the pass wanders: the beams run one after another, up to the
// widest, before the pass has its turn.
constexpr int kAnyLineBeamWidth = 256;
constexpr int kAnyLineWidestBeam = 8192;
constexpr int kWideSlack = 20;

// While a best line is longer than the bound, one position in eight goes into shortening it:
// proofs of the shortest rest of it, from its last few moves backwards, six moves at a time, and
// beams from the root and from its positions.
constexpr int64_t kSearchTurn = 7 * 4096;
constexpr int64_t kImproveTurn = 4096;
constexpr int kRestStep = 6;
constexpr int64_t kFirstRestCap = int64_t{1} << 20;
constexpr int kVicinityStep = 4;

// Passes the search skips where the best line is close above the bound (see nextThreshold): a
// pass costs about three times the one before, so skipping more holds the bound still for long.
constexpr int kJump = 2;

}  // namespace

// A thread that runs the search's own pass from its other end, taking every position's moves in
// the opposite order, while the search runs: the two start far apart, and where they meet, the
// bounds one has stored cut the other. A line it meets is taken. Once its part is done it runs
// the passes above, whose bounds cut the search's next pass.
class HelperThread {
  public:
    explicit HelperThread(ShortestSearch::Impl& owner);
    ~HelperThread() { thread_.join(); }  // after the owner has asked it to quit
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    int64_t positions() const { return positions_.load(std::memory_order_relaxed); }
    void clearPositions() { positions_.store(0, std::memory_order_relaxed); }

  private:
    void work();

    ShortestSearch::Impl& owner_;
    Deepening deep_;
    std::atomic<int64_t> positions_{0};
    std::thread thread_;
};

class ShortestSearch::Impl {
  public:
    Impl(std::size_t memoryBytes, int threads);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void start(const Game& g, ShortestGoal goal);
    ShortestOutcome run(int64_t budget);
    bool writeLine(Game& g) const;

    // `preparing`: the table is cleared a piece per slice between the beams and the deepening.
    enum class Phase { preparing, beam, deepening, done };

    bool askTable();
    bool joinLastLine();
    void startBeams();
    void endBeams();
    void startPass();
    bool endPass();
    int nextThreshold() const;
    void restartPass();
    void finish(ShortestOutcome o);
    void takeLine(const PackedMove* moves, int count);
    ShortestOutcome deepen(int64_t& budget);
    bool improvable() const;
    void vicinity(int64_t& budget);
    void startVicinityBeam();
    void searchAnyLine(int64_t& budget);
    bool newSuffixTask();
    void improve(int64_t& budget);
    void setHelpersWorking(bool working);
    void takeHelperLine();
    int64_t helperPositions() const;

    BeamSearch beam_;
    TranspositionTable table_;
    LineMemo memo_;  // the last line found, joined from positions near it
    Deepening main_;
    // Proofs of the shortest rest of the best line from one of its positions on, which shorten
    // the line where they find a shorter rest.
    Deepening improve_;
    bool improveActive_ = false;
    bool improveDone_ = false;  // every rest of the line of improveLength_ moves is shortest
    int improveFrom_ = 0;       // moves of the line, after the fixed ones, before the rest
    int improveLength_ = 0;     // the line's length when its proofs began
    int64_t improveCap_ = 0;    // positions one proof may take
    int64_t improveSpent_ = 0;  // positions the current proof took
    int64_t quantum_ = 0;       // positions left in the current turn of the search or the proofs
    bool improveTurn_ = false;
    bool vicinityTurn_ = false;  // of the proofs' turns, every other one goes to beams
    bool vicinityActive_ = false;
    int vicinityLength_ = 0;  // the line's length when its beams began
    int vicinityFrom_ = 0;    // moves of the line, after the fixed ones, before the beam's root
    int vicinityWidth_ = 0;
    uint64_t vicinitySeed_ = 0;
    int rootBeamWidth_ = 0;   // of the next beam from the root; 0 once the widest has run
    int beamFrom_ = 0;        // moves of the line, after the fixed ones, before the beam's root
    int beamLineLength_ = 0;  // the line's length when the beam began

    ShortestGoal goal_ = ShortestGoal::shortest;
    Phase phase_ = Phase::done;
    ShortestOutcome outcome_ = ShortestOutcome::noSolution;
    ShortestLine line_;
    int fixed_ = 0;
    int remaining_ = 0;      // moves the limit leaves after the fixed ones
    int lowerBound_ = 0;     // moves after the fixed ones
    int64_t positions_ = 0;  // the beam's
    int64_t cycles_ = 0;

    PackedPosition root_;
    SymmetryNumbers symmetries_;  // of root_; keys_ and the deepenings' copies use them
    SymmetricKeys keys_;
    int tableColors_ = 0;  // the level whose positions the table holds
    int threshold_ = 0;
    int beamTry_ = 0;
    // Any line: wider beams take turns with the pass, each pass turn twice as long as the beam.
    bool anyBeamTurn_ = false;
    int anyBeamWidth_ = 0;    // of the next beam; 0 when no beam is left
    int64_t passCredit_ = 0;  // positions the pass looks at before the next beam
    int passShare_ = 4;       // the pass's positions for each two of a beam's

    // Shared with the helpers, under `lock_`.
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable parked_;
    bool working_ = false;  // the search is in run(): helpers may work
    bool quit_ = false;
    std::atomic<uint64_t> task_{0};  // changes with the root or the threshold
    int helperThreshold_ = 0;        // 0: nothing to do
    int helperKnown_ = 0;            // the root's bound when the task was set
    int busy_ = 0;                   // helpers not parked
    std::atomic<bool> stop_{false};  // asks working helpers to park at once
    ShortestLine helperLine_;        // the shortest line a helper met, moves after the fixed ones
    std::vector<std::unique_ptr<HelperThread>> helpers_;
};

void ShortestSearch::Impl::start(const Game& g, ShortestGoal goal) {
    goal_ = goal;
    positions_ = 0;
    cycles_ = 0;
    main_.clearPositions();
    improve_.clearPositions();
    improveActive_ = false;
    improveLength_ = 0;
    quantum_ = 0;
    improveTurn_ = true;  // the search's own turn comes first
    vicinityTurn_ = false;
    anyBeamTurn_ = false;
    vicinityActive_ = false;
    vicinityLength_ = 0;
    vicinitySeed_ = std::size(kBeamWidths);  // orders the first beams did not try
    rootBeamWidth_ = kBeamWidths[0];
    fixed_ = g.moveNr - 1;
    line_.length = 0;
    for (int i = 1; i <= fixed_; ++i) line_.moves[i] = g.moveOf(i);
    // The move list holds the line: no line is longer than it, whatever the limit says.
    remaining_ = std::min<int>(g.maxMoves, kMoveListSize) - fixed_;
    root_ = PackedPosition::fromGame(g);
    // What was learnt about positions of another level is of no use any more; positions of
    // the same level keep their rank, since the searches of one game share most of them.
    if (root_.colors() != tableColors_) {
        table_.fit(tableBytesFor(root_.colors()));
        table_.nextGeneration();
        tableColors_ = root_.colors();
    }
    {
        // The helpers are parked (outside run()); they start on this root with the first pass.
        const std::lock_guard<std::mutex> hold(lock_);
        ++task_;
        helperThreshold_ = 0;
        helperLine_.length = 0;
    }
    for (const auto& h : helpers_) h->clearPositions();

    Relabelling group[kMaxSymmetries];
    symmetries_.setGroup(group, symmetriesOf(root_, group), root_.colors(), root_.rows());
    keys_.setGroup(symmetries_);
    keys_.reset(root_);
    main_.reset(root_, keys_);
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
        beam_.start(root_, remaining_, kAnyLineBeamWidth, 0, BeamOrder::progress);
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
    passShare_ = remaining_ - lowerBound_ > kWideSlack ? 0 : 4;
    passCredit_ = passShare_ * beam_.positions() / 2;
    anyBeamWidth_ = 2 * kAnyLineBeamWidth;
}

void ShortestSearch::Impl::takeLine(const PackedMove* moves, int count) {
    for (int i = 0; i < count; ++i) line_.moves[fixed_ + 1 + i] = toMoveRec(moves[i]);
    line_.length = fixed_ + count;
}

void ShortestSearch::Impl::startPass() {
    main_.startPass(threshold_, lowerBound_);
    const std::lock_guard<std::mutex> hold(lock_);
    ++task_;
    // The helpers share this pass rather than run the one above it: the next pass used only part
    // of what a pass ahead learnt, and a shared pass raises the bound sooner.
    helperThreshold_ = threshold_;
    helperKnown_ = lowerBound_;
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

ShortestOutcome ShortestSearch::Impl::run(int64_t budget) {
    const int64_t startCycles = readCycleCounter();
    bool helping = false;
    while (phase_ != Phase::done && budget > 0) {
        if (phase_ == Phase::preparing) {
            // Clearing a kilobyte takes about as long as looking at a position.
            const int64_t step = std::min<int64_t>(budget, kClearStep);
            budget -= step;
            if (table_.clearSome(static_cast<std::size_t>(step) << 10) && askTable()) endBeams();
            continue;
        }
        if (phase_ == Phase::deepening && goal_ == ShortestGoal::shortest && !helpers_.empty()) {
            if (!helping) setHelpersWorking(helping = true);
            takeHelperLine();
            if (phase_ == Phase::done) break;
        }
        if (phase_ == Phase::beam) {
            const int64_t before = beam_.positions();
            const bool done = beam_.run(budget);
            budget -= beam_.positions() - before;
            positions_ += beam_.positions() - before;
            if (!done) break;
            if (beam_.lineLength() > 0) {
                takeLine(beam_.line(), beam_.lineLength());
                if (goal_ == ShortestGoal::anyLine) {
                    finish(ShortestOutcome::lineFound);
                    break;
                }
            } else if (goal_ == ShortestGoal::shortest &&
                       ++beamTry_ < static_cast<int>(std::size(kBeamWidths)) &&
                       kBeamWidths[beamTry_ - 1] < beam_.width()) {
                beam_.start(root_, remaining_, kBeamWidths[beamTry_],
                            static_cast<uint64_t>(beamTry_), BeamOrder::bound);
                continue;
            }
            if (table_.ready()) {
                endBeams();
            } else {
                phase_ = Phase::preparing;
            }
        } else if (goal_ == ShortestGoal::anyLine) {
            searchAnyLine(budget);
        } else {
            // Turns of fixed sizes, whatever the slices: the search is the same however sliced.
            if (quantum_ <= 0) {
                improveTurn_ = !improveTurn_ && improvable();
                quantum_ = improveTurn_ ? kImproveTurn : kSearchTurn;
                if (improveTurn_) vicinityTurn_ = !vicinityTurn_;
            }
            // In short steps while helpers work, so that a line they meet is taken soon.
            const int64_t step = std::min({budget, quantum_, helping ? 4096 : budget});
            int64_t left = step;
            if (improveTurn_) {
                improve(left);
            } else {
                deepen(left);
            }
            budget -= step - left;
            // A beam may overrun its step a little; the turn then ends.
            quantum_ =
                improveTurn_ && left > 0 ? 0 : std::max<int64_t>(0, quantum_ - (step - left));
        }
    }
    if (helping) {
        setHelpersWorking(false);
        if (phase_ != Phase::done) takeHelperLine();
    }
    cycles_ += readCycleCounter() - startCycles;
    return outcome_;
}

void ShortestSearch::Impl::searchAnyLine(int64_t& budget) {
    if (anyBeamTurn_) {
        const int64_t before = beam_.positions();
        const bool done = beam_.run(budget);
        const int64_t used = beam_.positions() - before;
        budget -= used;
        positions_ += used;
        passCredit_ += passShare_ * used / 2;
        if (!done) return;
        anyBeamTurn_ = false;
        if (beam_.lineLength() > 0) {
            takeLine(beam_.line(), beam_.lineLength());
            finish(ShortestOutcome::lineFound);
        }
        return;
    }
    if (passCredit_ <= 0 && anyBeamWidth_ > 0) {
        const int width = std::min(anyBeamWidth_, beam_.width());
        beam_.start(root_, remaining_, width, static_cast<uint64_t>(width), BeamOrder::progress);
        anyBeamWidth_ = width < std::min(kAnyLineWidestBeam, beam_.width()) ? 2 * width : 0;
        anyBeamTurn_ = true;
        return;
    }
    // Once the widest beam has had its turn, the pass has all the time.
    const int64_t step = anyBeamWidth_ > 0 ? std::min(budget, passCredit_) : budget;
    int64_t left = step;
    deepen(left);
    budget -= step - left;
    passCredit_ -= step - left;
}

bool ShortestSearch::Impl::improvable() const {
    // A pass one move below the line (the search's pass: this is asked while it deepens) meets
    // any shorter line itself.
    return goal_ == ShortestGoal::shortest && line_.length > fixed_ + kRestStep &&
           fixed_ + threshold_ + 1 < line_.length;
}

// Beams ranked by progress for a shorter line: from the root first, wider each time up to the
// widest, since a first line loses most in its opening; then from the positions of the best line,
// every fourth one up to its middle, wider each round. Each beam has an order of its own among
// equals.
void ShortestSearch::Impl::startVicinityBeam() {
    const int length = line_.length - fixed_;
    int from = 0;
    int width = rootBeamWidth_;
    if (rootBeamWidth_ > 0) {
        rootBeamWidth_ = width < beam_.width() ? std::min(2 * width, beam_.width()) : 0;
    } else {
        if (vicinityLength_ != line_.length) {
            vicinityLength_ = line_.length;
            vicinityFrom_ = -kVicinityStep;
            vicinityWidth_ = kBeamWidths[0];
        }
        vicinityFrom_ += kVicinityStep;
        if (vicinityFrom_ > length / 2) {
            vicinityFrom_ = 0;
            vicinityWidth_ = std::min(2 * vicinityWidth_, beam_.width());
        }
        from = vicinityFrom_;
        width = vicinityWidth_;
    }
    beamFrom_ = from;
    beamLineLength_ = line_.length;
    PackedPosition p = root_;
    for (int i = 1; i <= from; ++i) p.apply(toPackedMove(line_.moves[fixed_ + i]));
    beam_.start(p, length - from - 1, width, vicinitySeed_++, BeamOrder::progress);
    vicinityActive_ = true;
}

void ShortestSearch::Impl::vicinity(int64_t& budget) {
    while (budget > 0) {
        if (!vicinityActive_) startVicinityBeam();
        const int64_t before = beam_.positions();
        const bool done = beam_.run(budget);
        const int64_t used = beam_.positions() - before;
        budget -= std::max<int64_t>(used, 1);  // a beam that ends at once still takes a turn
        positions_ += used;
        if (!done) return;
        vicinityActive_ = false;
        const int rest = beam_.lineLength();
        // A line taken meanwhile has other moves before the beam's root.
        if (rest > 0 && beamLineLength_ == line_.length &&
            beamFrom_ + rest < line_.length - fixed_) {
            for (int i = 0; i < rest; ++i)
                line_.moves[fixed_ + beamFrom_ + 1 + i] = toMoveRec(beam_.line()[i]);
            line_.length = fixed_ + beamFrom_ + rest;
            if (fixed_ + lowerBound_ >= line_.length) {
                finish(ShortestOutcome::shortest);
                return;
            }
        }
    }
}

// The next position of the line to prove the rest from: six moves further back each time; back
// at the line's end with twice the positions a proof may take once one took more; afresh with a
// new line. False when there is nothing left to prove: every rest of the line is shortest.
bool ShortestSearch::Impl::newSuffixTask() {
    if (!improvable()) return false;
    const int length = line_.length - fixed_;
    if (improveLength_ != line_.length) {
        improveLength_ = line_.length;
        improveCap_ = kFirstRestCap;
        improveFrom_ = length;
        improveDone_ = false;
    }
    improveFrom_ -= kRestStep;
    if (improveFrom_ < 1) {
        improveDone_ = true;
        return false;
    }
    PackedPosition p = root_;
    for (int i = 1; i <= improveFrom_; ++i) p.apply(toPackedMove(line_.moves[fixed_ + i]));
    improve_.reset(p, keys_);
    const int known = std::max(improve_.rootBound(), table_.bound(improve_.rootKey()));
    improveSpent_ = 0;
    improveActive_ = true;
    improve_.startPass(known, known);
    return true;
}

// A turn of proofs on the best line, or of beams around it; a shorter rest found makes it the
// best line.
void ShortestSearch::Impl::improve(int64_t& budget) {
    if (vicinityTurn_ || (improveLength_ == line_.length && improveDone_)) {
        vicinity(budget);
        return;
    }
    // A line taken meanwhile has other moves before the proof's root.
    if (improveLength_ != line_.length) improveActive_ = false;
    while (budget > 0) {
        if (!improveActive_ && !newSuffixTask()) return;
        const int64_t before = improve_.positions();
        const Deepening::Step step = improve_.run(budget);
        improveSpent_ += improve_.positions() - before;
        const int rest = line_.length - fixed_ - improveFrom_;
        if (step == Deepening::Step::budgetSpent) {
            if (improveSpent_ > improveCap_) {
                improveActive_ = false;
                improveFrom_ = line_.length - fixed_;  // back to the end, with a larger cap
                improveCap_ *= 2;
            }
            return;
        }
        improveActive_ = false;
        if (step == Deepening::Step::lineFound) {
            const int shorter = improve_.lineLength();
            if (shorter < rest) {
                for (int i = 0; i < shorter; ++i)
                    line_.moves[fixed_ + improveFrom_ + 1 + i] = toMoveRec(improve_.path()[i]);
                line_.length = fixed_ + improveFrom_ + shorter;
                if (fixed_ + lowerBound_ >= line_.length) {
                    finish(ShortestOutcome::shortest);
                    return;
                }
            }
            continue;
        }
        const int least = improve_.leastAbove();
        if (least != Deepening::kNone && least < rest) {
            improveActive_ = true;
            improve_.startPass(least, least);
        }
    }
}

void ShortestSearch::Impl::setHelpersWorking(bool working) {
    std::unique_lock<std::mutex> hold(lock_);
    working_ = working;
    if (working) {
        wake_.notify_all();
        return;
    }
    stop_.store(true, std::memory_order_relaxed);
    parked_.wait(hold, [this] { return busy_ == 0; });
    stop_.store(false, std::memory_order_relaxed);
}

// A line a helper met, where it is shorter than the best so far; it may end the search.
void ShortestSearch::Impl::takeHelperLine() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        const int length = helperLine_.length;
        if (length == 0 || (line_.length > 0 && fixed_ + length >= line_.length)) return;
        for (int i = 1; i <= length; ++i) line_.moves[fixed_ + i] = helperLine_.moves[i];
        line_.length = fixed_ + length;
    }
    if (fixed_ + lowerBound_ >= line_.length) {
        finish(ShortestOutcome::shortest);
    } else if (fixed_ + threshold_ >= line_.length) {
        // The search's pass looks for lines no shorter than this one: it starts again below it.
        restartPass();
    }
}

int64_t ShortestSearch::Impl::helperPositions() const {
    int64_t n = 0;
    for (const auto& h : helpers_) n += h->positions();
    return n;
}

HelperThread::HelperThread(ShortestSearch::Impl& owner) : owner_(owner) {
    deep_.setTable(&owner.table_);
    deep_.setReversed(true);
    thread_ = std::thread([this] { work(); });
}

// Parks until the search runs with a task, then runs passes on it, each threshold one above the
// last, until the search stops running, the task changes, or a line or the limit ends it.
void HelperThread::work() {
    ShortestSearch::Impl& o = owner_;
    uint64_t task = 0;
    bool idle = true;  // nothing left to do on `task`
    int limit = 0;
    std::unique_lock<std::mutex> hold(o.lock_);
    for (;;) {
        o.wake_.wait(hold, [&] {
            return o.quit_ ||
                   (o.working_ && o.helperThreshold_ > 0 && (task != o.task_.load() || !idle));
        });
        if (o.quit_) return;
        const bool fresh = task != o.task_.load();
        if (fresh) {
            task = o.task_.load();
            idle = false;
            limit = o.remaining_;
            if (o.helperThreshold_ > limit) idle = true;
        }
        const int threshold = o.helperThreshold_;
        const int known = o.helperKnown_;
        if (idle) continue;
        ++o.busy_;
        if (fresh) deep_.reset(o.root_, o.keys_);
        hold.unlock();
        if (fresh) deep_.startPass(threshold, known);
        while (!o.stop_.load(std::memory_order_relaxed) && o.task_.load() == task) {
            int64_t budget = 2048;
            const int64_t before = deep_.positions();
            const Deepening::Step step = deep_.run(budget);
            positions_.fetch_add(deep_.positions() - before, std::memory_order_relaxed);
            if (step == Deepening::Step::lineFound) {
                const std::lock_guard<std::mutex> line(o.lock_);
                if (o.task_.load() == task) {
                    ShortestLine& l = o.helperLine_;
                    const int length = deep_.lineLength();
                    if (l.length == 0 || length < l.length) {
                        for (int i = 0; i < length; ++i)
                            l.moves[i + 1] = toMoveRec(deep_.path()[i]);
                        l.length = length;
                    }
                }
                idle = true;
                break;
            }
            if (step == Deepening::Step::passOver) {
                const int least = deep_.leastAbove();
                if (least == Deepening::kNone || least > limit) {
                    idle = true;
                    break;
                }
                deep_.startPass(least, least);
            }
        }
        hold.lock();
        --o.busy_;
        o.parked_.notify_all();
    }
}

ShortestSearch::Impl::Impl(std::size_t memoryBytes, int threads)
    : beam_(beamShare(memoryBytes)), table_(memoryBytes - beam_.memoryBytes()) {
    table_.fit(tableBytesFor(3));  // the least a level needs, until a search says which
    table_.clear();
    main_.setTable(&table_);
    improve_.setTable(&table_);
    for (int i = 1; i < threads; ++i) helpers_.push_back(std::make_unique<HelperThread>(*this));
}

ShortestSearch::Impl::~Impl() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        quit_ = true;
    }
    wake_.notify_all();
    helpers_.clear();
}

bool ShortestSearch::Impl::writeLine(Game& g) const {
    if (line_.length == 0 || g.moveNr - 1 != fixed_) return false;
    if (!(PackedPosition::fromGame(g) == root_)) return false;
    // The line's moves are made as the player's, except that they do not fix the search's start.
    const uint8_t searchStart = g.searchStart;
    for (int i = fixed_ + 1; i <= line_.length; ++i) {
        const Move& m = line_.moves[i];
        commitPlayerMove(g, m.src, m.dst, m.count);
    }
    g.searchStart = searchStart;
    g.lastMove = static_cast<uint8_t>(g.moveNr - 1);  // also where the line adds no move
    return true;
}

ShortestSearch::ShortestSearch(std::size_t memoryBytes, int threads)
    : impl_(std::make_unique<Impl>(memoryBytes, std::max(threads, 1))) {}

ShortestSearch::~ShortestSearch() = default;

void ShortestSearch::start(const Game& g, ShortestGoal goal) {
    impl_->start(g, goal);
}

ShortestOutcome ShortestSearch::run(int64_t positions) {
    return impl_->run(positions);
}

ShortestOutcome ShortestSearch::outcome() const {
    return impl_->outcome_;
}

int ShortestSearch::lowerBound() const {
    return impl_->lowerBound_ >= kUnsolvable ? kUnsolvable : impl_->fixed_ + impl_->lowerBound_;
}

const ShortestLine& ShortestSearch::line() const {
    return impl_->line_;
}

int ShortestSearch::fixedMoves() const {
    return impl_->fixed_;
}

int64_t ShortestSearch::positions() const {
    return ownPositions() + impl_->helperPositions();
}

int64_t ShortestSearch::ownPositions() const {
    return impl_->positions_ + impl_->main_.positions() + impl_->improve_.positions();
}

int ShortestSearch::threads() const {
    return 1 + static_cast<int>(impl_->helpers_.size());
}

int machineThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int64_t ShortestSearch::cycles() const {
    return impl_->cycles_;
}

bool ShortestSearch::writeLine(Game& g) const {
    return impl_->writeLine(g);
}

std::size_t ShortestSearch::memoryBytes() const {
    return impl_->table_.bytes() + impl_->beam_.memoryBytes();
}

void ShortestSearch::forget() {
    impl_->table_.clear();
    impl_->memo_.forget();
}

std::unique_ptr<ShortestSearch> makeShortestSearch(std::size_t memoryBytes, std::size_t leastBytes,
                                                   int threads) {
    std::size_t bytes = memoryBytes;
    for (;;) {
        try {
            return std::make_unique<ShortestSearch>(bytes, threads);
        } catch (const std::bad_alloc&) {
        }
        if (bytes <= leastBytes) return nullptr;
        bytes = std::max(bytes / 2, leastBytes);
    }
}

}  // namespace bt
