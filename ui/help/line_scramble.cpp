// Scrambling and descrambling of help lines.
#include "ui/help/line_scramble.h"

namespace bt {

// The entries must be distinct and below 14, or bits would collide or fall outside the pair. Both
// functions use this table, so changing it makes lines already stored unreadable.
const std::array<uint8_t, 8> bitPositions = {11, 3, 7, 0, 13, 5, 9, 2};

std::string descramble(std::string_view stored) {
    const size_t pairs = stored.size() / 2;
    std::string plain;
    plain.reserve(pairs);
    for (size_t k = 0; k < pairs; ++k) {
        const unsigned first = static_cast<unsigned char>(stored[2 * k]);
        const unsigned second = static_cast<unsigned char>(stored[2 * k + 1]);
        // Unsigned arithmetic: a code below the base (never in a valid store) wraps harmlessly.
        const unsigned w = ((second - storedCharBase) << 7) | (first - storedCharBase);
        // With codes 21 and 22, w is (2 << 7) | 1 = 257. Its bit 0 is entry 3 of the table and
        // sets c to 8; its bit 8 is in no entry and is dropped.
        unsigned c = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if ((w >> bitPositions[i]) & 1u) c |= 1u << i;
        }
        plain.push_back(static_cast<char>(c));
    }
    return plain;
}

std::string scramble(std::string_view plain) {
    // The start value must not be zero, because the shifts and XORs below would then yield zero
    // forever.
    uint32_t state = 0x2545F491u;
    std::string stored;
    stored.reserve(plain.size() * 2);
    for (char ch : plain) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const unsigned c = static_cast<unsigned char>(ch);
        unsigned w = state & 0x3FFFu;
        for (unsigned i = 0; i < 8; ++i) {
            const unsigned bit = 1u << bitPositions[i];
            w = ((c >> i) & 1u) ? (w | bit) : (w & ~bit);
        }
        // Each half is 0 to 127, so stored codes run from 20 to 147. The low half goes first, as
        // descramble expects.
        stored.push_back(static_cast<char>(w % 128 + storedCharBase));
        stored.push_back(static_cast<char>(w / 128 + storedCharBase));
    }
    return stored;
}

}  // namespace bt
