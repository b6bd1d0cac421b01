// Reserved room for the shortest search's tables, and how the search shares out its memory.
#include "table_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace bt {

TableMemory::TableMemory(std::size_t bytes) : bytes_(bytes) {
    memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory_ == MAP_FAILED) throw std::bad_alloc();
    // Large pages spare the address translation a miss on nearly every lookup in a large table.
    madvise(memory_, bytes_, MADV_HUGEPAGE);
}

TableMemory::~TableMemory() {
    munmap(memory_, bytes_);
}

// Beam search takes a part of the memory, the table the rest.
std::size_t beamBytesOf(std::size_t memoryBytes) {
    return std::min<std::size_t>(memoryBytes / 8, std::size_t{32} << 20);
}

// The table a level's searches fill: the positions they learn about grow about fourfold a colour
// (measured on levels 1 to 5); more only spreads them thinner. Level 5's proof looks at as many
// positions with 64 MiB as with 256, and at 0.7 % more with 32, yet ends sooner with 32: a
// smaller table is cleared sooner and misses the processor's caches less.
std::size_t tableBytesFor(int colors) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    switch (colors) {
        case 3:
            return kMiB;
        case 4:
            return 2 * kMiB;
        case 5:
            return 8 * kMiB;
        case 6:
            return 32 * kMiB;
        case 7:
            return 32 * kMiB;
        case 8:
            return 2048 * kMiB;
        default:
            return 4096 * kMiB;
    }
}

}  // namespace bt
