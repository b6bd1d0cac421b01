// The lower bound after a move, worked out from the position's own bound a stack at a time.
#pragma once

#include <cstdint>

#include "lower_bound.h"
#include "packed_position.h"

namespace bt {

// A move changes two stacks: the bound after it is the position's with those two, and with the
// cycles of long runs again where the move changes a stack's long runs. The search, the
// look-ahead and the beams all ask this; it allocates nothing.
class ChildBound {
  public:
    // p with what each stack adds to its bound (cost[s]), its long runs and their crossings
    // (crossedRuns); all of them must outlive this.
    ChildBound(const PackedPosition& p, const int* cost, const unsigned* longRuns, int crossed,
               StackBoundCache& cache)
        : p_(p),
          cost_(cost),
          longRuns_(longRuns),
          crossed_(crossed),
          cache_(cache),
          graph_(RunGraph::of(longRuns, p.colors())) {}

    // Stack src once its top `count` blocks have left.
    StackBound source(int src, int count) const {
        const int low = p_.height(src) - count;
        return cache_.bound(p_.word(src) & ((uint64_t{1} << (4 * low)) - 1), low, src + 1);
    }
    // Stack m.dst once m has put its blocks on it.
    StackBound destination(const PackedMove& m) const {
        const int hd = p_.height(m.dst);
        const uint64_t moved = p_.word(m.src) >> (4 * (p_.height(m.src) - m.count));
        return cache_.bound(p_.word(m.dst) | moved << (4 * hd), hd + m.count, m.dst + 1);
    }
    // The cycles of long runs after m, which leaves its stacks as `src` and `dst`.
    int crossed(const PackedMove& m, const StackBound& src, const StackBound& dst) const {
        if (src.longRuns == longRuns_[m.src] && dst.longRuns == longRuns_[m.dst]) return crossed_;
        return cache_.crossed(graph_.with(m.src, longRuns_[m.src], src.longRuns)
                                  .with(m.dst, longRuns_[m.dst], dst.longRuns),
                              p_.colors());
    }
    // What m changes the bound by, with its stacks and crossings after it as above.
    int change(const PackedMove& m, const StackBound& src, const StackBound& dst,
               int crossedAfter) const {
        return src.cost - cost_[m.src] + dst.cost - cost_[m.dst] + crossedAfter - crossed_;
    }

  private:
    const PackedPosition& p_;
    const int* cost_;
    const unsigned* longRuns_;
    int crossed_;
    StackBoundCache& cache_;
    RunGraph graph_;
};

}  // namespace bt
