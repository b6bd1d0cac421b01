// Byte cursor, checksum and byte order of the puzzle file image.
#include "io/file_image.h"

#include <bit>

namespace bt {

void FileImage::clear() {
    for (auto& w : fileBuffer) w = 0;
    bytePos = 0;
}

void FileImage::putByte(uint8_t b) {
    if (bytePos >= kFileBytes) return;
    // Byte 13 goes to bits 8 to 15 of word 3, whatever the host's byte order.
    fileBuffer[bytePos / 4] |= static_cast<uint32_t>(b) << (8 * (bytePos % 4));
    ++bytePos;
}

void FileImage::putString(std::string_view s) {
    if (s.size() > 255) s = s.substr(0, 255);
    putByte(static_cast<uint8_t>(s.size()));
    for (const char c : s) putByte(static_cast<uint8_t>(c));
}

uint8_t FileImage::getByte() {
    if (bytePos >= kFileBytes) return 0;
    const uint8_t b = static_cast<uint8_t>(fileBuffer[bytePos / 4] >> (8 * (bytePos % 4)));
    ++bytePos;
    return b;
}

std::string FileImage::getString() {
    const int n = getByte();
    std::string s;
    // Past the end getByte gives 0, so a length reaching beyond the image fills the rest with zero
    // characters.
    for (int i = 0; i < n; ++i) s += static_cast<char>(getByte());
    return s;
}

// Each set bit flips the constant into x, which then turns by one. A word's 32 turns bring x full
// circle, so bit j acts alike in every word: bit 0 leaves the constant unturned, bit 31 turned by
// one. The last word is left out because it holds the result.
uint32_t FileImage::computeChecksum() const {
    uint32_t x = 0;
    for (int w = 0; w < kChecksumWord; ++w)
        for (int j = 0; j < 32; ++j) {
            if ((fileBuffer[w] >> j) & 1u) x ^= 0x40408211u;
            x = std::rotl(x, 1);
        }
    return x;
}

std::array<uint8_t, kFileBytes> FileImage::bytes() const {
    std::array<uint8_t, kFileBytes> out{};
    for (int p = 0; p < kFileBytes; ++p)
        out[p] = static_cast<uint8_t>(fileBuffer[p / 4] >> (8 * (p % 4)));
    return out;
}

FileImage FileImage::fromBytes(std::span<const uint8_t, kFileBytes> data) {
    FileImage image;
    for (int p = 0; p < kFileBytes; ++p)
        image.fileBuffer[p / 4] |= static_cast<uint32_t>(data[p]) << (8 * (p % 4));
    return image;
}

}  // namespace bt
