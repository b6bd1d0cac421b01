// Calibration of the cycle counter against a millisecond tick, and the conversions.
#include "core/cycle_timer.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

// Simulated time: every read of either clock lets one microsecond pass; the counter runs at
// 3000 ticks per microsecond and the tick count advances in whole steps of `stepMs`.
struct FakeClocks {
    uint64_t startUs;
    uint32_t stepMs;
    uint64_t nowUs = 0;
    uint32_t ticks() {
        const uint64_t ms = (startUs + nowUs++) / 1000;
        return static_cast<uint32_t>(ms / stepMs * stepMs);
    }
    int64_t cycles() { return static_cast<int64_t>(3000 * (startUs + nowUs++)); }
};

TEST(CycleTimer, CalibrationWithFakeClocks) {
    struct Case {
        uint64_t startUs;
        uint32_t stepMs;
        double expected;
    } const cases[] = {
        {5'000'300, 1, 2994.0},
        {5'000'300, 10, 2940.0},
        // The 32-bit tick count wraps during the wait: the calibration still ends, same rate.
        {(uint64_t{1} << 32) * 1000 - 200'000, 1, 2994.0},
        {(uint64_t{1} << 32) * 1000 - 200'000, 10, 2940.0},
    };
    for (const auto& c : cases) {
        FakeClocks clocks{c.startUs, c.stepMs};
        const double rate =
            calibrateCycleCounter([&] { return clocks.ticks(); }, [&] { return clocks.cycles(); });
        EXPECT_NEAR(rate, c.expected, 0.01) << c.startUs << " step " << c.stepMs;
        EXPECT_EQ(ticksPerMicrosecond, rate);
    }
}

TEST(CycleTimer, MillisecondsAreTruncated) {
    struct Case {
        int64_t cycles;
        double rate;
        int64_t ms;
    } const cases[] = {
        {5'000'000'000, 2000.0, 2500}, {0, 2000.0, 0},         {1999, 2000.0, 0},
        {1'999'999, 2000.0, 0},        {2'000'000, 2000.0, 1}, {123, 0.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statisticsMilliseconds(c.cycles, c.rate), c.ms) << c.cycles;
        EXPECT_EQ(reportMilliseconds(c.cycles, c.rate), c.ms) << c.cycles;
    }
}

TEST(CycleTimer, RealCounterAdvances) {
    const int64_t a = readCycleCounter();
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < 100000; ++i) sink = sink + i;
    EXPECT_GT(readCycleCounter(), a);
}

}  // namespace
}  // namespace bt
