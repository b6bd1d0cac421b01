// The relabellings of a position onto itself, and Zobrist numbers laid out by symmetry.
#include "symmetry_numbers.h"

#include <array>

namespace bt {
namespace {

// Finds the ways to renumber a position's stacks and colours together that leave it unchanged, and
// lays out fixed hash numbers for them side by side. symmetriesOf runs a backtracking search that
// branches only on stacks still open, while assign follows what each choice forces. setGroup then
// takes such a group and stores, for each place and colour, the numbers of its images.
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
    // Ends the recursion where stacks' blocks refer to each other in a circle: the entry is
    // written before the blocks are followed.
    if (map[s] != 0xff) return map[s] == t;
    if (used & (1u << t)) return false;
    map[s] = static_cast<uint8_t>(t);
    used |= 1u << t;
    // A failure leaves map and used half changed, so a caller that goes on must have passed
    // copies.
    if (p.height(s) != p.height(t)) return false;
    // Colour c goes with stack c - 1: a block 3 facing a block 5 forces stack 2 onto stack 4.
    for (int i = 0; i < p.height(s); ++i)
        if (!assign(p, map, used, p.block(s, i) - 1, p.block(t, i) - 1)) return false;
    return true;
}

void search(const PackedPosition& p, std::array<uint8_t, kMaxStacks> map, unsigned used, int s,
            Relabelling* out, int& count) {
    const int n = p.colors();
    while (s < n && map[s] != 0xff) ++s;
    if (s == n) {
        // One relabelling beyond the room is counted but not stored, which tells "too many" from
        // "just full".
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
    // Too many to hold: the identity alone is still a group, an arbitrary part of them might not
    // be.
    if (count > kMaxSymmetries) return 1;
    int k = 1;
    for (int i = 0; i < count; ++i) {
        bool identity = true;
        for (int s = 0; s < n; ++s) identity = identity && found[i].map[s] == s;
        if (!identity) out[k++] = found[i];
    }
    return k;
}

void SymmetryNumbers::setGroup(const Relabelling* group, int size, int colors, int rows) {
    size_ = size;
    for (int s = 0; s < colors; ++s)
        for (int pos = 0; pos < rows; ++pos)
            for (int c = 1; c <= colors; ++c) {
                // Each place and colour has 2 * size numbers, index ones first: with size 2, stack
                // 0, position 0, colour 1 starts at 4, its check numbers at 6.
                uint64_t* numbers =
                    numbers_ + ((s * kMaxRows + pos) * (kMaxColors + 1) + c) * 2 * size;
                for (int i = 0; i < size; ++i) {
                    const int t = group[i].map[s];
                    const int d = group[i].map[c - 1] + 1;
                    numbers[i] = kZobrist.index[t][pos][d];
                    numbers[size + i] = kZobrist.check[t][pos][d];
                }
            }
}

}  // namespace bt
