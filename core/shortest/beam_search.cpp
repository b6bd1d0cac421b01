// Beam search: every position of a depth is expanded, the children are ranked by their lower
// bound and only the best `width` of them make the next depth.
#include "beam_search.h"

#include <algorithm>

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
    PackedMove moves[kMaxPositionMoves];
    while (nextParent_ < layerSize_) {
        if (budget <= 0) return false;
        const int parent = nextParent_++;
        PackedPosition p = layer_[parent];
        // A move changes two stacks: the child's bound is the parent's with those two, and the
        // cycles of long runs where the move changes a stack's long runs.
        const int n = p.colors();
        StackBound part[kMaxStacks];
        unsigned runs[kMaxStacks];
        int sum = 0;
        for (int s = 0; s < n; ++s) {
            part[s] = bounds_->bound(p.word(s), p.height(s), s + 1);
            runs[s] = part[s].longRuns;
            sum += part[s].cost;
        }
        const RunGraph graph = RunGraph::of(runs, n);
        const int crossed = bounds_->crossed(graph, n);
        int astray[kMaxStacks];
        int allAstray = 0;
        for (int s = 0; s < n; ++s) allAstray += astray[s] = blocksAstray(p, s);
        const int count = p.legalMoves(moves);
        for (int i = 0; i < count; ++i) {
            const PackedMove& m = moves[i];
            p.apply(m);
            ++positions_;
            --budget;
            const StackBound src = bounds_->bound(p.word(m.src), p.height(m.src), m.src + 1);
            const StackBound dst = bounds_->bound(p.word(m.dst), p.height(m.dst), m.dst + 1);
            int crossedAfter = crossed;
            if (src.longRuns != runs[m.src] || dst.longRuns != runs[m.dst]) {
                crossedAfter = bounds_->crossed(graph.with(m.src, runs[m.src], src.longRuns)
                                                    .with(m.dst, runs[m.dst], dst.longRuns),
                                                n);
            }
            const int bound =
                sum - part[m.src].cost - part[m.dst].cost + src.cost + dst.cost + crossedAfter;
            if (bound == 0) {
                traceLine(static_cast<uint32_t>(parent), moves[i]);
                over_ = true;
                return true;
            }
            const uint64_t key = positionHash(p);
            // A position whose bound leaves no line within the depth wastes its place.
            if (depth_ + 1 + bound > maxDepth_ || seen(key)) {
                p.undo(moves[i]);
                continue;
            }
            remember(key);
            // Ties are ranked by mixed key bits: a fixed order for one seed.
            const uint64_t mixed = (key ^ seed_) * 0x9e3779b97f4a7c15ULL;
            uint32_t score = 0;
            if (order_ == BeamOrder::bound) {
                score = static_cast<uint32_t>(bound) << 16 | static_cast<uint32_t>(mixed >> 48);
            } else {
                const int astrayAfter = allAstray - astray[m.src] - astray[m.dst] +
                                        blocksAstray(p, m.src) + blocksAstray(p, m.dst);
                score = static_cast<uint32_t>(bound / 3) << 16 |
                        static_cast<uint32_t>(astrayAfter) << 8 |
                        static_cast<uint32_t>(mixed >> 56);
            }
            p.undo(moves[i]);
            if (candidateCount_ == candidateCap_) select();
            candidates_[candidateCount_++] = {key, score, static_cast<uint32_t>(parent), moves[i]};
        }
    }
    return true;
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
