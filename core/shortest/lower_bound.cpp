// The lower bound: runs of one colour above the home runs, each costing half its length, own-colour
// runs above other colours one more, each cycle of long runs across stacks one more, and one move
// more where no move, or no two moves, can lower that.
#include "lower_bound.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "child_bound.h"

namespace bt {

StackBound stackBound(uint64_t word, int height, int home) {
    int i = homeRunLength(word, height, home);
    StackBound b;
    if (i == height) return b;
    word >>= 4 * i;
    // Counts the blocks at even places within their run: half of each run, rounded up.
    int place = 0;
    unsigned previous = 0;
    for (; i < height; ++i, word >>= 4) {
        const unsigned c = static_cast<unsigned>(word & 15);
        place = c == previous ? place + 1 : 0;
        b.cost += (place & 1) == 0;
        if (place == 1) {
            if (c == static_cast<unsigned>(home)) {
                ++b.cost;  // it comes back
            } else {
                b.longRuns |= 1u << (c - 1);
            }
        }
        previous = c;
    }
    return b;
}

int stackLowerBound(uint64_t word, int height, int home) {
    return stackBound(word, height, home).cost;
}

namespace {

// Whether stack `to` is reached from stack `from` along the arcs.
bool reaches(const unsigned* arcs, int from, int to) {
    unsigned seen = 1u << from;
    unsigned frontier = seen;
    while (frontier != 0) {
        unsigned next = 0;
        for (unsigned f = frontier; f != 0; f &= f - 1) next |= arcs[std::countr_zero(f)];
        if (next >> to & 1u) return true;
        frontier = next & ~seen;
        seen |= next;
    }
    return false;
}

// The most cycles without an arc in common in the graph with an arc from a to b where bit b of
// arcs[a] is set, which has no cycle of two arcs.
int mostCycles(const unsigned* graph, int n) {
    unsigned arcs[kMaxStacks];
    int count = 0;
    for (int a = 0; a < n; ++a) {
        arcs[a] = graph[a];
        for (unsigned m = arcs[a]; m != 0; m &= m - 1) ++count;
    }
    // An arc on a cycle (its head reaches its tail); those on none go.
    int tail = -1;
    int head = -1;
    for (int a = 0; a < n && tail < 0; ++a)
        for (unsigned m = arcs[a]; m != 0; m &= m - 1) {
            const int b = std::countr_zero(m);
            if (reaches(arcs, b, a)) {
                tail = a;
                head = b;
                break;
            }
            arcs[a] &= ~(1u << b);
            --count;
        }
    if (tail < 0) return 0;
    // Either the arc is in none of the cycles, or in one: a path from its head back to its tail.
    // A cycle takes three arcs at least, which bounds the count.
    arcs[tail] &= ~(1u << head);
    int best = mostCycles(arcs, n);
    const int most = count / 3;
    int path[kMaxStacks + 1];
    unsigned next[kMaxStacks + 1];
    int depth = 0;
    path[0] = head;
    next[0] = arcs[head];
    unsigned visited = 1u << head;
    while (depth >= 0 && best < most) {
        const int at = path[depth];
        if (next[depth] == 0) {
            visited &= ~(1u << at);
            if (--depth >= 0) arcs[path[depth]] |= 1u << at;  // the arc into `at`, back
            continue;
        }
        const int to = std::countr_zero(next[depth]);
        next[depth] &= next[depth] - 1;
        if (to == tail) {
            arcs[at] &= ~(1u << tail);
            best = std::max(best, 1 + mostCycles(arcs, n));
            arcs[at] |= 1u << tail;
        } else if ((visited >> to & 1u) == 0) {
            arcs[at] &= ~(1u << to);  // taken by the path
            visited |= 1u << to;
            path[++depth] = to;
            next[depth] = arcs[to];
        }
    }
    return best;
}

}  // namespace

namespace {

// Takes the cycles of two arcs out of `arcs`, and then the arcs on no cycle; returns the cycles
// taken. Some largest set of cycles holds every cycle of two arcs: where it holds one of the two
// arcs only, or each in another cycle, swapping in the cycle of two loses no cycle.
int takeShortCycles(unsigned* arcs, int n) {
    int cycles = 0;
    for (int a = 0; a < n; ++a)
        for (unsigned m = arcs[a] >> a >> 1; m != 0; m &= m - 1) {
            const int b = a + 1 + std::countr_zero(m);
            if ((arcs[b] >> a & 1u) == 0) continue;
            ++cycles;
            arcs[a] &= ~(1u << b);
            arcs[b] &= ~(1u << a);
        }
    // An arc from a stack no arc enters, or into one no arc leaves, is on no cycle.
    unsigned entered = 0;
    unsigned left = 0;
    for (int a = 0; a < n; ++a) {
        entered |= arcs[a];
        left |= arcs[a] != 0 ? 1u << a : 0u;
    }
    while (entered != left) {
        const unsigned onCycles = entered & left;
        const unsigned from = left;
        entered = 0;
        left = 0;
        for (unsigned m = from; m != 0; m &= m - 1) {
            const int a = std::countr_zero(m);
            arcs[a] = onCycles >> a & 1u ? arcs[a] & onCycles : 0;
            entered |= arcs[a];
            left |= arcs[a] != 0 ? 1u << a : 0u;
        }
    }
    return cycles;
}

}  // namespace

int crossedRuns(const unsigned* longRuns, int n) {
    unsigned arcs[kMaxStacks];
    unsigned any = 0;
    for (int a = 0; a < n; ++a) {
        arcs[a] = longRuns[a];
        any |= arcs[a];
    }
    if (any == 0) return 0;
    const int cycles = takeShortCycles(arcs, n);
    return cycles + mostCycles(arcs, n);
}

RunGraph RunGraph::of(const unsigned* longRuns, int n) {
    RunGraph g;
    for (int a = 0; a < n && a < 7; ++a) g.low |= static_cast<uint64_t>(longRuns[a]) << (9 * a);
    for (int a = 7; a < n; ++a) g.high |= static_cast<uint64_t>(longRuns[a]) << (9 * (a - 7));
    return g;
}

namespace {

std::size_t slotOf(const RunGraph& g, int bits) {
    return static_cast<std::size_t>(
        ((g.low ^ g.high * 0xff51afd7ed558ccdULL) * 0x9e3779b97f4a7c15ULL) >> (64 - bits));
}

}  // namespace

int StackBoundCache::crossed(const RunGraph& g, int n) {
    if (g.empty()) return 0;
    GraphSlot& s = graphs_[slotOf(g, kGraphBits)];
    if (s.low != g.low || s.high != g.high) {
        s.low = g.low;
        s.high = g.high;
        unsigned arcs[kMaxStacks];
        for (int a = 0; a < n; ++a) arcs[a] = g.at(a);
        s.cycles = takeShortCycles(arcs, n);
        const RunGraph core = RunGraph::of(arcs, n);
        if (!core.empty()) {
            GraphSlot& c = cores_[slotOf(core, kCoreBits)];
            if (c.low != core.low || c.high != core.high) {
                c.low = core.low;
                c.high = core.high;
                c.cycles = mostCycles(arcs, n);
            }
            s.cycles += c.cycles;
        }
    }
    return s.cycles;
}

int stackCosts(const PackedPosition& p, int* cost, unsigned* longRuns) {
    int sum = 0;
    for (int s = 0; s < p.colors(); ++s) {
        const StackBound b = stackBound(p.word(s), p.height(s), s + 1);
        cost[s] = b.cost;
        longRuns[s] = b.longRuns;
        sum += b.cost;
    }
    return sum;
}

int lowerBound(const PackedPosition& p) {
    int cost[kMaxStacks];
    unsigned longRuns[kMaxStacks];
    const int sum = stackCosts(p, cost, longRuns);
    return sum + crossedRuns(longRuns, p.colors());
}

namespace {

// Calls visit(move, src, dst, crossed) on the moves of p that lower the bound, with what the two
// stacks and the crossings are after the move, until a call returns true; returns whether one did.
template <class Visit>
bool anyGainingMove(const PackedPosition& p, const int* cost, const unsigned* longRuns, int crossed,
                    StackBoundCache& cache, Visit visit) {
    const ChildBound child(p, cost, longRuns, crossed, cache);
    StackBound srcAfter;
    return p.forEachMove(
        [&](int src, int count) {
            if (cost[src] == 0) return false;
            srcAfter = child.source(src, count);
            // A long run that goes may uncross a pair: one more at most.
            return cost[src] - srcAfter.cost + (srcAfter.longRuns != longRuns[src] ? 1 : 0) > 0;
        },
        [&](const PackedMove& m) {
            const StackBound dstAfter = child.destination(m);
            const int crossedAfter = child.crossed(m, srcAfter, dstAfter);
            return child.change(m, srcAfter, dstAfter, crossedAfter) < 0 &&
                   visit(m, srcAfter, dstAfter, crossedAfter);
        });
}

}  // namespace

bool hasGainingMove(const PackedPosition& p, const int* cost, const unsigned* longRuns, int crossed,
                    StackBoundCache& cache) {
    return anyGainingMove(p, cost, longRuns, crossed, cache,
                          [](const PackedMove&, StackBound, StackBound, int) { return true; });
}

bool hasGainingPair(const PackedPosition& p, const int* cost, const unsigned* longRuns, int crossed,
                    int bound, StackBoundCache& cache) {
    if (bound == 1) {
        return hasGainingMove(p, cost, longRuns, crossed, cache);  // the move that gains solves
    }
    PackedPosition next = p;
    int nextCost[kMaxStacks];
    unsigned nextRuns[kMaxStacks];
    for (int s = 0; s < p.colors(); ++s) {
        nextCost[s] = cost[s];
        nextRuns[s] = longRuns[s];
    }
    return anyGainingMove(p, cost, longRuns, crossed, cache,
                          [&](const PackedMove& m, StackBound src, StackBound dst, int after) {
                              next.apply(m);
                              const uint64_t hash = positionHash(next);
                              int gains = cache.gains(hash);
                              if (gains < 0) {
                                  nextCost[m.src] = src.cost;
                                  nextCost[m.dst] = dst.cost;
                                  nextRuns[m.src] = src.longRuns;
                                  nextRuns[m.dst] = dst.longRuns;
                                  gains = hasGainingMove(next, nextCost, nextRuns, after, cache);
                                  cache.rememberGains(hash, gains != 0);
                                  nextCost[m.src] = cost[m.src];
                                  nextCost[m.dst] = cost[m.dst];
                                  nextRuns[m.src] = longRuns[m.src];
                                  nextRuns[m.dst] = longRuns[m.dst];
                              }
                              next.undo(m);
                              return gains != 0;
                          });
}

namespace {

// The bound of p with one move more where `gains` says no line lowers it.
template <class Gains>
int withLookahead(const PackedPosition& p, Gains gains) {
    int cost[kMaxStacks] = {};
    unsigned longRuns[kMaxStacks] = {};
    const int stacks = stackCosts(p, cost, longRuns);
    const int crossed = crossedRuns(longRuns, p.colors());
    const int sum = stacks + crossed;
    if (sum == 0) return 0;
    // Its entries depend on positions only: one a thread serves every call.
    thread_local const auto cache = std::make_unique<StackBoundCache>();
    return gains(cost, longRuns, crossed, sum, *cache) ? sum : sum + 1;
}

}  // namespace

int lookaheadLowerBound(const PackedPosition& p) {
    return withLookahead(
        p, [&](const int* cost, const unsigned* runs, int crossed, int, StackBoundCache& c) {
            return hasGainingMove(p, cost, runs, crossed, c);
        });
}

int pairLookaheadLowerBound(const PackedPosition& p) {
    return withLookahead(
        p, [&](const int* cost, const unsigned* runs, int crossed, int sum, StackBoundCache& c) {
            return hasGainingPair(p, cost, runs, crossed, sum, c);
        });
}

}  // namespace bt
