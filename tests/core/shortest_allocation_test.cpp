// The shortest-line search allocates when it is made and never while it searches (every call of
// operator new in this test program is counted), and takes memory only as a level needs it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/shortest/position_verdict.h"
#include "core/shortest/shortest_search.h"
#include "game_fixture.h"

namespace {
std::atomic<long> allocations{0};

// Out of line, so that the compiler does not pair the library's free with operator new.
[[gnu::noinline]] void release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}

namespace bt {
namespace {

TEST(ShortestSearchMemory, NothingIsAllocatedWhileSearching) {
    ShortestSearch search(std::size_t{32} << 20);
    const Game level4 = test::newGame(4);
    const Game level6 = test::newGame(6);
    const long before = allocations.load();
    search.start(level4);
    while (search.run(10'000) == ShortestOutcome::searching) {
    }
    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(search.line().length, 37);
    search.start(level6);
    search.run(300'000);
    EXPECT_EQ(allocations.load(), before);
    const PositionVerdict v = judgePosition(search, level4, {200'000, 0, nullptr});
    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(v.verdict, Verdict::solvable);
}

// The memory the process holds, in bytes.
std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    unsigned long pages = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * 4096 : 0;
}

// A search with room for 2 GiB holds next to nothing until it searches, and then about what
// its level needs.
TEST(ShortestSearchMemory, TakesMemoryAsTheLevelNeedsIt) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::size_t before = residentBytes();
    ASSERT_GT(before, 0u);
    ShortestSearch search(2048 * kMiB);
    EXPECT_LT(residentBytes(), before + 16 * kMiB);
    search.start(test::newGame(1));
    while (search.run() == ShortestOutcome::searching) {
    }
    EXPECT_LT(residentBytes(), before + 16 * kMiB);
    search.start(test::newGame(4));
    while (search.run() == ShortestOutcome::searching) {
    }
    EXPECT_EQ(search.line().length, 37);
    EXPECT_LT(residentBytes(), before + 128 * kMiB);
    EXPECT_LT(search.memoryBytes(), 128 * kMiB);
}

}  // namespace
}  // namespace bt
