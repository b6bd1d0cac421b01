// The lower bound: runs of one colour above the home runs, each costing half its length, own-colour
// runs above other colours one more, and one move more where no move, or no two moves, can lower
// that.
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
        cost += place == 1 && c == static_cast<unsigned>(home);  // it comes back
        previous = c;
    }
    return cost;
}

int lowerBound(const PackedPosition& p) {
    int sum = 0;
    for (int s = 0; s < p.colors(); ++s) sum += stackLowerBound(p.word(s), p.height(s), s + 1);
    return sum;
}

namespace {

// Calls visit(move, srcCost, dstCost) on the moves of p that lower the bound, with what the two
// stacks add to it after the move, until a call returns true; returns whether one did.
template <class Visit>
bool anyGainingMove(const PackedPosition& p, const int* cost, StackBoundCache& cache, Visit visit) {
    const int n = p.colors();
    const int rows = p.rows();
    unsigned topMask[kMaxColors + 1] = {};
    for (int s = 0; s < n; ++s) topMask[p.top(s)] |= 1u << s;
    for (int count = 2; count >= 1; --count)
        for (int src = 0; src < n; ++src) {
            const int hs = p.height(src);
            if (hs < count || cost[src] == 0) continue;
            const int low = hs - count;
            const unsigned fits = topMask[p.block(src, low)] & ~(1u << src);
            if (fits == 0) continue;
            const uint64_t srcWord = p.word(src) & ((uint64_t{1} << (4 * low)) - 1);
            const int srcCost = cache.bound(srcWord, low, src + 1);
            const int gain = cost[src] - srcCost;
            if (gain <= 0) continue;
            const uint64_t moved = p.word(src) >> (4 * low);
            for (unsigned d = fits; d != 0; d &= d - 1) {
                const int dst = std::countr_zero(d);
                const int hd = p.height(dst);
                if (rows - hd < count) continue;
                const int dstCost =
                    cache.bound(p.word(dst) | moved << (4 * hd), hd + count, dst + 1);
                if (dstCost - cost[dst] >= gain) continue;
                const PackedMove m{static_cast<uint8_t>(src), static_cast<uint8_t>(dst),
                                   static_cast<uint8_t>(count)};
                if (visit(m, srcCost, dstCost)) return true;
            }
        }
    return false;
}

}  // namespace

bool hasGainingMove(const PackedPosition& p, const int* cost, StackBoundCache& cache) {
    return anyGainingMove(p, cost, cache, [](const PackedMove&, int, int) { return true; });
}

bool hasGainingPair(const PackedPosition& p, const int* cost, int bound, StackBoundCache& cache) {
    if (bound == 1) return hasGainingMove(p, cost, cache);  // the move that gains solves it
    PackedPosition next = p;
    int nextCost[kMaxStacks];
    for (int s = 0; s < p.colors(); ++s) nextCost[s] = cost[s];
    return anyGainingMove(p, cost, cache, [&](const PackedMove& m, int srcCost, int dstCost) {
        next.apply(m);
        nextCost[m.src] = srcCost;
        nextCost[m.dst] = dstCost;
        const bool gains = hasGainingMove(next, nextCost, cache);
        next.undo(m);
        nextCost[m.src] = cost[m.src];
        nextCost[m.dst] = cost[m.dst];
        return gains;
    });
}

int lookaheadLowerBound(const PackedPosition& p) {
    int cost[kMaxStacks] = {};
    int sum = 0;
    for (int s = 0; s < p.colors(); ++s) {
        cost[s] = stackLowerBound(p.word(s), p.height(s), s + 1);
        sum += cost[s];
    }
    if (sum == 0) return 0;
    StackBoundCache cache;
    return hasGainingMove(p, cost, cache) ? sum : sum + 1;
}

int pairLookaheadLowerBound(const PackedPosition& p) {
    int cost[kMaxStacks] = {};
    int sum = 0;
    for (int s = 0; s < p.colors(); ++s) {
        cost[s] = stackLowerBound(p.word(s), p.height(s), s + 1);
        sum += cost[s];
    }
    if (sum == 0) return 0;
    StackBoundCache cache;
    return hasGainingPair(p, cost, sum, cache) ? sum : sum + 1;
}

}  // namespace bt
