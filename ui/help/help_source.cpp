// Validation of the readable help text before it is scrambled into the program.
#include "ui/help/help_source.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace bt {

namespace {

// Decodes one UTF-8 character at text[pos]; returns its length, 0 when malformed.
size_t decodeUtf8(std::string_view text, size_t pos, uint32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(pos);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // Sequence length, smallest code point it may carry, payload bits of the lead byte.
    struct Form {
        unsigned leadMin, leadEnd;
        size_t length;
        uint32_t least, payloadMask;
    };
    static constexpr Form forms[] = {
        {0xC0, 0xE0, 2, 0x80, 0x1F}, {0xE0, 0xF0, 3, 0x800, 0x0F}, {0xF0, 0xF8, 4, 0x10000, 0x07}};
    const Form* form = nullptr;
    for (const Form& f : forms) {
        if (lead >= f.leadMin && lead < f.leadEnd) form = &f;
    }
    // A continuation byte (0x80 to 0xBF) in the lead position, or a byte from 0xF8 up, matches no
    // form.
    if (form == nullptr) return 0;
    const size_t length = form->length;
    const uint32_t least = form->least;
    codePoint = lead & form->payloadMask;
    // A sequence cut off by the end of the text is malformed; testing it here keeps the loop below
    // from reading past the end.
    if (pos + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 * 64 + 0x29
        // gives 0xE9.
        codePoint = (codePoint << 6) | (byte(pos + i) & 0x3Fu);
    }
    // Refuses a character written longer than needed: C0 80 decodes to 0, below the least value
    // 0x80 for two bytes.
    return codePoint < least || codePoint > 0x10FFFF ? 0 : length;
}

std::string lineError(size_t lineNumber, const std::string& what) {
    return "line " + std::to_string(lineNumber) + ": " + what;
}

// digits is a minimum width, padded with zeros: 9 with 2 digits gives "09", while 0x1F600 with 4
// still shows all five.
std::string hex(uint32_t value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

}  // namespace

HelpSource readHelpSource(std::string_view text) {
    HelpSource source;
    size_t start = 0;
    // A final line feed adds no empty line: "a" and "a\n" both give one line, "a\n\n" gives two,
    // and an empty text gives none.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Without this, npos + 1 would wrap to 0 below and the loop would start again from the
        // top.
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const size_t lineNumber = source.lines.size() + 1;
        std::string plain;
        for (size_t pos = 0; pos < raw.size();) {
            uint32_t codePoint = 0;
            const size_t length = decodeUtf8(raw, pos, codePoint);
            if (length == 0) {
                // pos counts from 0, the message from 1. Each error returns at once with the
                // earlier lines still in the result, so a caller must look at error first.
                source.error =
                    lineError(lineNumber, "malformed UTF-8 at byte " + std::to_string(pos + 1));
                return source;
            }
            if (codePoint > 0xFF) {
                source.error = lineError(
                    lineNumber, "character U+" + hex(codePoint, 4) + " does not fit in 8 bits");
                return source;
            }
            // A tab is refused here too, as is a carriage return left inside the line.
            if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
                source.error = lineError(lineNumber, "control character 0x" + hex(codePoint, 2));
                return source;
            }
            plain.push_back(static_cast<char>(codePoint));
            pos += length;
        }
        // Counts characters, not UTF-8 bytes: 255 two-byte characters take 510 bytes and still
        // pass.
        if (plain.size() > maxHelpLineLength) {
            source.error =
                lineError(lineNumber, std::to_string(plain.size()) + " characters, at most " +
                                          std::to_string(maxHelpLineLength));
            return source;
        }
        source.lines.push_back(std::move(plain));
    }
    return source;
}

}  // namespace bt
