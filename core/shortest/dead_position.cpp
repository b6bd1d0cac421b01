// The unsolvability test: which runs above the home runs could ever be lifted, as a fixed point.
#include "dead_position.h"

namespace bt {
namespace {

constexpr int kMaxRuns = kMaxStacks * kMaxRows;

struct Runs {
    int count = 0;
    uint8_t stack[kMaxRuns];
    uint8_t color[kMaxRuns];
    uint8_t length[kMaxRuns];
    uint8_t below[kMaxRuns];    // colour of the block under the run, 0 at the bottom of a stack
    bool top[kMaxRuns];         // the topmost run of its stack
    int first[kMaxStacks + 1];  // runs first[s] .. first[s+1]-1 lie in stack s, bottom up
};

void findRuns(const PackedPosition& p, Runs& r) {
    const int n = p.colors();
    for (int s = 0; s < n; ++s) {
        r.first[s] = r.count;
        const int h = p.height(s);
        int i = 0;
        while (i < h && p.block(s, i) == s + 1) ++i;
        while (i < h) {
            const int c = p.block(s, i);
            int j = i + 1;
            while (j < h && p.block(s, j) == c) ++j;
            const int k = r.count++;
            r.stack[k] = static_cast<uint8_t>(s);
            r.color[k] = static_cast<uint8_t>(c);
            r.length[k] = static_cast<uint8_t>(j - i);
            r.below[k] = static_cast<uint8_t>(i > 0 ? p.block(s, i - 1) : 0);
            r.top[k] = j == h;
            i = j;
        }
    }
    r.first[n] = r.count;
}

}  // namespace

bool provablyUnsolvable(const PackedPosition& p) {
    Runs r;
    findRuns(p, r);
    const int n = p.colors();
    bool lifted[kMaxRuns] = {};   // could be lifted off the block under it
    bool leaves[kMaxRuns] = {};   // could leave its stack: lifted, or riding on the block under it
    bool exposed[kMaxRuns] = {};  // everything above it could leave
    bool cleared[kMaxStacks] = {};
    int exposedOf[kMaxColors + 1] = {};
    // A place for a block of colour c from stack s, other than `self`'s own run: a cleared home
    // (not s itself) or another run of c that could come to the top.
    auto placeFor = [&](int c, int s, int self) {
        if (cleared[c - 1] && s != c - 1) return true;
        return exposedOf[c] - (self >= 0 && exposed[self] ? 1 : 0) > 0;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int c = 1; c <= n; ++c) exposedOf[c] = 0;
        for (int s = 0; s < n; ++s) {
            bool clear = true;
            for (int k = r.first[s + 1] - 1; k >= r.first[s]; --k) {
                if (clear && !exposed[k]) {
                    exposed[k] = true;
                    changed = true;
                }
                if (exposed[k]) ++exposedOf[r.color[k]];
                clear = clear && leaves[k];
            }
            if (clear && !cleared[s]) {
                cleared[s] = true;
                changed = true;
            }
        }
        for (int k = 0; k < r.count; ++k) {
            if (!exposed[k]) continue;
            const int s = r.stack[k];
            if (!lifted[k] && placeFor(r.color[k], s, k)) {
                lifted[k] = true;
                changed = true;
            }
            if (leaves[k]) continue;
            // Riding: the run shrinks to one block (its upper blocks lifted onto a place of their
            // colour) and goes on top of the block under it, which must have a place of its own.
            const bool oneBlock = r.length[k] == 1 || placeFor(r.color[k], s, k);
            const bool underMoves =
                r.below[k] != 0 && placeFor(r.below[k], s, k > r.first[s] ? k - 1 : -1);
            if (lifted[k] || (oneBlock && underMoves)) {
                leaves[k] = true;
                changed = true;
            }
        }
    }
    for (int k = 0; k < r.count; ++k)
        if (!lifted[k]) return true;
    return false;
}

}  // namespace bt
