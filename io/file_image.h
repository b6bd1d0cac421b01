// The 624-byte image of a puzzle file and the byte cursor that writes and reads its fields.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bt {

inline constexpr int kFileWords = 156;
inline constexpr int kFileBytes = kFileWords * 4;
inline constexpr int kChecksumWord = kFileWords - 1;

// Byte p of the file is bits 8*(p mod 4) .. 8*(p mod 4)+7 of word p div 4, so the words written
// little-endian give the bytes in order. The cursor routines never touch a byte past 623: a put
// there is dropped and a get there reads 0, without moving the cursor further.
struct FileImage {
    uint32_t fileBuffer[kFileWords] = {};
    uint16_t bytePos = 0;

    void clear();
    // ORs b into byte bytePos, which must still be zero, and advances the cursor.
    void putByte(uint8_t b);
    // A length byte, then the characters; text beyond 255 characters is not written.
    void putString(std::string_view s);
    uint8_t getByte();
    std::string getString();

    // Of words 0..154; it depends only on their exclusive-or.
    uint32_t computeChecksum() const;

    std::array<uint8_t, kFileBytes> bytes() const;
    static FileImage fromBytes(std::span<const uint8_t, kFileBytes> data);
};

}  // namespace bt
