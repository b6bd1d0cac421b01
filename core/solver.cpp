// The solution search: depth-first over the move table, with pruning and the rating cut.
//
// The search state between slices is the model alone (stacks, links, move list, moveNr). A slice
// derives a few caches from it on entry — which stacks show which top colour, which have room,
// the homeRun sum — and keeps them in step with every move, so that the moves of a source that
// pass the room and colour tests are found with a few mask operations instead of a scan of the
// table. Moves are still tried in table order and every test keeps its meaning, so lines, trial
// counts and even the bytes the search leaves behind in the model are those of the plain
// step-by-step search.
#include "solver.h"

#include <bit>

#include "cycle_timer.h"

namespace bt {
namespace {

class Search {
public:
    explicit Search(Game& g) : g_(g), n_(g.colors()), rows_(g.rows()) {
        for (int s = 1; s <= n_; ++s) {
            for (int k = 1; k < n_; ++k) dstOf_[s][k] = static_cast<uint8_t>((s - 1 + k) % n_ + 1);
            noteTop(s);
            noteRoom(s);
            score_ += g.stacks[s].homeRun;
        }
    }

    SliceResult run(int32_t budget);

private:
    static constexpr uint16_t bit(int s) { return static_cast<uint16_t>(1u << (s - 1)); }

    // Block b of the table: b < n are the two-block moves of source b+1, the rest the one-block
    // moves of source b-n+1. Entry idx lies in block (idx-1) div (n-1) at k = (idx-1) mod (n-1) + 1.
    int blockOf(int idx) const { return (idx - 1) / (n_ - 1); }
    int firstIndexOf(int block) const { return block * (n_ - 1); }  // entry of k = 0

    void noteTop(int s) { topMask_[g_.stacks[s].topColor()] |= bit(s); }
    void dropTop(int s) { topMask_[g_.stacks[s].topColor()] &= static_cast<uint16_t>(~bit(s)); }
    void noteRoom(int s) {
        const int free = rows_ - g_.stacks[s].height;
        room1_ = static_cast<uint16_t>((room1_ & ~bit(s)) | (free >= 1 ? bit(s) : 0));
        room2_ = static_cast<uint16_t>((room2_ & ~bit(s)) | (free >= 2 ? bit(s) : 0));
    }

    int nextCandidate(int from) const;
    bool passesOrderTests(int idx, int src, int dst) const;
    int homeRunAfter(int src, int dst, int count) const;
    void recordCutMove(int idx, bool carry);
    bool make(int idx, bool& carry, int newHomeRun);
    int unmake(bool& carry);
    void updateTopRun(TStackRec& st);

