// Numbered deals: start positions of a level's size, the same for a number on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game_state.h"

namespace bt {

// Deal 0 is the level's own start; deals 1..kMaxDeal are dealt by number.
inline constexpr uint32_t kMaxDeal = 16'777'215;

// The blocks of stack 1..colors, bottom first: stack k holds one block of every colour but k.
using DealtStacks = uint8_t[kMaxStacks + 1][kMaxColors];

// Fills `stacks` with deal `deal` (1..kMaxDeal) of `level`. The stream behind it is our own
// (a fixed 64-bit mixer and an unbiased Fisher-Yates shuffle), so a number deals the same start
// whatever the compiler and standard library. Every stack's order is shuffled in turn, stack 1
// first; a start that is not dealable is shuffled again from where the stream stands.
void dealStacks(int level, uint32_t deal, DealtStacks& stacks);

// False for a start that no line within the level's default moves limit solves: such a start
// is never dealt. Known only at 3 and 4 colours, where 2 of 8 and 84 of 1,296 starts are such.
bool dealable(int level, const DealtStacks& stacks);

// A calendar date; valid() checks it against the Gregorian calendar.
struct DealDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool valid() const;
};

// The deal of the day `date` (UTC) for `level`: the same for everyone that day.
uint32_t dayDeal(int level, DealDate date);

// "YYYY-MM-DD", or nothing when the text is not such a date.
std::optional<DealDate> parseDealDate(std::string_view text);

// "5-1234567": a deal's name, the level before the number.
std::string dealName(int level, uint32_t deal);

}  // namespace bt
