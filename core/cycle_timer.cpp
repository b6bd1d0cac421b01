// Cycle counter and its calibration.
#include "cycle_timer.h"

#include <chrono>
#include <cmath>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace bt {

// Measures spans in counter ticks and converts them to milliseconds. Calibration compares the
// cycle counter with the millisecond tick and stores the ratio here; the conversions take their
// rate as an argument and do not read this global.
double ticksPerMicrosecond = 0.0;

int64_t readCycleCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<int64_t>(__rdtsc());
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

uint32_t readTickCount() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

double calibrateCycleCounter() {
    return calibrateCycleCounter(readTickCount, readCycleCounter);
}

double calibrateCycleCounter(const TickClock& tickCount, const CycleClock& cycleCounter) {
    const uint32_t t0 = tickCount();
    // Starting at a tick edge keeps the span independent of how far into a millisecond the call
    // came.
    while (tickCount() == t0) {
    }
    const int64_t c1 = cycleCounter();
    // Elapsed ticks in modular arithmetic: the same mark as t0 + 500, and it still ends when
    // the 32-bit count wraps during the wait.
    while (static_cast<uint32_t>(tickCount() - t0) < 500u) {
    }
    const int64_t c2 = cycleCounter();
    // The factor is 1 / 500,000, so 1,500,000,000 cycles in half a second give 3000 per
    // microsecond.
    ticksPerMicrosecond = static_cast<double>(c2 - c1) * 0.000002;
    return ticksPerMicrosecond;
}

namespace {
int64_t truncated(double ms) {
    // Converting a double outside the int64_t range is undefined, so huge values become the
    // maximum; the negated test also catches NaN, which gives 0.
    if (!(ms > -9.2e18 && ms < 9.2e18)) return ms > 0 ? std::numeric_limits<int64_t>::max() : 0;
    return static_cast<int64_t>(ms);
}
}  // namespace

int64_t statisticsMilliseconds(int64_t cycles, double rate) {
    if (rate <= 0.0) return 0;
    // For example, 6,000,000 cycles at rate 3000 give 2.
    return truncated(static_cast<double>(cycles) / (rate * 1000.0));
}

int64_t reportMilliseconds(int64_t cycles, double rate) {
    if (rate <= 0.0) return 0;
    return truncated(static_cast<double>(cycles) * 0.001 / rate);
}

}  // namespace bt
