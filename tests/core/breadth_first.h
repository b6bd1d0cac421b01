// Reference for the shortest-line tests: plain breadth-first search over every position, with the
// game's own rule check and move making.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/game_state.h"

namespace bt::test {

using Stacks = std::array<uint64_t, kMaxStacks>;  // stack s+1: colours bottom first, 4 bits each

Stacks stacksOf(const Game& g);
// Puts the stacks `s` on g's stacks in play, with their counts, and empties the links.
void putStacks(Game& g, const Stacks& s);

struct ReachableSet {
    std::vector<Stacks> positions;  // [0] is the root
    std::vector<int> fromRoot;      // fewest moves from the root
    std::vector<int> toGoal;        // fewest moves to a solved position, -1 when there is none
    std::vector<int> parent;        // the position a shortest way from the root comes from
    std::vector<Move> via;          // and the move it takes
};

// Every position reachable from the position on g's stacks, ignoring the moves limit.
ReachableSet exploreAll(const Game& g);

// The moves of a shortest way from the root to position i.
std::vector<Move> wayTo(const ReachableSet& set, int i);

}  // namespace bt::test
