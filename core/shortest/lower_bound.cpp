// The lower bound: runs of one colour above the home runs, each costing half its length.
#include "lower_bound.h"

#include <bit>

namespace bt {

int stackLowerBound(uint64_t word, int height, int home) {
    // The home run: the low nibbles equal to `home` (a zero nibble above the height never is).
    const uint64_t differs = word ^ (static_cast<uint64_t>(home) * 0x1111'1111'1111'1111ULL);
    int i = differs == 0 ? 16 : std::countr_zero(differs) / 4;
    if (i >= height) return 0;
    word >>= 4 * i;
    // Counts the blocks at even places within their run: half of each run, rounded up.
    int cost = 0;
    int place = 0;
    unsigned previous = 0;
    for (; i < height; ++i, word >>= 4) {
        const unsigned c = static_cast<unsigned>(word & 15);
        place = c == previous ? place + 1 : 0;
        cost += (place & 1) == 0;
        previous = c;
    }
    return cost;
}

int lowerBound(const PackedPosition& p) {
    int sum = 0;
    for (int s = 0; s < p.colors(); ++s) sum += stackLowerBound(p.word(s), p.height(s), s + 1);
    return sum;
}

}  // namespace bt
