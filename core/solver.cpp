// The solution search: depth-first over the move table, with pruning and the rating cut.
//
// The search state between slices is the model alone (stacks, links, move list, moveNr). A slice
// derives caches from it on entry and keeps them in step with every move: which stacks show
// which top colour, which colour each source would move, the last move that touched each stack
// and the homeRun sum. The moves of a source that pass the colour test are then found with a
// few mask operations instead of a scan of the table. The top runs are needed only to decide a
// carry, so they are read off the blocks there and written back to the model when the slice ends.
// Moves are still tried in table order and every test keeps its meaning, so lines, trial counts and
// even the bytes the search leaves in the model are those of the plain step-by-step search.
#include "solver.h"

#include <bit>

#include "cycle_timer.h"

namespace bt {
namespace {

class Search {
  public:
    explicit Search(Game& g);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    SliceResult run(int32_t budget);

  private:
    static constexpr unsigned bit(int s) { return 1u << (s - 1); }

    void refresh(int s);
    bool topRunAboveTwo(int s) const;
    bool topRunIsOne(int s) const;
    int nextCandidate(int from) const;
    int scanBlocks(int block, int end, int count, unsigned fromK) const;
    bool passesOrderTests(int idx, int src, int dst) const;
    int homeRunAfter(const Move& m) const;
    void recordCutMove(int idx, bool carry);
    bool make(int idx, bool& carry, int newHomeRun);
    int unmake(bool& carry);

    Game& g_;
    Stack* const st_;
    const Move* const table_;
    const int n_;
    const int rows_;
    int moveNr_;

    // Table entries are grouped in blocks of one source and count: block b < n holds the
    // two-block moves of source b+1, block n+b the one-block moves of source b+1.
    uint8_t blockOf_[kMoveTableMax + 2] = {};
    uint8_t kOf_[kMoveTableMax + 2] = {};

