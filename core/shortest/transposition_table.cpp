// The transposition table: buckets of one cache line, the weakest entry replaced.
#include "transposition_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace bt {
namespace {

constexpr uint64_t kCheckMask = (uint64_t{1} << 40) - 1;

// The check's part of an entry; never 0, which marks an empty entry.
uint64_t checkOf(const PositionKey& k) {
    const uint64_t check = k.check & kCheckMask;
    return (check == 0 ? 1 : check) << 24;
}

uint64_t load(const uint64_t& e) {
    return std::atomic_ref<const uint64_t>(e).load(std::memory_order_relaxed);
}

void save(uint64_t& e, uint64_t value) {
    std::atomic_ref<uint64_t>(e).store(value, std::memory_order_relaxed);
}

}  // namespace

TranspositionTable::TranspositionTable(std::size_t bytes) {
    reservedBuckets_ = std::clamp<std::size_t>(bytes / sizeof(Bucket), 1, std::size_t{1} << 31);
    mappedBytes_ = reservedBuckets_ * sizeof(Bucket);
    // Fresh pages come zeroed from the system as they are first touched. Large pages spare the
    // address translation a miss on nearly every lookup in a large table.
    memory_ = mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory_ == MAP_FAILED) throw std::bad_alloc();
    madvise(memory_, mappedBytes_, MADV_HUGEPAGE);
    buckets_ = static_cast<Bucket*>(memory_);
    bucketCount_ = reservedBuckets_;
    clearedBuckets_ = bucketCount_;  // fresh pages read as zero
}

void TranspositionTable::fit(std::size_t bytes) {
    const std::size_t count = std::clamp<std::size_t>(bytes / sizeof(Bucket), 1, reservedBuckets_);
    if (count == bucketCount_) return;
    bucketCount_ = count;
    clearedBuckets_ = 0;
}

bool TranspositionTable::clearSome(std::size_t bytes) {
    const std::size_t count =
        std::min(std::max<std::size_t>(bytes / sizeof(Bucket), 1), bucketCount_ - clearedBuckets_);
    std::memset(static_cast<void*>(buckets_ + clearedBuckets_), 0, count * sizeof(Bucket));
    clearedBuckets_ += count;
    return ready();
}

TranspositionTable::~TranspositionTable() {
    munmap(memory_, mappedBytes_);
}

int TranspositionTable::bound(const PositionKey& k) const {
    const uint64_t check = checkOf(k);
    const Bucket& b = *bucketOf(k);
    for (const uint64_t& e : b.entry) {
        const uint64_t word = load(e);
        if ((word & ~uint64_t{0xff'ffff}) == check) return static_cast<int>(word & 0xff);
    }
    return 0;
}

// Two threads storing into one bucket at once may overwrite each other's entry; what stays is
// always a whole entry, and a bound lost is only knowledge lost.
void TranspositionTable::store(const PositionKey& k, int bound, int work) {
    const uint64_t check = checkOf(k);
    Bucket& b = *bucketOf(k);
    uint64_t* victim = nullptr;
    int victimRank = 1 << 30;
    for (uint64_t& e : b.entry) {
        const uint64_t word = load(e);
        const int oldBound = static_cast<int>(word & 0xff);
        const int oldWork = static_cast<int>(word >> 8 & 0xff);
        if ((word & ~uint64_t{0xff'ffff}) == check) {
            save(e, check | generation_ << 16 |
                        static_cast<uint64_t>(std::max(work, oldWork)) << 8 |
                        static_cast<uint64_t>(std::max(bound, oldBound)));
            return;
        }
        const int rank = word == 0 ? -1 : ((word >> 16 & 0xff) == generation_ ? 256 : 0) + oldWork;
        if (rank < victimRank) {
            victimRank = rank;
            victim = &e;
        }
    }
    save(*victim, check | generation_ << 16 | static_cast<uint64_t>(work) << 8 |
                      static_cast<uint64_t>(bound));
}

void TranspositionTable::clear() {
    std::memset(static_cast<void*>(buckets_), 0, bucketCount_ * sizeof(Bucket));
    clearedBuckets_ = bucketCount_;
}

std::size_t TranspositionTable::bytes() const {
    return bucketCount_ * sizeof(Bucket);
}

std::size_t TranspositionTable::reservedBytes() const {
    return mappedBytes_;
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
