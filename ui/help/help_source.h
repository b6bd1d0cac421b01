// Reading the readable help text (UTF-8, one line per line) into 8-bit plain lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bt {

inline constexpr size_t maxHelpLineLength = 255;

struct HelpSource {
    std::vector<std::string> lines;  // one byte per character, Latin-1
    std::string error;               // empty when the text is sound; else "line N: ..."
};

// Splits at line feeds (a carriage return before one is dropped; a final line feed ends the
// last line). A line longer than maxHelpLineLength characters, a character beyond 8 bits,
// a control character or malformed UTF-8 is an error.
HelpSource readHelpSource(std::string_view text);

}  // namespace bt
