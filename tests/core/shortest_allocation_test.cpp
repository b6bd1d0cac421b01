// The shortest-line search takes its memory when it is made and none while it searches: every
// call of operator new in this test program is counted.
#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace bt
