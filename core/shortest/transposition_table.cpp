// The transposition table: buckets of one cache line, the weakest entry replaced.
#include "transposition_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace bt {
namespace {

// A check of 0 marks an empty entry; no position gets it.
uint64_t checkOf(const PositionKey& k) {
    return k.check == 0 ? 1 : k.check;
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
}

void TranspositionTable::fit(std::size_t bytes) {
    const std::size_t count = std::clamp<std::size_t>(bytes / sizeof(Bucket), 1, reservedBuckets_);
    if (count == bucketCount_) return;
    // Clearing the part takes its pages now and forgets positions filed under the old size.
    bucketCount_ = count;
    clear();
}

TranspositionTable::~TranspositionTable() {
    munmap(memory_, mappedBytes_);
}

int TranspositionTable::bound(const PositionKey& k) const {
    const uint64_t check = checkOf(k);
    const Bucket& b = *bucketOf(k);
    for (const Entry& e : b.entry)
        if (e.checkLow == static_cast<uint32_t>(check) &&
            e.checkHigh == static_cast<uint32_t>(check >> 32))
            return e.bound;
    return 0;
}

void TranspositionTable::store(const PositionKey& k, int bound, int work) {
    const uint64_t check = checkOf(k);
    Bucket& b = *bucketOf(k);
    Entry* victim = nullptr;
    int victimRank = 1 << 30;
    for (Entry& e : b.entry) {
        if (e.checkLow == static_cast<uint32_t>(check) &&
            e.checkHigh == static_cast<uint32_t>(check >> 32)) {
            if (bound > e.bound) e.bound = static_cast<uint8_t>(bound);
            if (work > e.work) e.work = static_cast<uint8_t>(work);
            e.generation = generation_;
            return;
        }
        const bool empty = e.checkLow == 0 && e.checkHigh == 0;
        const int rank = empty ? -1 : (e.generation == generation_ ? 256 : 0) + e.work;
        if (rank < victimRank) {
            victimRank = rank;
            victim = &e;
        }
    }
    victim->checkLow = static_cast<uint32_t>(check);
    victim->checkHigh = static_cast<uint32_t>(check >> 32);
    victim->bound = static_cast<uint8_t>(bound);
    victim->work = static_cast<uint8_t>(work);
    victim->generation = generation_;
}

void TranspositionTable::clear() {
    std::memset(static_cast<void*>(buckets_), 0, bucketCount_ * sizeof(Bucket));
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
        for (const Entry& e : buckets_[i].entry) n += e.checkLow != 0 || e.checkHigh != 0;
    return n;
}

}  // namespace bt
