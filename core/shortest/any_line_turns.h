// When any line will do: the turns of wider beams and of the pass.
#pragma once

#include <algorithm>
#include <cstdint>

namespace bt {

// Any line will do: one narrow beam, then the depth-first search that also proves "none", in
// turns with beams twice as wide each time, up to the widest below, all ranked by progress,
// which meets lines sooner on the larger levels. Where the limit leaves few moves beyond the
// bound, a proof that no line is left is likely and quick: each pass turn is twice as long as the
// beam before it, so such a proof takes at most half as long again. Where it leaves more than
// kWideSlack, a line is likely and the pass wanders: the beams run one after another, up to the
// widest, before the pass has its turn.
class AnyLineTurns {
  public:
    static constexpr int kFirstWidth = 256;

    // After the first beam, which looked at `beamPositions`, where the limit leaves `slack` moves
    // beyond the bound.
    void start(int slack, int64_t beamPositions) {
        passShare_ = slack > kWideSlack ? 0 : 4;
        passCredit_ = passShare_ * beamPositions / 2;
        nextWidth_ = 2 * kFirstWidth;
    }
    // The width of a beam whose turn it is now, at most `widest`; 0 when it is the pass's turn.
    int beamTurn(int widest) {
        if (passCredit_ > 0 || nextWidth_ == 0) return 0;
        const int width = std::min(nextWidth_, widest);
        nextWidth_ = width < std::min(kWidestBeam, widest) ? 2 * width : 0;
        return width;
    }
    void beamLooked(int64_t positions) { passCredit_ += passShare_ * positions / 2; }
    // The positions of `budget` the pass may look at in its turn: once the widest beam has had
    // its turn, the pass has all the time.
    int64_t passStep(int64_t budget) const {
        return nextWidth_ > 0 ? std::min(budget, passCredit_) : budget;
    }
    void passLooked(int64_t positions) { passCredit_ -= positions; }

  private:
    static constexpr int kWidestBeam = 8192;
    static constexpr int kWideSlack = 20;

    int nextWidth_ = 0;       // of the next beam; 0 when no beam is left
    int64_t passCredit_ = 0;  // positions the pass looks at before the next beam
    int passShare_ = 4;       // the pass's positions for each two of a beam's
};

}  // namespace bt
