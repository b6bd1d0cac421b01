// A quick search for some line within the moves limit: depth by depth, only a fixed number of
// the most promising positions are carried on. It proves nothing; it puts a line on hand early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "packed_position.h"

namespace bt {

class StackBoundCache;

// How a beam ranks the positions of a depth, the best kept.
enum class BeamOrder : uint8_t {
    // By the lower bound, equal ones in an order fixed by the seed.
    bound,
    // By the lower bound in steps of three, and within a step by the blocks still off their home
    // runs, fewest first; then by the seed. On the larger levels the bound rises and falls by a
    // move or two as runs split and join, and blocks gone home are the steadier sign of
    // progress: such beams meet far shorter lines there, though on the smaller levels the bound
    // alone often meets a shortest one at once.
    progress,
};

class BeamSearch {
  public:
    // Fits its largest width to `memoryBytes`, taken here at once.
    explicit BeamSearch(std::size_t memoryBytes);
    ~BeamSearch();
    BeamSearch(const BeamSearch&) = delete;
    BeamSearch& operator=(const BeamSearch&) = delete;

    // A line of at most `maxDepth` moves from `root`, keeping `width` positions per depth (at
    // most width()), ranked by `order`; `seed` varies the order among positions ranked equal.
    // Takes no memory.
    void start(const PackedPosition& root, int maxDepth, int width, uint64_t seed, BeamOrder order);
    // Works on for about `budget` positions; true when it is over (with or without a line).
    bool run(int64_t budget);

    int64_t positions() const { return positions_; }
    int lineLength() const { return lineLength_; }  // 0: none found
    const PackedMove* line() const { return line_; }
    int width() const { return capacity_; }
    std::size_t memoryBytes() const { return bytes_; }

  private:
    struct Candidate {
        uint64_t key;
        uint32_t score;
        uint32_t parent;
        PackedMove move;
    };
    struct Step {
        uint32_t parent;
        PackedMove move;
    };

    // Blocks off their home runs, on each stack of a position and in all.
    struct Astray {
        int stack[kMaxStacks];
        int all = 0;
    };

    bool expand(int64_t& budget);
    bool expandParent(int parent, int64_t& budget);
    uint32_t score(const PackedPosition& child, const PackedMove& m, int bound, uint64_t key,
                   const Astray& astray) const;
    void select();
    bool seen(uint64_t key) const;
    void remember(uint64_t key);
    void traceLine(uint32_t slot, const PackedMove& last);

    int capacity_ = 0;  // the widest beam the memory holds
    int width_ = 0;
    int candidateCap_ = 0;
    uint64_t seed_ = 0;
    BeamOrder order_ = BeamOrder::bound;
    std::size_t bytes_ = 0;
    // One block for the arrays below, left uninitialised: the system hands out its pages as a
    // search first writes to them, so a narrow beam takes little of it.
    std::unique_ptr<std::byte[]> storage_;
    std::unique_ptr<StackBoundCache> bounds_;  // the children's bounds, two stacks at a time
    PackedPosition* layer_ = nullptr;
    PackedPosition* nextLayer_ = nullptr;
    Candidate* candidates_ = nullptr;
    Step* steps_ = nullptr;  // by depth and slot: how the slot's position was reached
    uint64_t* seen_ = nullptr;
    std::size_t seenMask_ = 0;

    int maxDepth_ = 0;
    int depth_ = 0;  // moves that led to the positions of layer_
    int layerSize_ = 0;
    int nextParent_ = 0;
    int candidateCount_ = 0;
    bool over_ = true;
    int64_t positions_ = 0;
    int lineLength_ = 0;
    PackedMove line_[kMoveListSize + 1];
};

}  // namespace bt
