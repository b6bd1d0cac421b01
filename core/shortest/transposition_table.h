// What the shortest-line search has learnt about positions: a lower bound on the moves each
// still needs, in a table whose address space is reserved once and whose part in use is fitted
// to the question. Threads may look up and store at the same time (fit and clear excepted).
#pragma once

#include <cstddef>
#include <cstdint>

#include "position_key.h"
#include "table_memory.h"

namespace bt {

// A bound this high means the position cannot be solved at all.
inline constexpr int kUnsolvable = 255;

class TranspositionTable {
  public:
    // Entries a bucket holds.
    static constexpr int kWays = 8;

    // Reserves room for about `bytes` (at least one bucket), all of it in use, without taking
    // any memory yet: pages come from the system as they are first written.
    explicit TranspositionTable(std::size_t bytes);
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // The bound stored for the position, 0 when none is known.
    int bound(const PositionKey& k) const;
    // Raises the stored bound to `bound` (kept if higher already). `work` rates the effort
    // behind it (larger keeps the entry longer when the bucket is full).
    void store(const PositionKey& k, int bound, int work);
    // Uses about `bytes` of the room reserved (all of it when `bytes` is larger). A part of
    // another size files positions in other buckets, so what the table held is then forgotten:
    // the part must be cleared by clearSome() before the next lookup. Takes no memory itself.
    void fit(std::size_t bytes);
    // Clears up to `bytes` more of the part in use, taking its memory now, so that no slice of
    // a search waits later for the system to hand out pages, and a large table is made ready a
    // piece at a time by slices that can be stopped. True when the whole part is clear.
    bool clearSome(std::size_t bytes);
    bool ready() const { return clearedBuckets_ == bucketCount_; }
    // Forgets everything at once (the bounds stay true between searches, so this is needed only
    // to measure a search on its own).
    void clear();
    // Entries stored before this give way first when a bucket is full.
    void nextGeneration() { generation_ = generation_ % 255 + 1; }

    std::size_t bytes() const;          // the part in use
    std::size_t reservedBytes() const;  // the most fit() can give it
    std::size_t capacity() const;       // entries
    std::size_t used() const;           // entries in use (counts the whole table)

    // For a checkpoint: the buckets of the part in use, those of them cleared so far (only they
    // hold entries), and the count a part of `bytes` would have (as fit() takes it).
    std::size_t bucketCount() const { return bucketCount_; }
    std::size_t clearedBuckets() const { return clearedBuckets_; }
    std::size_t bucketsFor(std::size_t bytes) const;
    // The entries in use of bucket `bucket` (below clearedBuckets()) into `out` (room for kWays);
    // returns their number.
    int entriesOf(std::size_t bucket, uint64_t* out) const;
    // Puts `count` entries (at most kWays) that entriesOf gave into bucket `bucket` of a ready
    // table, in place of what it holds, as if stored now. False, with nothing changed, when the
    // bucket is out of range or a word is not an entry.
    bool restore(std::size_t bucket, const uint64_t* entries, int count);

    // Brings the position's bucket into the cache ahead of a lookup.
    void prefetch(const PositionKey& k) const { prefetchLine(bucketOf(k)); }

  private:
    // Entries are words laid out as the source file's EntryLayout says.
    struct alignas(64) Bucket {
        uint64_t entry[kWays];
    };

    Bucket* bucketOf(const PositionKey& k) const {
        // The high half of the index scaled to the bucket count (below 2^32 buckets).
        return buckets_ + static_cast<std::size_t>(((k.index >> 32) * bucketCount_) >> 32);
    }

    std::size_t reservedBuckets_ = 0;
    TableMemory memory_;
    Bucket* buckets_ = nullptr;
    std::size_t bucketCount_ = 0;     // in use
    std::size_t clearedBuckets_ = 0;  // of those in use, from the first
    uint64_t generation_ = 1;
};

}  // namespace bt
