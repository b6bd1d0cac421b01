// Checks pixels of a raw RGB screen capture for the end-to-end tests, which would otherwise read
// them one process at a time. Usage: screen_pixels CAPTURE.rgb SCREEN_WIDTH RATIO < expected
// Each line of input is "X Y R G B WHAT": the device pixel at the top-left of a logical pixel,
// its colour and a description. Every device pixel of the RATIO x RATIO block must have the
// colour. Prints a line for each logical pixel that differs; exit status 1 when any does.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: screen_pixels CAPTURE.rgb SCREEN_WIDTH RATIO < expected\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> screen{std::istreambuf_iterator<char>(in), {}};
    const long width = std::atol(argv[2]);
    const long ratio = std::atol(argv[3]);
    if (!in.good() && !in.eof()) return 2;
    bool allSame = true;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        long x = 0, y = 0;
        int want[3] = {};
        std::string what;
        if (!(fields >> x >> y >> want[0] >> want[1] >> want[2])) continue;
        std::getline(fields >> std::ws, what);
        for (long dy = 0; dy < ratio; ++dy)
            for (long dx = 0; dx < ratio; ++dx) {
                const size_t at = static_cast<size_t>(((y + dy) * width + x + dx) * 3);
                const bool inside = at + 2 < screen.size();
                const int got[3] = {inside ? screen[at] : -1, inside ? screen[at + 1] : -1,
                                    inside ? screen[at + 2] : -1};
                if (got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) continue;
                std::printf("%s, device pixel (%ld,%ld): want %d %d %d, got %d %d %d\n",
                            what.c_str(), dx, dy, want[0], want[1], want[2], got[0], got[1],
                            got[2]);
                allSame = false;
                dx = dy = ratio;  // one line per logical pixel
            }
    }
    return allSame ? 0 : 1;
}
