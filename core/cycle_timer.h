// Fine-grained time spans: the processor's cycle counter, calibrated against a millisecond tick.
#pragma once

#include <cstdint>
#include <functional>

namespace bt {

// Counter ticks per microsecond; 0 until calibrateCycleCounter has run.
extern double ticksPerMicrosecond;

int64_t readCycleCounter();
uint32_t readTickCount();  // milliseconds of a monotonic clock, wrapping at 2^32

using TickClock = std::function<uint32_t()>;
using CycleClock = std::function<int64_t()>;

// Busy-waits about half a second and sets ticksPerMicrosecond; returns it.
double calibrateCycleCounter();
double calibrateCycleCounter(const TickClock& tickCount, const CycleClock& cycleCounter);

// cycles / (rate x 1000) and cycles x 0.001 / rate, truncated; 0 without a rate.
int64_t statisticsMilliseconds(int64_t cycles, double rate);
int64_t reportMilliseconds(int64_t cycles, double rate);

}  // namespace bt
