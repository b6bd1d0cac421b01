// Stored help lines: scrambling, descrambling, the shipped store and the source text check.
#include "ui/help/line_scramble.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ui/help/help_source.h"
#include "ui/help/help_store.h"

namespace {

using bt::descramble;
using bt::scramble;

// Builds a stored pair straight from a 14-bit word, so the tests can set bits that scramble()
// itself may not set. The low seven bits come first and each half is shifted up by 20: 300 gives
// 44 + 20 = 64, then 2 + 20 = 22. w must stay below 16384, or the second character leaves the
// stored range.
std::string storedPair(unsigned w) {
    return {static_cast<char>(w % 128 + 20), static_cast<char>(w / 128 + 20)};
}

TEST(LineScramble, BitPositionsAreEightDistinctBitsBelow14) {
    const std::set<int> distinct(bt::bitPositions.begin(), bt::bitPositions.end());
    EXPECT_EQ(distinct.size(), 8u);
    // The set is sorted, so rbegin() is the highest position. Two characters of seven bits each
    // hold bits 0 to 13.
    EXPECT_LT(*distinct.rbegin(), 14);
}

TEST(LineScramble, EveryByteRoundTripsThroughStoredCharactersFrom20) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        const std::string plain(1, static_cast<char>(c));
        const std::string stored = scramble(plain);
        ASSERT_EQ(stored.size(), 2u);
        for (char s : stored) {
            // Stored values reach 147, which a signed char would show as negative, hence the cast.
            EXPECT_GE(static_cast<unsigned char>(s), 20) << "byte " << c;
            EXPECT_LT(static_cast<unsigned char>(s), 20 + 128) << "byte " << c;
        }
        EXPECT_EQ(descramble(stored), plain) << "byte " << c;
        all.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(descramble(scramble(all)), all);
    // Equal text must give equal output, so the free bits may not vary between calls.
    EXPECT_EQ(scramble(all), scramble(all));
}

TEST(LineScramble, FreeBitsCarryNothing) {
    unsigned dataBits = 0;
    for (uint8_t bit : bt::bitPositions) dataBits |= 1u << bit;
    // Eight of the fourteen bits carry data, which leaves six that descramble() has to mask out.
    const unsigned freeBits = 0x3FFFu & ~dataBits;
    for (unsigned c = 0; c < 256; ++c) {
        unsigned w = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if ((c >> i) & 1u) w |= 1u << bt::bitPositions[i];
        }
        EXPECT_EQ(descramble(storedPair(w)), std::string(1, static_cast<char>(c)));
        EXPECT_EQ(descramble(storedPair(w | freeBits)), std::string(1, static_cast<char>(c)));
    }
}

TEST(LineScramble, OddLastStoredCharacterIsIgnored) {
    const std::string stored = scramble("abcd");
    const struct {
        size_t storedLength;
        // Seven characters are three pairs and a half, so "abc" comes back; a single character is
        // no pair at all.
        const char* plain;
    } cases[] = {{8, "abcd"}, {7, "abc"}, {2, "a"}, {1, ""}, {0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(descramble(stored.substr(0, c.storedLength)), c.plain) << c.storedLength;
    }
}

TEST(ShippedHelpStore, HoldsEveryLineOfTheHelpTextInStoredForm) {
    std::ifstream in(HELP_TEXT_PATH, std::ios::binary);
    ASSERT_TRUE(in) << HELP_TEXT_PATH;
    std::ostringstream text;
    text << in.rdbuf();
    const bt::HelpSource source = bt::readHelpSource(text.str());
    ASSERT_EQ(source.error, "");
    ASSERT_EQ(source.lines.size(), 200u);  // eight full pages

    const bt::ShippedHelpStore store;
    // Both counts are asserted before the loop, which keeps the index into source.lines in range.
    ASSERT_EQ(store.lineCount(), 200);
    for (int i = 0; i < store.lineCount(); ++i) {
        const std::string& plain = source.lines[static_cast<size_t>(i)];
        EXPECT_EQ(store.line(i).size(), 2 * plain.size()) << "line " << i + 1;
        // The store is compared after descrambling, not with scramble(plain), so its free bits may
        // differ from those scramble() sets.
        EXPECT_EQ(descramble(store.line(i)), plain) << "line " << i + 1;
        EXPECT_EQ(descramble(scramble(plain)), plain) << "line " << i + 1;
    }
}

// A heading (a large line) after the first body line of a page has a blank line before it, and a
// key box, whose rules reach 5 pixels into the line above, never stands right below a heading.
TEST(ShippedHelpStore, HeadingsStandApart) {
    std::ifstream in(HELP_TEXT_PATH, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> lines = bt::readHelpSource(text.str()).lines;
    const auto heading = [](const std::string& line) { return line.starts_with("\\L"); };
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t bodyLine = i % 25;
        if (bodyLine < 2) continue;
        if (heading(lines[i])) {
            EXPECT_EQ(lines[i - 1], "") << "line " << i + 1 << ": " << lines[i];
        }
        if (lines[i].find("\\[") != std::string::npos) {
            EXPECT_FALSE(heading(lines[i - 1])) << "line " << i + 1 << ": " << lines[i];
        }
    }
}

TEST(HelpSource, SplitsLinesAndRejectsWhatTheStoreCannotHold) {
    const std::string longest(255, 'x');
    // Lines come out with one byte per character, so the UTF-8 pair C3 A9 becomes E9. Error
    // positions count from 1 within the line: "latin-1 " takes eight bytes, so the bad one is byte
    // 9.
    const struct {
        std::string text;
        std::vector<std::string> lines;
        std::string error;
    } cases[] = {
        {"", {}, ""},
        {"a\nb\n", {"a", "b"}, ""},
        {"a\r\nb", {"a", "b"}, ""},
        {"title\n\nbody\n", {"title", "", "body"}, ""},
        {"\\[Esc\\[\\N\\Tclose\n", {"\\[Esc\\[\\N\\Tclose"}, ""},
        {"caf\xC3\xA9\n", {"caf\xE9"}, ""},
        {longest + "\n", {longest}, ""},
        {"ok\n" + longest + "y\n", {}, "line 2: 256 characters, at most 255"},
        {"price \xE2\x82\xAC\n", {}, "line 1: character U+20AC does not fit in 8 bits"},
        {"a\nlatin-1 \xE9 byte\n", {}, "line 2: malformed UTF-8 at byte 9"},
        {"a\tb\n", {}, "line 1: control character 0x09"},
    };
    for (const auto& c : cases) {
        const bt::HelpSource source = bt::readHelpSource(c.text);
        EXPECT_EQ(source.error, c.error) << c.text;
        // For a rejected text only the message is compared, not what lines holds.
        if (c.error.empty()) {
            EXPECT_EQ(source.lines, c.lines) << c.text;
        }
    }
}

}  // namespace
