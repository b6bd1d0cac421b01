// What every input to the puzzle-file reader must lead to, shared by the fuzzer and its
// regression test: a clear outcome, and a loaded game that replays and searches soundly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bt::fuzz {

// Reads `data` as a puzzle file and checks the outcome; returns an empty string when sound,
// otherwise what was wrong. Inputs longer than 624 bytes use their byte 624 to ask for the
// checksum (bit 0) and the signature (bit 1) to be made right, so the value checks are reached.
std::string checkPuzzleInput(const uint8_t* data, size_t size);

}  // namespace bt::fuzz
