// The transposition table: buckets of one cache line, the weakest entry replaced.
#include "transposition_table.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace bt {
namespace {

// One entry is one word, read and written whole, so that threads sharing the table never see one
// position's check with another's bound: bits 0-7 the bound, 8-15 the work, 16-23 the
// generation, 24-63 the low 40 bits of the check (0 for an empty entry).
struct EntryLayout {
    static constexpr int kWorkShift = 8;
    static constexpr int kGenerationShift = 16;
    static constexpr int kCheckShift = 24;
    static constexpr uint64_t kField = 0xff;
    static constexpr uint64_t kCheckMask = (uint64_t{1} << 40) - 1;

    // The check's part of an entry for k; never 0, which marks an empty entry.
    static uint64_t checkOf(const PositionKey& k) {
        const uint64_t check = k.check & kCheckMask;
        return (check == 0 ? 1 : check) << kCheckShift;
    }
    static uint64_t check(uint64_t word) { return word & ~((uint64_t{1} << kCheckShift) - 1); }
    static int bound(uint64_t word) { return static_cast<int>(word & kField); }
    static int work(uint64_t word) { return static_cast<int>(word >> kWorkShift & kField); }
    static uint64_t generation(uint64_t word) { return word >> kGenerationShift & kField; }
    static uint64_t withGeneration(uint64_t word, uint64_t generation) {
        return (word & ~(kField << kGenerationShift)) | generation << kGenerationShift;
    }
    // Nothing is masked here: work and bound must lie in 0 to 255, or they spill into the fields
    // above. Generation 2, work 3 and bound 12 fill the low 24 bits as 0x02030c.
    static uint64_t entry(uint64_t check, uint64_t generation, int work, int bound) {
        return check | generation << kGenerationShift | static_cast<uint64_t>(work) << kWorkShift |
               static_cast<uint64_t>(bound);
    }
};

// Relaxed order is enough, as a word carries its whole entry and no other data is read on the
// strength of it.
uint64_t load(const uint64_t& e) {
    return std::atomic_ref<const uint64_t>(e).load(std::memory_order_relaxed);
}

void save(uint64_t& e, uint64_t value) {
    std::atomic_ref<uint64_t>(e).store(value, std::memory_order_relaxed);
}

}  // namespace

// The upper clamp of 2^31 buckets keeps bucketOf's product of a 32-bit number and the count within
// 64 bits. reservedBuckets_ is declared before memory_, so it is set by the time the room is sized
// from it.
TranspositionTable::TranspositionTable(std::size_t bytes)
    : reservedBuckets_(std::clamp<std::size_t>(bytes / sizeof(Bucket), 1, std::size_t{1} << 31)),
      memory_(reservedBuckets_ * sizeof(Bucket)) {
    buckets_ = static_cast<Bucket*>(memory_.data());
    bucketCount_ = reservedBuckets_;
    clearedBuckets_ = bucketCount_;  // fresh pages read as zero
}

std::size_t TranspositionTable::bucketsFor(std::size_t bytes) const {
    return std::clamp<std::size_t>(bytes / sizeof(Bucket), 1, reservedBuckets_);
}

void TranspositionTable::fit(std::size_t bytes) {
    const std::size_t count = bucketsFor(bytes);
    // An equal count returns early, so the entries and the progress of an unfinished clearing
    // survive a repeated call.
    if (count == bucketCount_) return;
    bucketCount_ = count;
    clearedBuckets_ = 0;
}

bool TranspositionTable::clearSome(std::size_t bytes) {
    // At least one bucket is asked for, so even a tiny `bytes` makes progress, and at most those
    // left are cleared: with 10 to go, 1024 bytes asks for 16 and clears 10. On a ready table the
    // count is 0.
    const std::size_t count =
        std::min(std::max<std::size_t>(bytes / sizeof(Bucket), 1), bucketCount_ - clearedBuckets_);
    std::memset(static_cast<void*>(buckets_ + clearedBuckets_), 0, count * sizeof(Bucket));
    clearedBuckets_ += count;
    return ready();
}

TranspositionTable::~TranspositionTable() = default;

int TranspositionTable::bound(const PositionKey& k) const {
    const uint64_t check = EntryLayout::checkOf(k);
    const Bucket& b = *bucketOf(k);
    for (const uint64_t& e : b.entry) {
        // Loaded once, so the check compared and the bound returned belong to the same entry even
        // while another thread stores.
        const uint64_t word = load(e);
        if (EntryLayout::check(word) == check) return EntryLayout::bound(word);
    }
    return 0;
}

// Two threads storing into one bucket at once may overwrite each other's entry; what stays is
// always a whole entry, and a bound lost is only knowledge lost.
void TranspositionTable::store(const PositionKey& k, int bound, int work) {
    const uint64_t check = EntryLayout::checkOf(k);
    Bucket& b = *bucketOf(k);
    uint64_t* victim = nullptr;
    // Above the highest rank, 511, so the first entry looked at becomes the victim and the pointer
    // is set when the loop ends.
    int victimRank = 1 << 30;
    for (uint64_t& e : b.entry) {
        const uint64_t word = load(e);
        const int oldWork = EntryLayout::work(word);
        if (EntryLayout::check(word) == check) {
            save(e, EntryLayout::entry(check, generation_, std::max(work, oldWork),
                                       std::max(bound, EntryLayout::bound(word))));
            return;
        }
        // Empty entries rank -1, those of other generations 0 to 255 by work, those of the current
        // one 256 to 511. An old entry with work 200 thus gives way before a current one with work
        // 3 (259); on a tie the earlier slot goes.
        const int rank =
            word == 0 ? -1 : (EntryLayout::generation(word) == generation_ ? 256 : 0) + oldWork;
        if (rank < victimRank) {
            victimRank = rank;
            victim = &e;
        }
    }
    save(*victim, EntryLayout::entry(check, generation_, work, bound));
}

int TranspositionTable::entriesOf(std::size_t bucket, uint64_t* out) const {
    int n = 0;
    for (const uint64_t& e : buckets_[bucket].entry) {
        const uint64_t word = load(e);
        if (word != 0) out[n++] = word;
    }
    return n;
}

// An entry holds no part of the index, so lookups find it again only in the same bucket number of
// a table with the same bucket count.
bool TranspositionTable::restore(std::size_t bucket, const uint64_t* entries, int count) {
    if (bucket >= bucketCount_ || !ready() || count < 0 || count > kWays) return false;
    for (int i = 0; i < count; ++i)
        if (EntryLayout::check(entries[i]) == 0) return false;
    Bucket& b = buckets_[bucket];
    // The current generation replaces the saved one, so the entries rank as new in store(); slots
    // past `count` are emptied.
    for (int i = 0; i < kWays; ++i)
        save(b.entry[i], i < count ? EntryLayout::withGeneration(entries[i], generation_) : 0);
    return true;
}

// Also completes a clearing that clearSome() left half done. The writes are plain, not atomic, so
// no other thread may use the table meanwhile.
void TranspositionTable::clear() {
    std::memset(static_cast<void*>(buckets_), 0, bucketCount_ * sizeof(Bucket));
    clearedBuckets_ = bucketCount_;
}

std::size_t TranspositionTable::bytes() const {
    return bucketCount_ * sizeof(Bucket);
}

std::size_t TranspositionTable::reservedBytes() const {
    return memory_.bytes();
}

std::size_t TranspositionTable::capacity() const {
    return bucketCount_ * kWays;
}

std::size_t TranspositionTable::used() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < bucketCount_; ++i)
        for (const uint64_t& e : buckets_[i].entry) n += load(e) != 0;
    return n;
}

}  // namespace bt