    unsigned top_[kMaxStacks + 1] = {};
    unsigned topMask_[kMaxStacks + 1] = {};  // stacks by the colour on their top
    unsigned need_[2 * kMaxStacks] = {};     // by block: colour the source would move, 0 if none
    int srcOf_[2 * kMaxStacks] = {};         // by block: the source
    unsigned others_[2 * kMaxStacks] = {};   // by block: every stack but the source
    int lastTouch_[kMaxStacks + 1] = {};
    int moveIdx_[kMoveListSize + 2] = {};  // moves 1..moveNr-1: table index, source, destination
    int moveSrc_[kMoveListSize + 2] = {};
    int moveDst_[kMoveListSize + 2] = {};
    int score_ = 0;  // homeRun sum of the stacks in play
    unsigned touched_ = 0;
};

Search::Search(Game& g)
    : g_(g),
      st_(g.stacks),
      table_(g.moveTable),
      n_(g.colors()),
      rows_(g.rows()),
      moveNr_(g.moveNr) {
    for (int idx = 1; idx <= g.moveTableSize; ++idx) {
        blockOf_[idx] = static_cast<uint8_t>((idx - 1) / (n_ - 1));
        kOf_[idx] = static_cast<uint8_t>((idx - 1) % (n_ - 1) + 1);
    }
    blockOf_[g.moveTableSize + 1] = static_cast<uint8_t>(2 * n_);
    for (int block = 0; block < 2 * n_; ++block) {
        srcOf_[block] = block % n_ + 1;
        others_[block] = ~bit(srcOf_[block]);
    }
    for (int s = 1; s <= n_; ++s) {
        top_[s] = st_[s].topColor();
        topMask_[top_[s]] |= bit(s);
        refresh(s);
        score_ += st_[s].homeRun;
        lastTouch_[s] = st_[s].lastTouch();
    }
    for (int j = 1; j < moveNr_ && j <= kMoveListSize; ++j) {
        moveIdx_[j] = g.moveList[j].moveIndex;
        moveSrc_[j] = table_[moveIdx_[j]].src;
        moveDst_[j] = table_[moveIdx_[j]].dst;
    }
}

// The model gets back what the slice kept aside: the move number and the top runs.
Search::~Search() {
    g_.moveNr = static_cast<uint8_t>(moveNr_);
    for (int s = 1; s <= n_; ++s) {
        if ((touched_ & bit(s)) == 0) continue;
        Stack& x = st_[s];
        const int above = x.height - x.homeRun;
        if (above < 2) {
            x.topRun = static_cast<uint8_t>(above);
            continue;
        }
        int p = x.height - 1;
        while (p > x.homeRun && x.blocks[p] == x.blocks[x.height]) --p;
        x.topRun = static_cast<uint8_t>(x.height - p);
    }
}

// Brings the caches of stack s in line with its blocks.
inline void Search::refresh(int s) {
    const Stack& x = st_[s];
    const int h = x.height;
    const unsigned b = bit(s);
    const unsigned top = x.blocks[h];
    // An empty stack reads its home colour for both: no move leaves it anyway.
    const unsigned below = x.blocks[h - (h != 0)];
    topMask_[top_[s]] &= ~b;
    top_[s] = top;
    topMask_[top] |= b;
    // Only blocks above the home run move, and a run of one colour is never split by moving
    // one block of it alone.
    need_[s - 1] = x.searchCanTake(2) ? below : 0;
    need_[n_ + s - 1] = x.searchCanTake(1) && top != below ? top : 0;
}

bool Search::topRunAboveTwo(int s) const {
    const Stack& x = st_[s];
    const int h = x.height;
    return h - x.homeRun >= 3 && x.blocks[h] == x.blocks[h - 1] && x.blocks[h] == x.blocks[h - 2];
}

bool Search::topRunIsOne(int s) const {
    const Stack& x = st_[s];
    const int above = x.height - x.homeRun;
    return above == 1 || (above >= 2 && x.blocks[x.height] != x.blocks[x.height - 1]);
}

// The order rules. A move may not send blocks straight back where the last move on both stacks
// brought them from; of moves that commute with everything made since either stack was last
// touched, only the order of rising table index is tried; and blocks are not relayed through
// a stack that just received them when they could have gone to the destination directly.
bool Search::passesOrderTests(int idx, int src, int dst) const {
    const int l1 = lastTouch_[src];
    const int l2 = lastTouch_[dst];
    if (l1 != 0) {
        if (l1 == l2 && moveSrc_[l1] == dst) return false;
        if (l1 > l2 && moveDst_[l1] == src && lastTouch_[moveSrc_[l1]] == l1) return false;
    }
    const int since = (l1 > l2 ? l1 : l2) + 1;
    for (int j = moveNr_ - 1; j >= since; --j)
        if (moveIdx_[j] > idx) return false;
    return true;
}

// First entry at or after `from` that a fresh position may try: the blocks lie above the home
// run, the destination has room and shows their colour, no run is split and the order rules
// hold. 0 when the table is exhausted.
int Search::nextCandidate(int from) const {
    const int block = blockOf_[from];
    const unsigned fromK = ~0u << (kOf_[from] - 1);
    if (block < n_) {
        if (const int idx = scanBlocks(block, n_, 2, fromK)) return idx;
        return scanBlocks(n_, 2 * n_, 1, ~0u);
    }
    return scanBlocks(block, 2 * n_, 1, fromK);
}

// Blocks first..end-1, whose moves take `count` blocks. The colour test is a mask: the stacks
// that show the colour the source would move; room is asked of those alone.
inline int Search::scanBlocks(int block, int end, int count, unsigned fromK) const {
    const unsigned all = (1u << n_) - 1;
    const int roomAbove = rows_ - count;
    for (; block < end; ++block, fromK = ~0u) {
        const unsigned fits = topMask_[need_[block]] & others_[block];
        if (fits == 0) continue;
        // Rotate so that bit k-1 stands for the k-th destination of this source.
        const int src = srcOf_[block];
        unsigned byK = ((fits >> src) | (fits << (n_ - src))) & all & fromK;
        while (byK != 0) {
            const int k = std::countr_zero(byK) + 1;
            byK &= byK - 1;
            const int idx = block * (n_ - 1) + k;
            const int dst = table_[idx].dst;
            if (st_[dst].height <= roomAbove && passesOrderTests(idx, src, dst)) return idx;
        }
    }
    return 0;
}

// The destination's home run once the move is made: it grows only while the stack holds
// nothing but its own colour.
int Search::homeRunAfter(const Move& m) const {
    const Stack& d = st_[m.dst];
    int hr = d.homeRun;
    if (hr != d.height) return hr;
    const Stack& s = st_[m.src];
    const int low = s.height - m.count + 1;
    for (int i = 0; i < m.count && s.blocks[low + i] == m.dst; ++i) ++hr;
    return hr;
}

// A move the rating test undoes at once leaves the same traces in the model as making and
// unmaking it would: its entry in the move list, the blocks copied above the destination's
// height and the links written above the link counts.
void Search::recordCutMove(int idx, bool carry) {
    const Move& m = table_[idx];
    Stack& s = st_[m.src];
    Stack& d = st_[m.dst];
    const int low = s.height - m.count + 1;
    for (int i = 0; i < m.count; ++i) d.blocks[d.height + 1 + i] = s.blocks[low + i];
    g_.moveList[moveNr_].moveIndex = static_cast<uint8_t>(idx);
    g_.moveList[moveNr_].link = carry ? 1 : 0;
    s.links[s.linkCount + 1] = static_cast<uint8_t>(moveNr_);
    d.links[d.linkCount + 1] = static_cast<uint8_t>(moveNr_);
    touched_ |= bit(m.src) | bit(m.dst);
}

// Makes the move and advances the move number; true when it solved the puzzle.
bool Search::make(int idx, bool& carry, int newHomeRun) {
    const Move m = table_[idx];
    Stack& s = st_[m.src];
    Stack& d = st_[m.dst];
    const int low = s.height - m.count + 1;
    const int land = d.height + 1;
    d.blocks[land] = s.blocks[low];
    if (m.count == 2) d.blocks[land + 1] = s.blocks[low + 1];
    g_.moveList[moveNr_].moveIndex = static_cast<uint8_t>(idx);
    g_.moveList[moveNr_].link = carry ? 1 : 0;
    carry = topRunAboveTwo(m.src);
    s.height = static_cast<uint8_t>(low - 1);
    d.height = static_cast<uint8_t>(land - 1 + m.count);
    score_ += newHomeRun - d.homeRun;
    d.homeRun = static_cast<uint8_t>(newHomeRun);
    s.links[++s.linkCount] = static_cast<uint8_t>(moveNr_);
    d.links[++d.linkCount] = static_cast<uint8_t>(moveNr_);
    lastTouch_[m.src] = lastTouch_[m.dst] = moveNr_;
    moveIdx_[moveNr_] = idx;
    moveSrc_[moveNr_] = m.src;
    moveDst_[moveNr_] = m.dst;
    refresh(m.src);
    refresh(m.dst);
    touched_ |= bit(m.src) | bit(m.dst);
    ++moveNr_;
    return score_ == g_.pairCount;
}

// Takes the last move back; returns its table index and sets carry from its link.
int Search::unmake(bool& carry) {
    --moveNr_;
    const int idx = moveIdx_[moveNr_];
    const Move m = table_[idx];
    Stack& s = st_[m.src];
    Stack& d = st_[m.dst];
    const int from = d.height - m.count + 1;
    s.blocks[s.height + 1] = d.blocks[from];
    if (m.count == 2) s.blocks[s.height + 2] = d.blocks[from + 1];
    s.height = static_cast<uint8_t>(s.height + m.count);
    d.height = static_cast<uint8_t>(from - 1);
    if (d.homeRun > d.height) {
        score_ -= d.homeRun - d.height;
        d.homeRun = d.height;
    }
    lastTouch_[m.src] = s.links[--s.linkCount];
    lastTouch_[m.dst] = d.links[--d.linkCount];
    refresh(m.src);
    refresh(m.dst);
    touched_ |= bit(m.src) | bit(m.dst);
    carry = g_.moveList[moveNr_].link != 0;
    return idx;
}

SliceResult Search::run(int32_t budget) {
    const int tableSize = g_.moveTableSize;
    const int maxMoves = g_.maxMoves;
    const int searchStart = g_.searchStart;
    bool carry = false;
    int idx = 0;
    for (;;) {
        // Take up the position.
        int next;
        if (carry) {
            if (topRunIsOne(table_[idx].src)) idx += g_.pairCount;
        } else {
            if (budget == 0) return SliceResult::budgetUsed;
            --budget;
        }
        ++g_.trialMoves;
        if (moveNr_ > maxMoves) {
            next = 0;
        } else if (carry) {
            // A run carried on needs only room; without it the whole chain is undone.
            next = rows_ - st_[table_[idx].dst].height >= table_[idx].count ? idx : 0;
        } else {
            next = nextCandidate(1);
        }
        for (;;) {
            while (next == 0) {
                if (moveNr_ <= searchStart) return SliceResult::noSolution;
                const int undone = unmake(carry);
                if (!carry) next = undone < tableSize ? nextCandidate(undone + 1) : 0;
            }
            const Move& m = table_[next];
            const int newHomeRun = homeRunAfter(m);
            const int newScore = score_ + newHomeRun - st_[m.dst].homeRun;
            if (g_.moveList[moveNr_].threshold > newScore) {
                // Below the fixed moves (a reset under a running search) the cut move is not
                // undone: the search ends on it.
                if (moveNr_ < searchStart) {
                    make(next, carry, newHomeRun);
                    return SliceResult::noSolution;
                }
                recordCutMove(next, carry);
                if (carry) {
                    next = 0;  // the chain this move carried on is undone as a whole
                } else {
                    next = next < tableSize ? nextCandidate(next + 1) : 0;
                }
                continue;
            }
            if (make(next, carry, newHomeRun)) return SliceResult::solved;
            idx = next;
            break;
        }
    }
}

}  // namespace

SliceResult searchSlice(Game& g, int32_t budget) {
    const int64_t startCycles = readCycleCounter();
    SliceResult result;
    {
        Search search(g);
        result = search.run(budget);
    }
    g.lastMove = static_cast<uint8_t>(g.moveNr - 1);
    g.searchCycles += readCycleCounter() - startCycles;
    return result;
}

}  // namespace bt
