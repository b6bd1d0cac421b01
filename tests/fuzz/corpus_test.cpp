// Every input the fuzzer kept, and every saved game, read again through the same checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "load_check.h"

namespace {

TEST(PuzzleFileCorpus, EveryKeptInputIsHandledSoundly) {
    int inputs = 0;
    for (const char* dir : {FUZZ_CORPUS_DIR, SAVED_GAMES_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(bt::fuzz::checkPuzzleInput(data.data(), data.size()), "") << entry.path();
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 4);
}

}  // namespace
