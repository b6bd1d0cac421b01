// Breadth-first search over positions, forward from the root and back from the solved ones.
#include "breadth_first.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "core/move_list.h"
#include "core/puzzle.h"

namespace bt::test {
namespace {

// Folds the stacks in one after the other, so the same stacks in another order hash differently;
// the last shift mixes high bits into the low ones.
struct StacksHash {
    size_t operator()(const Stacks& s) const {
        uint64_t h = 0;
        for (uint64_t w : s) h = (h ^ w) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

}  // namespace

// Unpacks four bits at a time, bottom block first: 0x32 gives blocks[1] = 2 and blocks[2] = 3. The
// loop ends when nothing is left of the word, which works because colours start at 1. Places above
// the height are zeroed, and both runs are derived afresh once the blocks stand.
void putStacks(Game& g, const Stacks& s) {
    clearLinks(g);  // the reference makes moves on one game over and over
    for (int k = 1; k <= g.colors(); ++k) {
        Stack& st = g.stacks[k];
        st.height = 0;
        for (uint64_t w = s[k - 1]; w != 0; w >>= 4) st.blocks[++st.height] = w & 15;
        for (int p = st.height + 1; p <= kMaxRows; ++p) st.blocks[p] = 0;
        updateHomeRun(g, k);
        updateTopRun(g, k);
    }
}

// Reads from the top down so that the bottom block ends in the lowest four bits: 2 below 3 becomes
// 3, then 3 << 4 | 2 = 0x32. An empty stack is 0.
Stacks stacksOf(const Game& g) {
    Stacks s{};
    for (int k = 1; k <= g.colors(); ++k)
        for (int p = g.stacks[k].height; p >= 1; --p)
            s[k - 1] = s[k - 1] << 4 | g.stacks[k].blocks[p];
    return s;
}

ReachableSet exploreAll(const Game& root) {
    ReachableSet set;
    std::unordered_map<Stacks, int, StacksHash> index;
    std::vector<std::vector<int>> successors;
    Game g = root;
    set.positions.push_back(stacksOf(root));
    set.fromRoot.push_back(0);
    set.parent.push_back(-1);
    set.via.push_back({});
    index[set.positions[0]] = 0;
    const int n = root.colors();
    // The positions vector is also the queue: new ones go to its end, so they are met in order of
    // distance and the first way found is a shortest one.
    for (size_t i = 0; i < set.positions.size(); ++i) {
        successors.emplace_back();
        // Each move is made and taken back again, as the game takes a move back.
        putStacks(g, set.positions[i]);
        for (int count = 1; count <= 2; ++count)
            for (int src = 1; src <= n; ++src)
                for (int dst = 1; dst <= n; ++dst) {
                    if (checkMoveRules(g, src, dst, count) != MoveRule::ok) continue;
                    applyMove(g, src, dst, count, Direction::forward);
                    const Stacks next = stacksOf(g);
                    // Brings g back to position i, on which the next candidate is judged.
                    applyMove(g, dst, src, count, Direction::backward);
                    auto [it, fresh] =
                        index.try_emplace(next, static_cast<int>(set.positions.size()));
                    if (fresh) {
                        set.positions.push_back(next);
                        set.fromRoot.push_back(set.fromRoot[i] + 1);
                        set.parent.push_back(static_cast<int>(i));
                        set.via.push_back({static_cast<uint8_t>(src), static_cast<uint8_t>(dst),
                                           static_cast<uint8_t>(count)});
                    }
                    // Kept for known positions too, since the search back from the goals needs
                    // every edge.
                    successors.back().push_back(it->second);
                }
    }
    const size_t m = set.positions.size();
    std::vector<std::vector<int>> predecessors(m);
    for (size_t i = 0; i < m; ++i)
        for (int j : successors[i]) predecessors[j].push_back(static_cast<int>(i));
    set.toGoal.assign(m, -1);
    std::deque<int> queue;
    // All solved positions start at distance 0, so each other one gets the distance to its nearest
    // goal.
    for (size_t i = 0; i < m; ++i) {
        putStacks(g, set.positions[i]);
        if (isSolved(g)) {
            set.toGoal[i] = 0;
            queue.push_back(static_cast<int>(i));
        }
    }
    while (!queue.empty()) {
        const int j = queue.front();
        queue.pop_front();
        for (int i : predecessors[j])
            if (set.toGoal[i] < 0) {
                set.toGoal[i] = set.toGoal[j] + 1;
                queue.push_back(i);
            }
    }
    return set;
}

// Follows the parents back to the root, whose parent is -1, then reverses; the root itself gives
// an empty way.
std::vector<Move> wayTo(const ReachableSet& set, int i) {
    std::vector<Move> way;
    for (; set.parent[i] >= 0; i = set.parent[i]) way.push_back(set.via[i]);
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace bt::test
