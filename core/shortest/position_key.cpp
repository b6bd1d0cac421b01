// Symmetries of a position and the Zobrist keys that are shared by symmetric positions.
#include "position_key.h"

#include <array>

namespace bt {
namespace {

constexpr int kPositions = kMaxRows;
constexpr int kColors = kMaxColors + 1;

constexpr uint64_t splitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

struct Zobrist {
    uint64_t index[kMaxStacks][kPositions][kColors];
    uint64_t check[kMaxStacks][kPositions][kColors];
};

// Fixed numbers, so that keys and the positions counts that depend on them repeat run by run.
constexpr Zobrist makeZobrist() {
    Zobrist z{};
    uint64_t state = 0x5eed'b10c'7013'e125ULL;
    for (auto& a : z.index)
        for (auto& b : a)
            for (auto& c : b) c = splitMix(state);
    for (auto& a : z.check)
        for (auto& b : a)
            for (auto& c : b) c = splitMix(state);
    return z;
}

constexpr Zobrist kZobrist = makeZobrist();

// Tries to extend the partial relabelling `map` (0xff = open) so that stack s goes to stack t;
// every block of s then names the colour it must become.
bool assign(const PackedPosition& p, std::array<uint8_t, kMaxStacks>& map, unsigned& used, int s,
            int t) {
    if (map[s] != 0xff) return map[s] == t;
    if (used & (1u << t)) return false;
    map[s] = static_cast<uint8_t>(t);
    used |= 1u << t;
    if (p.height(s) != p.height(t)) return false;
    for (int i = 0; i < p.height(s); ++i)
        if (!assign(p, map, used, p.block(s, i) - 1, p.block(t, i) - 1)) return false;
    return true;
}

void search(const PackedPosition& p, std::array<uint8_t, kMaxStacks> map, unsigned used, int s,
            Relabelling* out, int& count) {
    const int n = p.colors();
    while (s < n && map[s] != 0xff) ++s;
    if (s == n) {
        if (count < kMaxSymmetries + 1) {
            if (count < kMaxSymmetries)
                for (int k = 0; k < n; ++k) out[count].map[k] = map[k];
            ++count;
        }
        return;
    }
    for (int t = 0; t < n && count <= kMaxSymmetries; ++t) {
        auto m = map;
        unsigned u = used;
        if (assign(p, m, u, s, t)) search(p, m, u, s + 1, out, count);
    }
}

}  // namespace

int symmetriesOf(const PackedPosition& p, Relabelling out[kMaxSymmetries]) {
    const int n = p.colors();
    for (int k = 0; k < n; ++k) out[0].map[k] = static_cast<uint8_t>(k);
    int count = 0;
    Relabelling found[kMaxSymmetries];
    std::array<uint8_t, kMaxStacks> map;
    map.fill(0xff);
    search(p, map, 0, 0, found, count);
    if (count > kMaxSymmetries) return 1;
    int k = 1;
    for (int i = 0; i < count; ++i) {
        bool identity = true;
        for (int s = 0; s < n; ++s) identity = identity && found[i].map[s] == s;
        if (!identity) out[k++] = found[i];
    }
    return k;
}

void SymmetricKeys::setGroup(const Relabelling* group, int size) {
    size_ = size;
    for (int i = 0; i < size; ++i) group_[i] = group[i];
}

inline void SymmetricKeys::flip(int stack, int pos, int color) {
    for (int i = 0; i < size_; ++i) {
        const int s = group_[i].map[stack];
        const int c = group_[i].map[color - 1] + 1;
        index_[i] ^= kZobrist.index[s][pos][c];
        check_[i] ^= kZobrist.check[s][pos][c];
    }
}

void SymmetricKeys::reset(const PackedPosition& p) {
    for (int i = 0; i < size_; ++i) index_[i] = check_[i] = 0;
    for (int s = 0; s < p.colors(); ++s)
        for (int i = 0; i < p.height(s); ++i) flip(s, i, p.block(s, i));
}

void SymmetricKeys::toggle(const PackedPosition& p, const PackedMove& m) {
    const int low = p.height(m.src) - m.count;
    const int land = p.height(m.dst);
    for (int i = 0; i < m.count; ++i) {
        const int c = p.block(m.src, low + i);
        flip(m.src, low + i, c);
        flip(m.dst, land + i, c);
    }
}

PositionKey SymmetricKeys::keyAfter(const PackedPosition& p, const PackedMove& m) const {
    const int low = p.height(m.src) - m.count;
    const int land = p.height(m.dst);
    const int c0 = p.block(m.src, low);
    const int c1 = m.count == 2 ? p.block(m.src, low + 1) : 0;
    // The least index picks the symmetry; only its check is worked out.
    auto indexAfter = [&](int i) {
        const Relabelling& r = group_[i];
        const int src = r.map[m.src];
        const int dst = r.map[m.dst];
        const int a = r.map[c0 - 1] + 1;
        uint64_t index = index_[i] ^ kZobrist.index[src][low][a] ^ kZobrist.index[dst][land][a];
        if (c1 != 0) {
            const int b = r.map[c1 - 1] + 1;
            index ^= kZobrist.index[src][low + 1][b] ^ kZobrist.index[dst][land + 1][b];
        }
        return index;
    };
    auto checkAfter = [&](int i) {
        const Relabelling& r = group_[i];
        const int src = r.map[m.src];
        const int dst = r.map[m.dst];
        const int a = r.map[c0 - 1] + 1;
        uint64_t check = check_[i] ^ kZobrist.check[src][low][a] ^ kZobrist.check[dst][land][a];
        if (c1 != 0) {
            const int b = r.map[c1 - 1] + 1;
            check ^= kZobrist.check[src][low + 1][b] ^ kZobrist.check[dst][land + 1][b];
        }
        return check;
    };
    PositionKey best{indexAfter(0), 0};
    int chosen = 0;
    for (int i = 1; i < size_; ++i) {
        const uint64_t index = indexAfter(i);
        if (index < best.index) {
            best.index = index;
            chosen = i;
        } else if (index == best.index && checkAfter(i) < checkAfter(chosen)) {
            chosen = i;
        }
    }
    best.check = checkAfter(chosen);
    return best;
}

PositionKey SymmetricKeys::key() const {
    int best = 0;
    for (int i = 1; i < size_; ++i)
        if (index_[i] < index_[best] || (index_[i] == index_[best] && check_[i] < check_[best]))
            best = i;
    return {index_[best], check_[best]};
}

}  // namespace bt
