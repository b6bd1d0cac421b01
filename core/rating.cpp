// Threshold curve of the rating test.
#include "rating.h"

#include <cmath>

namespace bt {

// Turns the rating item into an exponent, and the exponent into a threshold per move number. The
// exponent and maxMoves must be set before computeThresholds runs.
void setRatingExponent(Game& g) {
    g.ratingExponent = ratingExponents[g.ratingItem];
}

void computeThresholds(Game& g) {
    for (auto& e : g.moveList) e.threshold = 0;
    const int p = g.colors() * (g.colors() - 1);
    const int m = g.maxMoves;
    const long double e = g.ratingExponent;
    for (int i = 1; i <= m; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(m);
        // At i = m the power is 1, so the last move needs all P blocks home. With P = 6, m = 8 and
        // exponent 3, move 6 needs 2.
        const long double power = std::exp(e * std::log(static_cast<long double>(x)));
        g.moveList[i].threshold = static_cast<uint8_t>(static_cast<long double>(p) * power);
    }
}

}  // namespace bt
