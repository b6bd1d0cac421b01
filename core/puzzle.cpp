// Level set-up and the derived counts of a stack.
#include "puzzle.h"

#include "deal.h"

namespace bt {

// Builds a level's move table and start position, and derives the counts that moves and the solved
// test rely on. The table lists two-block moves before one-block moves, by source and then by
// distance to the destination, and moveTableIndex computes the same order without searching. Both
// the table and the start position depend on g.level, so it must be set first. After a move,
// updateHomeRun and then updateTopRun refresh a stack, and isSolved reads the home runs.
void buildMoveTable(Game& g) {
    const int n = g.colors();
    for (auto& e : g.moveTable) e = {};
    int i = 1;
    for (int count = 2; count >= 1; --count)
        for (int src = 1; src <= n; ++src)
            for (int k = 1; k <= n - 1; ++k)
                g.moveTable[i++] = {static_cast<uint8_t>(src),
                                    static_cast<uint8_t>((src - 1 + k) % n + 1),
                                    static_cast<uint8_t>(count)};
    g.moveTableSize = static_cast<uint8_t>(i - 1);
    g.pairCount = static_cast<uint8_t>(n * (n - 1));
    g.movesPerSrc = static_cast<uint8_t>(n - 1);
}

int moveTableIndex(const Game& g, int src, int dst, int count) {
    const int n = g.colors();
    const int base = count == 2 ? 0 : g.pairCount;
    // The distance from src to dst, wrapping round, is 1..n-1 as long as they differ. At level 1,
    // 2-1-1 gives 6 + 1 x 2 + 2 = 10.
    return base + (src - 1) * g.movesPerSrc + (dst - src + n) % n;
}

void clearLinks(Game& g) {
    for (int s = 1; s <= kMaxStacks; ++s) {
        auto& st = g.stacks[s];
        for (auto& l : st.links) l = 0;
        st.linkCount = 0;
    }
}

void setStartPosition(Game& g, GameView& view) {
    const int n = g.colors();
    g.moveNr = 1;
    clearLinks(g);
    for (int k = 1; k <= kMaxStacks; ++k) {
        auto& st = g.stacks[k];
        for (auto& b : st.blocks) b = 0;
        st.height = 0;
        st.homeRun = 0;
        st.home = k <= n ? static_cast<uint8_t>(k) : 0;
        st.blocks[0] = st.home;
        // No start stack holds its own colour or repeats one, so a home run of 0 and a top run of
        // 1 are already right for stacks in play.
        st.topRun = k <= n ? 1 : 0;
    }
    if (g.deal != 0) {
        DealtStacks dealt;
        dealStacks(g.level, g.deal, dealt);
        for (int k = 1; k <= n; ++k) {
            auto& st = g.stacks[k];
            st.height = static_cast<uint8_t>(n - 1);
            for (int m = 1; m <= n - 1; ++m) st.blocks[m] = dealt[k][m - 1];
        }
    } else if (g.level <= 2) {
        // Colours are handed out in ascending order to every stack but their own, which gives "23
        // 13 12" at level 1.
        for (int j = 1; j <= n; ++j)
            for (int m = 1; m <= n - 1; ++m) {
                auto& d = g.stacks[(j + m - 1) % n + 1];
                d.blocks[++d.height] = static_cast<uint8_t>(j);
            }
    } else {
        // Stack j counts down from colour j-1, wrapping round: stack 2 of level 3 gets 1, 5, 4, 3.
        for (int j = 1; j <= n; ++j) {
            auto& st = g.stacks[j];
            st.height = static_cast<uint8_t>(n - 1);
            for (int m = 1; m <= n - 1; ++m)
                st.blocks[m] = static_cast<uint8_t>((j - m + n - 1) % n + 1);
        }
    }
    for (int k = 1; k <= n; ++k) {
        view.clearStackWell(k);
        for (int p = 1; p <= g.stacks[k].height; ++p) view.drawBlock(k, p, g.stacks[k].blocks[p]);
    }
}

void updateHomeRun(Game& g, int k) {
    auto& st = g.stacks[k];
    int p = 1;
    while (p <= st.height && st.blocks[p] == k) ++p;
    st.homeRun = static_cast<uint8_t>(p - 1);
}

void updateTopRun(Game& g, int k) {
    auto& st = g.stacks[k];
    const int d = st.height - st.homeRun;
    // With no block or one block above the home run, that number is itself the run.
    if (d < 2) {
        st.topRun = static_cast<uint8_t>(d);
        return;
    }
    const uint8_t c = st.blocks[st.height];
    int run = 1;
    for (int p = st.height - 1; p > st.homeRun && st.blocks[p] == c; --p) ++run;
    st.topRun = static_cast<uint8_t>(run);
}

int homeRunSum(const Game& g) {
    int s = 0;
    for (int k = 1; k <= g.colors(); ++k) s += g.stacks[k].homeRun;
    return s;
}

bool isSolved(const Game& g) {
    // Each colour has n-1 blocks, so the sum reaches n(n-1), 6 at level 1, only when every block
    // is on its own stack.
    return homeRunSum(g) == g.colors() * (g.colors() - 1);
}

void checkSolved(const Game& g, GameView& view) {
    if (isSolved(g)) view.setMessage(kMsgSolvedByPlayer);
}

void setMovesLimitRange(Game& g, GameView& view) {
    const auto r = movesLimitRange(g.level);
    g.maxMoves = r.max;
    view.setMovesLimitRange(r.min, r.max, r.max);
}

}  // namespace bt
