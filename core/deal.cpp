// The deal generator: a counter-based stream of 64-bit numbers, bounded without bias.
#include "deal.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace bt {
namespace {

// The finaliser of SplitMix64: every bit of the input reaches every bit of the output.
constexpr uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// Salts keep the deals' stream apart from the days' stream.
constexpr uint64_t kDealSalt = 0x6272696b6465616cu;
constexpr uint64_t kDaySalt = 0x6272696b64617973u;

class Stream {
  public:
    explicit Stream(uint64_t seed) : state_(mix(seed)) {}

    uint32_t next() {
        state_ += 0x9e3779b97f4a7c15u;
        return static_cast<uint32_t>(mix(state_) >> 32);
    }
    // Uniform in 0..bound-1: draws below 2^32 mod bound are thrown away, so that every
    // remainder is equally likely.
    uint32_t below(uint32_t bound) {
        const uint32_t reject = (0u - bound) % bound;
        uint32_t x = next();
        while (x < reject) x = next();
        return x % bound;
    }

  private:
    uint64_t state_;
};

uint64_t levelSeed(uint64_t salt, int level, uint64_t number) {
    return salt ^ (static_cast<uint64_t>(level) << 56) ^ number;
}

// The starts of 3 and 4 colours that no line within the level's default moves limit solves,
// each written as its digits bottom first, stack after stack ("23 31 12" is 233112), in
// ascending order. The tests check both lists against breadth-first search over every start of
// these sizes; no such start is known at 5 colours and more.
constexpr uint64_t kUnsolvable3[] = {
    233112u,
    321321u,
};
constexpr uint64_t kUnsolvable4[] = {
    234134124213u, 234134214123u, 234134412213u, 234134421123u, 234143412321u, 234314124123u,
    234314124231u, 234314124312u, 234314214321u, 234341241132u, 234341241321u, 234341412123u,
    234341421231u, 234431412312u, 243134421312u, 243143124213u, 243143124321u, 243143214123u,
    243143214312u, 243341412312u, 243413124123u, 243413241123u, 243413412123u, 243413421213u,
    243431124312u, 243431142231u, 243431241321u, 243431421231u, 324134124312u, 324134214132u,
    324134214213u, 324134214321u, 324314124132u, 324314214231u, 324341241123u, 324341241231u,
    324413124312u, 324413142231u, 324413241132u, 324413421213u, 324431124132u, 324431241321u,
    342134142231u, 342134142312u, 342134412132u, 342134421213u, 342143421321u, 342314142132u,
    342314142213u, 342341412132u, 342341421231u, 342413241213u, 342413412132u, 342431124213u,
    342431412312u, 342431421321u, 423143142213u, 423143214213u, 423143412123u, 423143421213u,
    423314142231u, 423314214321u, 423314241132u, 423314412123u, 423341142123u, 423341421231u,
    423413142123u, 423413241213u, 423431124231u, 423431241231u, 432134421321u, 432143142312u,
    432143214321u, 432143241132u, 432143412132u, 432314142312u, 432314214231u, 432341214123u,
    432341412312u, 432341421321u, 432413142132u, 432413214132u, 432431142312u, 432431241321u,
};

uint64_t startCode(int colors, const DealtStacks& stacks) {
    uint64_t code = 0;
    for (int k = 1; k <= colors; ++k)
        for (int m = 0; m < colors - 1; ++m) code = code * 10 + stacks[k][m];
    return code;
}

void shuffle(int colors, Stream& stream, DealtStacks& stacks) {
    for (int k = 1; k <= colors; ++k) {
        uint8_t* blocks = stacks[k];
        int filled = 0;
        for (int c = 1; c <= colors; ++c)
            if (c != k) blocks[filled++] = static_cast<uint8_t>(c);
        for (int i = filled - 1; i > 0; --i) {
            const uint32_t j = stream.below(static_cast<uint32_t>(i + 1));
            const uint8_t kept = blocks[i];
            blocks[i] = blocks[j];
            blocks[j] = kept;
        }
    }
}

}  // namespace

bool dealable(int level, const DealtStacks& stacks) {
    const int colors = levelTable[level].colors;
    const std::span<const uint64_t> unsolvable =
        colors == 3   ? std::span<const uint64_t>(kUnsolvable3)
        : colors == 4 ? std::span<const uint64_t>(kUnsolvable4)
                      : std::span<const uint64_t>();
    return !std::binary_search(unsolvable.begin(), unsolvable.end(), startCode(colors, stacks));
}

void dealStacks(int level, uint32_t deal, DealtStacks& stacks) {
    Stream stream(levelSeed(kDealSalt, level, deal));
    do shuffle(levelTable[level].colors, stream, stacks);
    while (!dealable(level, stacks));
}

bool DealDate::valid() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

uint32_t dayDeal(int level, DealDate date) {
    const auto number = static_cast<uint64_t>(date.year * 10000 + date.month * 100 + date.day);
    Stream stream(levelSeed(kDaySalt, level, number));
    return 1 + stream.below(kMaxDeal);
}

std::optional<DealDate> parseDealDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    DealDate date;
    const auto field = [&](std::size_t at, std::size_t length, int& value) {
        const char* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, first + length, value);
        return ec == std::errc{} && end == first + length && first[0] != '+' && first[0] != '-';
    };
    if (!field(0, 4, date.year) || !field(5, 2, date.month) || !field(8, 2, date.day))
        return std::nullopt;
    if (!date.valid()) return std::nullopt;
    return date;
}

std::string dealName(int level, uint32_t deal) {
    return std::to_string(level) + '-' + std::to_string(deal);
}

}  // namespace bt
