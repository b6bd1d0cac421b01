// Reserved room for the shortest search's tables, from the system's virtual memory.
#include "table_memory.h"

#include <sys/mman.h>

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

}  // namespace bt
