// The file image: checksum, byte order and a cursor that cannot leave the image.
#include "io/file_image.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace bt {
namespace {

// Fixes the layout of the image in memory: which words the checksum covers, where a byte lands in
// its word, how strings are stored and what happens at the end of the buffer. The tests set words
// or the cursor directly and then read through the other view, so put, get, bytes() and
// fromBytes() check one another.
TEST(FileImage, ChecksumOfSingleBits) {
    struct Case {
        int word;
        int bit;
        uint32_t expected;
    } const cases[] = {
        {0, 0, 0x40408211u},    {154, 0, 0x40408211u}, {77, 1, 0xA0204108u}, {0, 31, 0x80810422u},
        {154, 31, 0x80810422u}, {155, 5, 0},  // the checksum word does not count itself
    };
    EXPECT_EQ(FileImage{}.computeChecksum(), 0u);
    // Words 0 and 154 give the same value for the same bit: the place of a word does not count,
    // only the bit.
    for (const Case& c : cases) {
        FileImage image;
        image.fileBuffer[c.word] = 1u << c.bit;
        EXPECT_EQ(image.computeChecksum(), c.expected) << "word " << c.word << " bit " << c.bit;
    }
}

TEST(FileImage, ChecksumKeepsWhenWordsAreSwapped) {
    FileImage image;
    // The odd factor makes all 155 words differ, so each swap really changes the image.
    for (int w = 0; w < kChecksumWord; ++w) image.fileBuffer[w] = 0x9E3779B9u * (w + 1);
    const uint32_t before = image.computeChecksum();
    for (const auto& [a, b] : {std::pair{0, 154}, {3, 100}, {17, 18}}) {
        std::swap(image.fileBuffer[a], image.fileBuffer[b]);
        EXPECT_EQ(image.computeChecksum(), before) << a << " <-> " << b;
    }
}

TEST(FileImage, BytesAreLittleEndianWords) {
    FileImage image;
    image.bytePos = 5;
    image.putByte(0xAB);
    image.putByte(0xCD);
    // Byte 5 is byte 1 of word 1, bits 8 to 15; byte 6 takes bits 16 to 23.
    EXPECT_EQ(image.fileBuffer[1], 0x00CDAB00u);
    const auto bytes = image.bytes();
    EXPECT_EQ(bytes[5], 0xAB);
    EXPECT_EQ(bytes[6], 0xCD);
    const FileImage back = FileImage::fromBytes(bytes);
    for (int w = 0; w < kFileWords; ++w) EXPECT_EQ(back.fileBuffer[w], image.fileBuffer[w]);
}

TEST(FileImage, StringsCarryTheirLength) {
    FileImage image;
    image.putString("bricktowers");
    EXPECT_EQ(image.bytePos, 12);
    // A length byte holds at most 255, so 300 characters are cut to 255 and take 256 bytes.
    image.putString(std::string(300, 'x'));
    EXPECT_EQ(image.bytePos, 12 + 256);
    image.bytePos = 0;
    EXPECT_EQ(image.getString(), "bricktowers");
    EXPECT_EQ(image.getString(), std::string(255, 'x'));
}

TEST(FileImage, CursorStaysInsideTheImage) {
    FileImage image;
    image.bytePos = kFileBytes - 1;
    image.putByte(0x11);
    image.putByte(0x22);
    EXPECT_EQ(image.bytePos, kFileBytes);
    EXPECT_EQ(image.fileBuffer[kChecksumWord], 0x11000000u);
    EXPECT_EQ(image.getByte(), 0);
    EXPECT_EQ(image.bytePos, kFileBytes);

    // A cursor far outside acts like one at the end: writes are dropped, reads give 0, and a
    // length of 0 makes an empty string.
    image.bytePos = 0xFFFF;
    image.putByte(0xFF);
    EXPECT_EQ(image.getByte(), 0);
    EXPECT_EQ(image.getString(), "");
    EXPECT_EQ(image.fileBuffer[kChecksumWord], 0x11000000u);
}

}  // namespace
}  // namespace bt
