// Zobrist keys shared by symmetric positions, kept up to date move by move.
#include "position_key.h"

namespace bt {

// XOR is its own inverse, so the same call puts a block in or takes it out.
inline void SymmetricKeys::flip(const uint64_t* numbers) {
    const int words = 2 * numbers_->size();
    for (int i = 0; i < words; ++i) words_[i] ^= numbers[i];
}

// Needs setGroup first, as numbers_ starts null. An empty position leaves all words zero.
void SymmetricKeys::reset(const PackedPosition& p) {
    for (uint64_t& w : words_) w = 0;
    for (int s = 0; s < p.colors(); ++s)
        for (int i = 0; i < p.height(s); ++i) flip(numbers_->of(s, i, p.block(s, i)));
}

// Heights are read from p as it stands before m. With src 5 high, dst 1 high and count 2, the
// blocks at 3 and 4 leave and land at 1 and 2.
void SymmetricKeys::toggleInto(SymmetricKeys& out, const PackedPosition& p,
                               const PackedMove& m) const {
    out.numbers_ = numbers_;
    const int words = 2 * numbers_->size();
    const int low = p.height(m.src) - m.count;
    const int land = p.height(m.dst);
    const int lower = p.block(m.src, low);
    const uint64_t* off = numbers_->of(m.src, low, lower);
    const uint64_t* on = numbers_->of(m.dst, land, lower);
    if (m.count == 1) {
        // Word i is read before it is written and no other word is used, which lets out be this
        // object.
        for (int i = 0; i < words; ++i) out.words_[i] = words_[i] ^ off[i] ^ on[i];
        return;
    }
    const int upper = p.block(m.src, low + 1);
    const uint64_t* upperOff = numbers_->of(m.src, low + 1, upper);
    const uint64_t* upperOn = numbers_->of(m.dst, land + 1, upper);
    for (int i = 0; i < words; ++i)
        out.words_[i] = words_[i] ^ off[i] ^ on[i] ^ upperOff[i] ^ upperOn[i];
}

// Gives what toggleInto followed by key() would give; the choice of the least must stay the same
// in both, or one position would get two keys.
PositionKey SymmetricKeys::keyAfter(const PackedPosition& p, const PackedMove& m) const {
    // A one-block move moves no upper block: its numbers are these zeros.
    static constexpr uint64_t kNone[2 * kMaxSymmetries] = {};
    const int size = numbers_->size();
    const int low = p.height(m.src) - m.count;
    const int land = p.height(m.dst);
    const int lower = p.block(m.src, low);
    const uint64_t* off = numbers_->of(m.src, low, lower);
    const uint64_t* on = numbers_->of(m.dst, land, lower);
    const uint64_t* upperOff = kNone;
    const uint64_t* upperOn = kNone;
    if (m.count == 2) {
        const int upper = p.block(m.src, low + 1);
        upperOff = numbers_->of(m.src, low + 1, upper);
        upperOn = numbers_->of(m.dst, land + 1, upper);
    }
    auto after = [&](int i) { return words_[i] ^ off[i] ^ on[i] ^ upperOff[i] ^ upperOn[i]; };
    // The least index picks the symmetry (the group has the identity at least); only its check
    // is worked out.
    int chosen = 0;
    uint64_t least = after(0);
    for (int i = 1; i < size; ++i) {
        const uint64_t index = after(i);
        // Equal indexes are settled by the check, so the order of the symmetries doesn't matter:
        // indexes 7, 4, 4 with checks 1, 9, 5 give {4, 5}.
        if (index < least || (index == least && after(size + i) < after(size + chosen))) {
            chosen = i;
            least = index;
        }
    }
    return {least, after(size + chosen)};
}

PositionKey SymmetricKeys::key() const {
    const int size = numbers_->size();
    const uint64_t* index = words_;
    const uint64_t* check = words_ + size;
    int best = 0;
    for (int i = 1; i < size; ++i)
        if (index[i] < index[best] || (index[i] == index[best] && check[i] < check[best])) best = i;
    // Both halves come from the same symmetry; the least index paired with another symmetry's
    // check would be no key of the position.
    return {index[best], check[best]};
}

}  // namespace bt
