// The coarser game of runs, searched a few pictures at a time with Tarjan's groups, and what it
// proves remembered.
#include "run_abstraction.h"

#include <algorithm>

namespace bt {
namespace {

// A run's byte: its colour, and kLong when it holds two blocks or more.
constexpr uint8_t kLong = 16;
// Runs a stack of the coarser game may hold; a question that would need more gives up.
constexpr int kMaxRuns = 16;

}  // namespace

struct RunAbstraction::Picture {
    uint8_t run[kMaxStacks][kMaxRuns];  // bottom first
    uint8_t runs[kMaxStacks];
    uint8_t colors;
};

struct RunAbstraction::Node {
    Picture picture;
    Key key;
    int index = 0;
    int low = 0;
    int cursor = 0;  // the next move and outcome to try
    bool pending = false;
};

namespace {

using Picture = RunAbstraction::Picture;
using Key = RunAbstraction::Key;

Picture pictureOf(const PackedPosition& p) {
    Picture s;
    s.colors = static_cast<uint8_t>(p.colors());
    for (int st = 0; st < p.colors(); ++st) {
        int runs = 0;
        const int h = p.height(st);
        for (int i = 0; i < h;) {
            const int c = p.block(st, i);
            int j = i + 1;
            while (j < h && p.block(st, j) == c) ++j;
            s.run[st][runs++] = static_cast<uint8_t>(c | (j - i > 1 ? kLong : 0));
            i = j;
        }
        s.runs[st] = static_cast<uint8_t>(runs);
    }
    return s;
}

Key keyOf(const Picture& s) {
    uint64_t a = 0x9e3779b97f4a7c15ULL;
    uint64_t b = 0xc2b2ae3d27d4eb4fULL;
    for (int st = 0; st < s.colors; ++st) {
        uint64_t word = s.runs[st];
        int bits = 8;
        auto mix = [&] {
            a = (a ^ word) * 0xbf58476d1ce4e5b9ULL;
            a ^= a >> 31;
            b = (b ^ word) * 0x94d049bb133111ebULL;
            b ^= b >> 29;
            word = 0;
            bits = 0;
        };
        for (int r = 0; r < s.runs[st]; ++r) {
            word |= static_cast<uint64_t>(s.run[st][r]) << bits;
            bits += 5;
            if (bits > 58) mix();
        }
        mix();
    }
    return {a | 1, b};
}

bool solved(const Picture& s) {
    for (int st = 0; st < s.colors; ++st) {
        if (s.runs[st] > 1) return false;
        if (s.runs[st] == 1 && (s.run[st][0] & 15) != st + 1) return false;
    }
    return true;
}

int colorOf(uint8_t run) {
    return run & 15;
}
bool isLong(uint8_t run) {
    return (run & kLong) != 0;
}

// Whether a block of colour c may be put on stack d.
bool accepts(const Picture& s, int d, int c) {
    return s.runs[d] == 0 ? c == d + 1 : colorOf(s.run[d][s.runs[d] - 1]) == c;
}

// Puts a run of colour c, long or not, on stack d, which accepts c; false when d is full.
bool put(Picture& s, int d, int c, bool longRun) {
    if (s.runs[d] > 0 && colorOf(s.run[d][s.runs[d] - 1]) == c) {
        s.run[d][s.runs[d] - 1] = static_cast<uint8_t>(c | kLong);
        return true;
    }
    if (s.runs[d] == kMaxRuns) return false;
    s.run[d][s.runs[d]++] = static_cast<uint8_t>(c | (longRun ? kLong : 0));
    return true;
}

// What is left of run `r` of a stack after `taken` blocks (1 or 2) leave it, for outcome
// `left`: 0 none, 1 one block, 2 two or more. False when that cannot be.
bool leaves(uint8_t r, int taken, int left) {
    if (!isLong(r)) return taken == 1 && left == 0;
    if (taken == 1) return left != 0;  // two or more less one
    return true;                       // two or more less two: anything
}

enum class Next { none, picture, full };

// The next picture after `s` by its moves and their outcomes, from `cursor` on.
Next nextPicture(const Picture& s, int& cursor, Picture& out) {
    const int n = s.colors;
    const int end = n * n * 2 * 3;
    while (cursor < end) {
        int c = cursor++;
        const int left = c % 3;
        c /= 3;
        const int count = 2 - c % 2;
        c /= 2;
        const int dst = c % n;
        const int src = c / n;
        if (src == dst || s.runs[src] == 0) continue;
        const int top = s.runs[src] - 1;
        const uint8_t topRun = s.run[src][top];
        // The run that loses blocks and the colour the destination must take.
        int from = top;
        int taken = count;
        if (count == 2 && !isLong(topRun)) {
            if (top == 0) continue;
            from = top - 1;
            taken = 1;
        }
        const uint8_t fromRun = s.run[src][from];
        const int lower = colorOf(fromRun);
        if (!accepts(s, dst, lower) || !leaves(fromRun, taken, left)) continue;
        out = s;
        out.runs[src] = static_cast<uint8_t>(from + (left > 0 ? 1 : 0));
        if (left > 0) out.run[src][from] = static_cast<uint8_t>(lower | (left == 2 ? kLong : 0));
        if (!put(out, dst, lower, taken == 2)) return Next::full;
        if (from != top && !put(out, dst, colorOf(topRun), false)) return Next::full;
        return Next::picture;
    }
    return Next::none;
}

}  // namespace

RunAbstraction::RunAbstraction(int pictures, int rememberBits)
    : pictures_(std::max(1, pictures)),
      rememberBits_(std::clamp(rememberBits, 1, 30)),
      nodes_(new Node[static_cast<std::size_t>(pictures_)]),
      path_(new int[static_cast<std::size_t>(pictures_)]),
      pending_(new int[static_cast<std::size_t>(pictures_)]) {
    while ((1 << seenBits_) < 4 * pictures_) ++seenBits_;
    seen_.reset(new Seen[std::size_t{1} << seenBits_]);
    memory_.reset(new Key[std::size_t{1} << rememberBits_]);
}

RunAbstraction::~RunAbstraction() = default;

RunAbstraction::Known RunAbstraction::recall(const Key& k) const {
    const Key& m = memory_[k.a >> (64 - rememberBits_)];
    if (m.a != k.a || (m.b >> 1) != (k.b >> 1)) return Known::nothing;
    return (m.b & 1) != 0 ? Known::lost : Known::open;
}

void RunAbstraction::remember(const Key& k, Known what) {
    memory_[k.a >> (64 - rememberBits_)] = {k.a, (k.b & ~uint64_t{1}) | (what == Known::lost)};
}

bool RunAbstraction::provesLost(const PackedPosition& p) {
    const Picture root = pictureOf(p);
    if (solved(root)) return false;
    const Key key = keyOf(root);
    const Known known = recall(key);
    if (known != Known::nothing) return known == Known::lost;
    const bool lost = search(root);
    if (!lost) remember(key, Known::open);  // nothing to be proven here within the budget
    return lost;
}

int RunAbstraction::visit(const Key& k) const {
    const std::size_t mask = (std::size_t{1} << seenBits_) - 1;
    for (std::size_t i = k.a >> (64 - seenBits_);; i = (i + 1) & mask) {
        Seen& e = seen_[i];
        if (e.stamp != stamp_) {
            return -1;  // not seen: the caller adds it
        }
        if (e.key == k) return e.node;
    }
}

void RunAbstraction::add(const Picture& s, const Key& k) {
    const int v = count_++;
    Node& n = nodes_[v];
    n.picture = s;
    n.key = k;
    n.index = n.low = v;
    n.cursor = 0;
    n.pending = true;
    pending_[pendingCount_++] = v;
    path_[depth_++] = v;
    const std::size_t mask = (std::size_t{1} << seenBits_) - 1;
    for (std::size_t i = k.a >> (64 - seenBits_);; i = (i + 1) & mask)
        if (seen_[i].stamp != stamp_) {
            seen_[i] = {k, stamp_, v};
            return;
        }
}

// The pictures on the path reach a solved or open picture: nothing is to be proven for them.
bool RunAbstraction::open() {
    for (int d = 0; d < depth_; ++d) remember(nodes_[path_[d]].key, Known::open);
    return false;
}

// Every way out of the picture on top of the path has been followed: where it heads a group,
// the group is lost; the search goes back a step.
void RunAbstraction::leave() {
    Node& n = nodes_[path_[depth_ - 1]];
    if (n.low == n.index) {
        int w;
        do {
            w = pending_[--pendingCount_];
            nodes_[w].pending = false;
            remember(nodes_[w].key, Known::lost);
        } while (w != n.index);
    }
    if (--depth_ > 0) {
        Node& parent = nodes_[path_[depth_ - 1]];
        parent.low = std::min(parent.low, n.low);
    }
}

// Tarjan's groups: a group closed without reaching a solved or open picture is lost, with every
// picture in it, since all their ways out were followed.
bool RunAbstraction::search(const Picture& root) {
    if (++stamp_ == 0) {
        std::fill(seen_.get(), seen_.get() + (std::size_t{1} << seenBits_), Seen{});
        stamp_ = 1;
    }
    count_ = depth_ = pendingCount_ = 0;
    add(root, keyOf(root));
    Picture next;
    while (depth_ > 0) {
        Node& n = nodes_[path_[depth_ - 1]];
        const Next step = nextPicture(n.picture, n.cursor, next);
        if (step == Next::full) return false;
        if (step == Next::none) {
            leave();
            continue;
        }
        if (solved(next)) return open();
        const Key k = keyOf(next);
        const Known known = recall(k);
        if (known == Known::lost) continue;
        if (known == Known::open) return open();
        const int w = visit(k);
        if (w >= 0) {
            if (nodes_[w].pending) n.low = std::min(n.low, nodes_[w].index);
            continue;
        }
        if (count_ == pictures_) return false;
        add(next, k);
    }
    return true;
}

}  // namespace bt
