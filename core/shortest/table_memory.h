// Memory for the shortest search's large tables: room reserved at once, pages taken as they are
// first written, and a cache line fetched ahead of a lookup.
#pragma once

#include <cstddef>

namespace bt {

// How a shortest search shares out its memory: the beam search's part of `memoryBytes` (the
// table takes the rest), and the part of the table a level's searches use.
std::size_t beamBytesOf(std::size_t memoryBytes);
std::size_t tableBytesFor(int colors);

// Room of a fixed size, reserved from the system without taking memory: fresh pages come zeroed
// as they are first touched, large pages where the system has them. Throws std::bad_alloc when
// the system cannot reserve the room.
class TableMemory {
  public:
    explicit TableMemory(std::size_t bytes);
    ~TableMemory();
    TableMemory(const TableMemory&) = delete;
    TableMemory& operator=(const TableMemory&) = delete;

    void* data() const { return memory_; }
    std::size_t bytes() const { return bytes_; }

  private:
    void* memory_ = nullptr;
    std::size_t bytes_ = 0;
};

// Brings the cache line at `address` in ahead of a read: the wait for memory then overlaps work.
inline void prefetchLine(const void* address) {
    __builtin_prefetch(address);
}

}  // namespace bt
