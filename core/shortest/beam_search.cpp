// Beam search: every position of a depth is expanded, the children are ranked by their lower
// bound and only the best `width` of them make the next depth.
#include "beam_search.h"

#include <algorithm>

#include "child_bound.h"
#include "lower_bound.h"
#include "position_key.h"

namespace bt {
namespace {

constexpr int kCandidatesPerSlot = 4;
constexpr int kSeenPerSlot = 8;
constexpr int kDepths = kMoveListSize + 1;

// Blocks of stack s of p that are not in its home run.
int blocksAstray(const PackedPosition& p, int s) {
    return p.height(s) - homeRunLength(p.word(s), p.height(s), s + 1);
}

}  // namespace

BeamSearch::BeamSearch(std::size_t memoryBytes) {
    const std::size_t perSlot = 2 * sizeof(PackedPosition) + kDepths * sizeof(Step) +
                                kCandidatesPerSlot * sizeof(Candidate) +
                                kSeenPerSlot * sizeof(uint64_t);
    capacity_ = static_cast<int>(std::clamp<std::size_t>(memoryBytes / perSlot, 16, 1 << 20));
    const std::size_t candidates = static_cast<std::size_t>(kCandidatesPerSlot) * capacity_;
    std::size_t seenSize = 1;
    while (seenSize < static_cast<std::size_t>(kSeenPerSlot) * capacity_ / 2) seenSize <<= 1;
    seenMask_ = seenSize - 1;
    // Every part starts on a 64-byte boundary of the block, which keeps each type aligned.
    auto rounded = [](std::size_t bytes) { return (bytes + 63) & ~std::size_t{63}; };
    const std::size_t layerBytes = rounded(sizeof(PackedPosition) * capacity_);
    const std::size_t candidateBytes = rounded(sizeof(Candidate) * candidates);
    const std::size_t stepBytes = rounded(sizeof(Step) * kDepths * capacity_);
    const std::size_t seenBytes = rounded(sizeof(uint64_t) * seenSize);
    bytes_ = 2 * layerBytes + candidateBytes + stepBytes + seenBytes;
    storage_.reset(new std::byte[bytes_]);
    std::byte* at = storage_.get();
    layer_ = reinterpret_cast<PackedPosition*>(at);
    nextLayer_ = reinterpret_cast<PackedPosition*>(at += layerBytes);
    candidates_ = reinterpret_cast<Candidate*>(at += layerBytes);
    steps_ = reinterpret_cast<Step*>(at += candidateBytes);
    seen_ = reinterpret_cast<uint64_t*>(at + stepBytes);
    bounds_ = std::make_unique<StackBoundCache>();
}

BeamSearch::~BeamSearch() = default;

void BeamSearch::start(const PackedPosition& root, int maxDepth, int width, uint64_t seed,
                       BeamOrder order) {
    width_ = std::clamp(width, 1, capacity_);
    order_ = order;
    candidateCap_ = kCandidatesPerSlot * width_;
    seed_ = seed;
    maxDepth_ = std::min(maxDepth, kDepths - 1);
    depth_ = 0;
    layer_[0] = root;
    layerSize_ = 1;
    nextParent_ = 0;
    candidateCount_ = 0;
    positions_ = 0;
    lineLength_ = 0;
    std::fill(seen_, seen_ + seenMask_ + 1, 0);
    remember(positionHash(root));
    over_ = root.solved() || maxDepth_ <= 0;
}

bool BeamSearch::seen(uint64_t key) const {
    return seen_[(key >> 1) & seenMask_] == key;
}

void BeamSearch::remember(uint64_t key) {
    seen_[(key >> 1) & seenMask_] = key;
}

// Keeps the best `width_` candidates.
void BeamSearch::select() {
    if (candidateCount_ <= width_) return;
    std::nth_element(candidates_, candidates_ + width_, candidates_ + candidateCount_,
                     [](const Candidate& a, const Candidate& b) {
                         return a.score != b.score ? a.score < b.score : a.key < b.key;
                     });
    candidateCount_ = width_;
}

void BeamSearch::traceLine(uint32_t slot, const PackedMove& last) {
    lineLength_ = depth_ + 1;
    line_[depth_] = last;
    for (int d = depth_; d >= 1; --d) {
        const Step& s = steps_[static_cast<std::size_t>(d) * width_ + slot];
        line_[d - 1] = s.move;
        slot = s.parent;
    }
}

// Expands the positions of the layer from nextParent_ on; true when the layer is done.
bool BeamSearch::expand(int64_t& budget) {
    while (nextParent_ < layerSize_) {
        if (budget <= 0) return false;
        if (expandParent(nextParent_++, budget)) {
            over_ = true;
            return true;
        }
    }
    return true;
}

// The children of the layer's position `parent` join the candidates; true when one is solved,
// its line traced.
bool BeamSearch::expandParent(int parent, int64_t& budget) {
    const PackedPosition& from = layer_[parent];
    const int n = from.colors();
    int cost[kMaxStacks];
    unsigned runs[kMaxStacks] = {};
    int sum = 0;
    for (int s = 0; s < n; ++s) {
        const StackBound b = bounds_->bound(from.word(s), from.height(s), s + 1);
        cost[s] = b.cost;
        runs[s] = b.longRuns;
        sum += b.cost;
    }
    const int crossed = bounds_->crossed(RunGraph::of(runs, n), n);
    const ChildBound child(from, cost, runs, crossed, *bounds_);
    Astray astray;
    for (int s = 0; s < n; ++s) astray.all += astray.stack[s] = blocksAstray(from, s);
    PackedPosition p = from;
    return from.forEachMove(
        [](int, int) { return true; },
        [&](const PackedMove& m) {
            const StackBound src = child.source(m.src, m.count);
            const StackBound dst = child.destination(m);
            const int bound = sum + crossed + child.change(m, src, dst, child.crossed(m, src, dst));
            ++positions_;
            --budget;
            if (bound == 0) {
                traceLine(static_cast<uint32_t>(parent), m);
                return true;
            }
            p.apply(m);
            const uint64_t key = positionHash(p);
            // A position whose bound leaves no line within the depth wastes its place.
            if (depth_ + 1 + bound <= maxDepth_ && !seen(key)) {
                remember(key);
                const uint32_t rank = score(p, m, bound, key, astray);
                if (candidateCount_ == candidateCap_) select();
                candidates_[candidateCount_++] = {key, rank, static_cast<uint32_t>(parent), m};
            }
            p.undo(m);
            return false;
        });
}

// The rank of `child`, reached by m with the lower bound `bound`: lower is better.
uint32_t BeamSearch::score(const PackedPosition& child, const PackedMove& m, int bound,
                           uint64_t key, const Astray& astray) const {
    // Ties are ranked by mixed key bits: a fixed order for one seed.
    const uint64_t mixed = (key ^ seed_) * 0x9e3779b97f4a7c15ULL;
    if (order_ == BeamOrder::bound)
        return static_cast<uint32_t>(bound) << 16 | static_cast<uint32_t>(mixed >> 48);
    const int astrayAfter = astray.all - astray.stack[m.src] - astray.stack[m.dst] +
                            blocksAstray(child, m.src) + blocksAstray(child, m.dst);
    return static_cast<uint32_t>(bound / 3) << 16 | static_cast<uint32_t>(astrayAfter) << 8 |
           static_cast<uint32_t>(mixed >> 56);
}

bool BeamSearch::run(int64_t budget) {
    while (!over_) {
        if (!expand(budget)) return false;
        if (over_) return true;
        select();
        const int next = depth_ + 1;
        for (int i = 0; i < candidateCount_; ++i) {
            const Candidate& c = candidates_[i];
            nextLayer_[i] = layer_[c.parent];
            nextLayer_[i].apply(c.move);
            steps_[static_cast<std::size_t>(next) * width_ + i] = {c.parent, c.move};
        }
        std::swap(layer_, nextLayer_);
        layerSize_ = candidateCount_;
        candidateCount_ = 0;
        nextParent_ = 0;
        depth_ = next;
        if (layerSize_ == 0 || depth_ >= maxDepth_) over_ = true;
    }
    return true;
}

}  // namespace bt
