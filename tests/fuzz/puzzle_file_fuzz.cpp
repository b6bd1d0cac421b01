// libFuzzer entry: arbitrary bytes into the puzzle-file reader.
#include <cstdio>
#include <cstdlib>

#include "load_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = bt::fuzz::checkPuzzleInput(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "unsound outcome: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
