// The stored form of a help line: two characters per plain character, bits spread over 14.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bt {

// Entry i names the bit of a pair value that carries bit i of the plain character.
extern const std::array<uint8_t, 8> bitPositions;

// Stored characters have codes from this value up.
inline constexpr int storedCharBase = 20;

// The plain line of a stored line; an odd last stored character is ignored.
std::string descramble(std::string_view stored);

// A stored form of a plain line. The six free bits of each pair are filled from a generator
// restarted on every call, so the same line always gets the same stored form.
std::string scramble(std::string_view plain);

}  // namespace bt
