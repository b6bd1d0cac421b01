// The line shortener: proofs of the shortest rest of the best line, and beams around it.
#include "line_shortener.h"

#include <algorithm>

#include "beam_search.h"
#include "transposition_table.h"

namespace bt {
namespace {

// The proofs start from the line's last six moves and go back six moves at a time; the first
// proof of a line may take this many positions, twice as many each time one takes more.
constexpr int kRestStep = 6;
constexpr int64_t kFirstRestCap = int64_t{1} << 20;
// The beams from the line's positions start on every fourth one.
constexpr int kVicinityStep = 4;

}  // namespace

LineShortener::LineShortener(TranspositionTable& table, BeamSearch& beam,
                             const PackedPosition& root, const SymmetricKeys& keys)
    : table_(table), beam_(beam), root_(root), keys_(keys) {
    proof_.setTable(&table);
}

void LineShortener::start(int fixed, int width, uint64_t seed) {
    fixed_ = fixed;
    firstWidth_ = width;
    beamsTurn_ = false;
    beamPositions_ = 0;
    proof_.clearPositions();
    proofRunning_ = false;
    proofLength_ = 0;
    beamRunning_ = false;
    beamsLength_ = 0;
    beamSeed_ = seed;
    rootBeamWidth_ = width;
}

bool LineShortener::worthATurn(const ShortestLine& line, int threshold) const {
    // A pass one move below the line (the search's pass: this is asked while it deepens) meets
    // any shorter line itself.
    return line.length > fixed_ + kRestStep && fixed_ + threshold + 1 < line.length;
}

bool LineShortener::takeTurn(int64_t& budget, ShortestLine& line, int lowerBound, int threshold) {
    if (beamsTurn_ || proofsDone(line)) return runBeams(budget, line, lowerBound);
    return prove(budget, line, lowerBound, threshold);
}

// Every rest of the line is proven shortest.
bool LineShortener::proofsDone(const ShortestLine& line) const {
    return proofLength_ == line.length && proofFrom_ < 1;
}

// The next position of the line to prove the rest from: six moves further back each time; back
// at the line's end with twice the positions a proof may take once one took more; afresh with a
// new line. False when there is nothing left to prove.
bool LineShortener::nextProof(const ShortestLine& line, int threshold) {
    if (!worthATurn(line, threshold)) return false;
    const int length = line.length - fixed_;
    if (proofLength_ != line.length) {
        proofLength_ = line.length;
        proofCap_ = kFirstRestCap;
        proofFrom_ = length;
    }
    proofFrom_ -= kRestStep;
    if (proofFrom_ < 1) return false;
    PackedPosition p = root_;
    for (int i = 1; i <= proofFrom_; ++i) p.apply(toPackedMove(line.moves[fixed_ + i]));
    proof_.reset(p, keys_);
    const int known = std::max(proof_.rootBound(), table_.bound(proof_.rootKey()));
    proofSpent_ = 0;
    proofRunning_ = true;
    proof_.startPass(known, known);
    return true;
}

bool LineShortener::prove(int64_t& budget, ShortestLine& line, int lowerBound, int threshold) {
    // A line taken meanwhile has other moves before the proof's root.
    if (proofLength_ != line.length) proofRunning_ = false;
    while (budget > 0) {
        if (!proofRunning_ && !nextProof(line, threshold)) return false;
        const int64_t before = proof_.positions();
        const Deepening::Step step = proof_.run(budget);
        proofSpent_ += proof_.positions() - before;
        const int rest = line.length - fixed_ - proofFrom_;
        if (step == Deepening::Step::budgetSpent) {
            if (proofSpent_ > proofCap_) {
                proofRunning_ = false;
                proofFrom_ = line.length - fixed_;  // back to the end, with a larger cap
                proofCap_ *= 2;
            }
            return false;
        }
        proofRunning_ = false;
        if (step == Deepening::Step::lineFound) {
            if (proof_.lineLength() < rest &&
                shortenRest(line, proofFrom_, proof_.path(), proof_.lineLength(), lowerBound))
                return true;
            continue;
        }
        const int least = proof_.leastAbove();
        if (least != Deepening::kNone && least < rest) {
            proofRunning_ = true;
            proof_.startPass(least, least);
        }
    }
    return false;
}

// Beams ranked by progress for a shorter line: from the root first, wider each time up to the
// widest, since a first line loses most in its opening; then from the positions of the best line,
// every fourth one up to its middle, wider each round. Each beam has an order of its own among
// equals.
void LineShortener::startBeam(const ShortestLine& line) {
    const int length = line.length - fixed_;
    int from = 0;
    int width = rootBeamWidth_;
    if (rootBeamWidth_ > 0) {
        rootBeamWidth_ = width < beam_.width() ? std::min(2 * width, beam_.width()) : 0;
    } else {
        if (beamsLength_ != line.length) {
            beamsLength_ = line.length;
            beamsFrom_ = -kVicinityStep;
            beamsWidth_ = firstWidth_;
        }
        beamsFrom_ += kVicinityStep;
        if (beamsFrom_ > length / 2) {
            beamsFrom_ = 0;
            beamsWidth_ = std::min(2 * beamsWidth_, beam_.width());
        }
        from = beamsFrom_;
        width = beamsWidth_;
    }
    beamFrom_ = from;
    beamLineLength_ = line.length;
    PackedPosition p = root_;
    for (int i = 1; i <= from; ++i) p.apply(toPackedMove(line.moves[fixed_ + i]));
    beam_.start(p, length - from - 1, width, beamSeed_++, BeamOrder::progress);
    beamRunning_ = true;
}

bool LineShortener::runBeams(int64_t& budget, ShortestLine& line, int lowerBound) {
    while (budget > 0) {
        if (!beamRunning_) startBeam(line);
        const int64_t before = beam_.positions();
        const bool done = beam_.run(budget);
        const int64_t used = beam_.positions() - before;
        budget -= std::max<int64_t>(used, 1);  // a beam that ends at once still takes a turn
        beamPositions_ += used;
        if (!done) return false;
        beamRunning_ = false;
        const int rest = beam_.lineLength();
        // A line taken meanwhile has other moves before the beam's root.
        if (rest > 0 && beamLineLength_ == line.length && beamFrom_ + rest < line.length - fixed_ &&
            shortenRest(line, beamFrom_, beam_.line(), rest, lowerBound))
            return true;
    }
    return false;
}

// The line with `count` moves of `rest` after its first `from` (after the fixed ones); true when
// it is then as short as the bound.
bool LineShortener::shortenRest(ShortestLine& line, int from, const PackedMove* rest, int count,
                                int lowerBound) const {
    for (int i = 0; i < count; ++i) line.moves[fixed_ + from + 1 + i] = toMoveRec(rest[i]);
    line.length = fixed_ + from + count;
    return fixed_ + lowerBound >= line.length;
}

}  // namespace bt
