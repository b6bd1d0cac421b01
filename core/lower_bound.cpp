// The lower bound: runs of one colour above the home runs, each costing half its length.
#include "lower_bound.h"

namespace bt {

int stackLowerBound(uint64_t word, int height, int home) {
    int i = 0;
    while (i < height && static_cast<int>(word & 15) == home) {
        word >>= 4;
        ++i;
    }
    int cost = 0;
    int run = 0;
    int color = 0;
    for (; i < height; ++i, word >>= 4) {
        const int c = static_cast<int>(word & 15);
        if (c == color) {
            ++run;
            continue;
        }
        cost += (run + 1) / 2;
        color = c;
        run = 1;
    }
    return cost + (run + 1) / 2;
}

int lowerBound(const PackedPosition& p) {
    int sum = 0;
    for (int s = 0; s < p.colors(); ++s) sum += stackLowerBound(p.word(s), p.height(s), s + 1);
    return sum;
}

}  // namespace bt