    Game& g_;
    const int n_;
    const int rows_;
    uint8_t dstOf_[kMaxStacks + 1][kMaxStacks] = {};
    uint16_t topMask_[kMaxStacks + 1] = {};  // stacks by the colour on their top
    uint16_t room1_ = 0;                     // stacks with room for one block
    uint16_t room2_ = 0;                     // stacks with room for two
    int score_ = 0;                          // homeRun sum of the stacks in play
};

// The top run of a stack, counted down from its top but never into its home run.
void Search::updateTopRun(TStackRec& st) {
    const int d = st.height - st.homeRun;
    if (d < 2) {
        st.topRun = static_cast<uint8_t>(d);
        return;
    }
    const uint8_t c = st.blocks[st.height];
    int p = st.height - 1;
    while (p > st.homeRun && st.blocks[p] == c) --p;
    st.topRun = static_cast<uint8_t>(st.height - p);
}

// Tests e, f and g: moves that return, that come out of table order among moves that commute,
// or that relay blocks through a stack.
bool Search::passesOrderTests(int idx, int src, int dst) const {
    const int l1 = g_.stacks[src].lastTouch();
    const int l2 = g_.stacks[dst].lastTouch();
    if (l1 != 0) {
        const TMoveRec& last = g_.moveOf(l1);
        if (l1 == l2 && last.src == dst) return false;
        if (last.dst == src && l1 > l2 && g_.stacks[last.src].lastTouch() == l1) return false;
    }
    const int since = (l1 > l2 ? l1 : l2) + 1;
    for (int j = g_.moveNr - 1; j >= since; --j)
        if (g_.moveList[j].moveIndex > idx) return false;
    return true;
}

// First entry at or after `from` that a fresh position may try: the blocks lie above the home
// run (a), the destination has room (b) and shows the lower block's colour (c), no run is split
// (d), and the order tests hold. 0 when the table is exhausted.
int Search::nextCandidate(int from) const {
    const int perSrc = n_ - 1;
    const int blocks = 2 * n_;
    int block = blockOf(from);
    int kFrom = from - firstIndexOf(block);
    for (; block < blocks; ++block, kFrom = 1) {
        const int count = block < n_ ? 2 : 1;
        const int src = block < n_ ? block + 1 : block - n_ + 1;
        const TStackRec& s = g_.stacks[src];
        if (s.height - s.homeRun < count) continue;
        if (count == 1 && s.blocks[s.height] == s.blocks[s.height - 1]) continue;
        const unsigned fits = topMask_[s.blocks[s.height - count + 1]] & (count == 2 ? room2_ : room1_);
        // Rotate so that bit k-1 stands for the k-th destination of this source.
        const unsigned all = (1u << n_) - 1;
        unsigned byK = ((fits >> src) | (fits << (n_ - src))) & all & ~(1u << perSrc);
        byK &= ~0u << (kFrom - 1);
        while (byK != 0) {
            const int k = std::countr_zero(byK) + 1;
            byK &= byK - 1;
            const int idx = firstIndexOf(block) + k;
            if (passesOrderTests(idx, src, dstOf_[src][k])) return idx;
        }
    }
    return 0;
}

// The destination's home run once the move is made: it grows only while the stack holds
// nothing but its own colour.
int Search::homeRunAfter(int src, int dst, int count) const {
    const TStackRec& d = g_.stacks[dst];
    int hr = d.homeRun;
    if (hr != d.height) return hr;
    const TStackRec& s = g_.stacks[src];
    const int low = s.height - count + 1;
    for (int i = 0; i < count && s.blocks[low + i] == dst; ++i) ++hr;
    return hr;
}

// A move the rating test undoes at once leaves the same traces in the model as making and
// unmaking it would: its entry in the move list, the blocks copied above the destination's
// height and the links written above the link counts.
void Search::recordCutMove(int idx, bool carry) {
    const TMoveRec& m = g_.moveTable[idx];
    TStackRec& s = g_.stacks[m.src];
    TStackRec& d = g_.stacks[m.dst];
    const int low = s.height - m.count + 1;
    for (int i = 0; i < m.count; ++i) d.blocks[d.height + 1 + i] = s.blocks[low + i];
    g_.moveList[g_.moveNr].moveIndex = static_cast<uint8_t>(idx);
    g_.moveList[g_.moveNr].link = carry ? 1 : 0;
    s.links[s.linkCount + 1] = g_.moveNr;
    d.links[d.linkCount + 1] = g_.moveNr;
}

// Makes the move and advances moveNr; true when it solved the puzzle.
bool Search::make(int idx, bool& carry, int newHomeRun) {
    const TMoveRec& m = g_.moveTable[idx];
    TStackRec& s = g_.stacks[m.src];
    TStackRec& d = g_.stacks[m.dst];
    const int count = m.count;
    const int low = s.height - count + 1;
    dropTop(m.src);
    dropTop(m.dst);
    for (int i = 0; i < count; ++i) d.blocks[d.height + 1 + i] = s.blocks[low + i];
    g_.moveList[g_.moveNr].moveIndex = static_cast<uint8_t>(idx);
    g_.moveList[g_.moveNr].link = carry ? 1 : 0;
    carry = s.topRun > 2;
    s.height = static_cast<uint8_t>(s.height - count);
    d.height = static_cast<uint8_t>(d.height + count);
    score_ += newHomeRun - d.homeRun;
    d.homeRun = static_cast<uint8_t>(newHomeRun);
    updateTopRun(s);
    updateTopRun(d);
    s.links[++s.linkCount] = g_.moveNr;
    d.links[++d.linkCount] = g_.moveNr;
    noteTop(m.src);
    noteTop(m.dst);
    noteRoom(m.src);
    noteRoom(m.dst);
    ++g_.moveNr;
    return score_ == g_.pairCount;
}

// Takes the last move back; returns its table index and sets carry from its link.
int Search::unmake(bool& carry) {
    --g_.moveNr;
    const int idx = g_.moveList[g_.moveNr].moveIndex;
    const TMoveRec& m = g_.moveTable[idx];
    TStackRec& s = g_.stacks[m.src];
    TStackRec& d = g_.stacks[m.dst];
    const int count = m.count;
    dropTop(m.src);
    dropTop(m.dst);
    for (int i = 0; i < count; ++i) s.blocks[s.height + 1 + i] = d.blocks[d.height - count + 1 + i];
    s.height = static_cast<uint8_t>(s.height + count);
    d.height = static_cast<uint8_t>(d.height - count);
    if (d.homeRun > d.height) {
        score_ -= d.homeRun - d.height;
        d.homeRun = d.height;
    }
    updateTopRun(d);
    updateTopRun(s);
    --d.linkCount;
    --s.linkCount;
    noteTop(m.src);
    noteTop(m.dst);
    noteRoom(m.src);
    noteRoom(m.dst);
    carry = g_.moveList[g_.moveNr].link != 0;
    return idx;
}

SliceResult Search::run(int32_t budget) {
    bool carry = false;
    int idx = 0;
    for (;;) {
        // Take up the position.
        int next;
        if (carry) {
            if (g_.stacks[g_.moveTable[idx].src].topRun == 1) idx += g_.pairCount;
        } else {
            if (budget == 0) return sliceBudgetUsed;
            --budget;
        }
        ++g_.trialMoves;
        if (g_.moveNr > g_.maxMoves) {
            next = 0;
        } else if (carry) {
            // A run carried on needs only room; without it the whole chain is undone.
            const TMoveRec& m = g_.moveTable[idx];
            next = rows_ - g_.stacks[m.dst].height >= m.count ? idx : 0;
        } else {
            next = nextCandidate(1);
        }
        for (;;) {
            while (next == 0) {
                if (g_.moveNr <= g_.searchStart) return sliceNoSolution;
                const int undone = unmake(carry);
                if (!carry) next = undone < g_.moveTableSize ? nextCandidate(undone + 1) : 0;
            }
            const TMoveRec& m = g_.moveTable[next];
            const int newHomeRun = homeRunAfter(m.src, m.dst, m.count);
            const int newScore = score_ + newHomeRun - g_.stacks[m.dst].homeRun;
            if (g_.moveList[g_.moveNr].threshold > newScore) {
                // Below the fixed moves (a reset under a running search) the cut move is not
                // undone: the search ends on it.
                if (g_.moveNr < g_.searchStart) {
                    make(next, carry, newHomeRun);
                    return sliceNoSolution;
                }
                recordCutMove(next, carry);
                if (carry) {
                    next = 0;  // the chain this move carried on is undone as a whole
                } else {
                    next = next < g_.moveTableSize ? nextCandidate(next + 1) : 0;
                }
                continue;
            }
            if (make(next, carry, newHomeRun)) return sliceSolved;
            idx = next;
            break;
        }
    }
}

}  // namespace

SliceResult searchSlice(Game& g, int32_t budget) {
    const int64_t startCycles = readCycleCounter();
    const SliceResult result = Search(g).run(budget);
    g.lastMove = static_cast<uint8_t>(g.moveNr - 1);
    g.searchCycles += readCycleCounter() - startCycles;
    return result;
}

}  // namespace bt
