// Zobrist keys shared by symmetric positions, kept up to date move by move.
#include "position_key.h"

namespace bt {

inline void SymmetricKeys::flip(int stack, int pos, int color) {
    const int size = numbers_->size();
    const uint64_t* numbers = numbers_->of(stack, pos, color);
    for (int i = 0; i < size; ++i) {
        index_[i] ^= numbers[i];
        check_[i] ^= numbers[size + i];
    }
}

void SymmetricKeys::reset(const PackedPosition& p) {
    for (int i = 0; i < numbers_->size(); ++i) index_[i] = check_[i] = 0;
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

void SymmetricKeys::save(Saved& out) const {
    for (int i = 0; i < numbers_->size(); ++i) {
        out.index[i] = index_[i];
        out.check[i] = check_[i];
    }
}

void SymmetricKeys::restore(const Saved& in) {
    for (int i = 0; i < numbers_->size(); ++i) {
        index_[i] = in.index[i];
        check_[i] = in.check[i];
    }
}

PositionKey SymmetricKeys::keyAfter(const PackedPosition& p, const PackedMove& m) const {
    const int size = numbers_->size();
    const int low = p.height(m.src) - m.count;
    const int land = p.height(m.dst);
    const int lower = p.block(m.src, low);
    const uint64_t* off = numbers_->of(m.src, low, lower);
    const uint64_t* on = numbers_->of(m.dst, land, lower);
    uint64_t index[kMaxSymmetries] = {};
    for (int i = 0; i < size; ++i) index[i] = index_[i] ^ off[i] ^ on[i];
    const uint64_t* upperOff = nullptr;
    const uint64_t* upperOn = nullptr;
    if (m.count == 2) {
        const int upper = p.block(m.src, low + 1);
        upperOff = numbers_->of(m.src, low + 1, upper);
        upperOn = numbers_->of(m.dst, land + 1, upper);
        for (int i = 0; i < size; ++i) index[i] ^= upperOff[i] ^ upperOn[i];
    }
    // The least index picks the symmetry; only its check is worked out.
    auto checkAfter = [&](int i) {
        uint64_t check = check_[i] ^ off[size + i] ^ on[size + i];
        if (upperOff != nullptr) check ^= upperOff[size + i] ^ upperOn[size + i];
        return check;
    };
    int chosen = 0;
    for (int i = 1; i < size; ++i)
        if (index[i] < index[chosen] ||
            (index[i] == index[chosen] && checkAfter(i) < checkAfter(chosen)))
            chosen = i;
    return {index[chosen], checkAfter(chosen)};
}

PositionKey SymmetricKeys::key() const {
    int best = 0;
    for (int i = 1; i < numbers_->size(); ++i)
        if (index_[i] < index_[best] || (index_[i] == index_[best] && check_[i] < check_[best]))
            best = i;
    return {index_[best], check_[best]};
}

}  // namespace bt
