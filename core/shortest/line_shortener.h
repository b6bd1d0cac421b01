// Turns at shortening the shortest search's best line while its pass proves the bound.
#pragma once

#include <cstdint>

#include "deepening.h"
#include "shortest_search.h"

namespace bt {

class BeamSearch;
class TranspositionTable;

// While a best line is longer than the bound, a share of the search's positions goes into
// shortening it, in turns of its own: proofs of the shortest rest of it, from its last few moves
// backwards, and, every other turn, beams from the root and from its positions. A shorter rest
// found makes the line shorter in place.
class LineShortener {
  public:
    // One position in kShare of the search's goes into shortening the line, in turns of kTurn.
    static constexpr int kShare = 8;
    static constexpr int64_t kTurn = 4096;

    // `beam` is the search's own, free once its first beams are done; `root` and `keys` are the
    // search's, read at each turn.
    LineShortener(TranspositionTable& table, BeamSearch& beam, const PackedPosition& root,
                  const SymmetricKeys& keys);

    // A new search, whose lines start with `fixed` fixed moves: its beams start `width` wide,
    // their orders among equals from `seed` on.
    void start(int fixed, int width, uint64_t seed);
    // Whether a turn may shorten `line` while the search's pass is at `threshold`.
    bool worthATurn(const ShortestLine& line, int threshold) const;
    // Every other turn goes to beams.
    void startTurn() { beamsTurn_ = !beamsTurn_; }
    // A turn, or part of one, of about `budget` positions on `line` (the budget left comes back),
    // its moves after the fixed ones at least `lowerBound`; true when the line is then as short as
    // that.
    bool takeTurn(int64_t& budget, ShortestLine& line, int lowerBound, int threshold);

    int64_t positions() const { return proof_.positions() + beamPositions_; }

  private:
    bool proofsDone(const ShortestLine& line) const;
    bool nextProof(const ShortestLine& line, int threshold);
    bool prove(int64_t& budget, ShortestLine& line, int lowerBound, int threshold);
    void startBeam(const ShortestLine& line);
    bool runBeams(int64_t& budget, ShortestLine& line, int lowerBound);
    bool shortenRest(ShortestLine& line, int from, const PackedMove* rest, int count,
                     int lowerBound) const;

    TranspositionTable& table_;
    BeamSearch& beam_;
    const PackedPosition& root_;
    const SymmetricKeys& keys_;
    int fixed_ = 0;
    bool beamsTurn_ = false;
    int firstWidth_ = 0;
    int64_t beamPositions_ = 0;

    // The proofs: of the line's rest from proofFrom_ on, while proofRunning_.
    Deepening proof_;
    bool proofRunning_ = false;
    int proofFrom_ = 0;     // moves of the line, after the fixed ones, before the rest
    int proofLength_ = 0;   // the line's length when its proofs began
    int64_t proofCap_ = 0;  // positions one proof may take
    int64_t proofSpent_ = 0;

    // The beams: from the root, wider each time, then from the line's positions.
    bool beamRunning_ = false;
    int rootBeamWidth_ = 0;  // of the next beam from the root; 0 once the widest has run
    int beamsLength_ = 0;    // the line's length when the beams from its positions began
    int beamsFrom_ = 0;      // moves of the line, after the fixed ones, before the next root
    int beamsWidth_ = 0;
    uint64_t beamSeed_ = 0;
    int beamFrom_ = 0;        // moves of the line, after the fixed ones, before the beam's root
    int beamLineLength_ = 0;  // the line's length when the beam began
};

}  // namespace bt
