// The checks behind the puzzle-file fuzzer.
#include "load_check.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/level_table.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/solver.h"
#include "io/puzzle_file.h"

namespace bt::fuzz {
namespace {

// The stacks of a game as play leaves them: heights within the level, every colour present
// n-1 times, derived counts as a fresh recomputation gives them.
std::string checkStacks(const Game& g) {
    const int n = g.colors();
    int colours[kMaxStacks + 1] = {};
    for (int s = 1; s <= kMaxStacks; ++s) {
        const Stack& st = g.stacks[s];
        if (s > n) {
            if (st.height != 0 || st.home != 0) return "stack out of play holds blocks";
            continue;
        }
        if (st.height > g.rows()) return "stack over its capacity";
        if (st.home != s || st.blocks[0] != s) return "home colour lost";
        for (int p = 1; p <= st.height; ++p) {
            if (st.blocks[p] < 1 || st.blocks[p] > n) return "colour out of range";
            ++colours[st.blocks[p]];
        }
        Game copy = g;
        updateHomeRun(copy, s);
        updateTopRun(copy, s);
        if (copy.stacks[s].homeRun != st.homeRun || copy.stacks[s].topRun != st.topRun)
            return "derived counts stale";
    }
    for (int c = 1; c <= n; ++c)
        if (colours[c] != n - 1) return "blocks of a colour lost or made";
    return {};
}

}  // namespace

std::string checkPuzzleInput(const uint8_t* data, size_t size) {
    std::array<uint8_t, kFileBytes> bytes{};
    std::memcpy(bytes.data(), data, std::min<size_t>(size, kFileBytes));
    FileImage image = FileImage::fromBytes(bytes);
    if (size > kFileBytes) {
        const uint8_t fix = data[kFileBytes];
        if (fix & 2) {
            // Put the signature in place without touching the other bytes of word 2.
            const auto signed_ = [&] {
                FileImage s;
                s.putString(fileSignature);
                return s;
            }();
            for (int w = 0; w < 3; ++w) image.fileBuffer[w] = signed_.fileBuffer[w];
        }
        if (fix & 3) image.fileBuffer[kChecksumWord] = image.computeChecksum();
    }

    Game current;
    NullView view;
    setUpLevel(current, view, 1);
    const LoadOutcome out = readPuzzleImage(image, current, "fuzz/input.brtw");

    if (out.status != LoadStatus::loaded) {
        if (out.game) return "a refused file still gave a game";
        if (out.message.empty()) return "a refusal without a message";
        return {};
    }
    if (!out.game) return "loaded without a game";
    if (out.message != "game loaded: input.brtw") return "wrong message: " + out.message;
    Game g = *out.game;
    if (g.level < 1 || g.level > kLevelCount) return "level out of range";
    const MovesLimitRange range = movesLimitRange(g.level);
    if (g.maxMoves < range.min || g.maxMoves > range.max) return "moves limit out of range";
    if (g.lastMove > kMoveListSize) return "more moves than the list holds";
    if (g.searchStart < 1 || g.searchStart > g.lastMove + 1) return "searchStart out of range";
    if (g.moveNr != 1) return "replay does not start at move 1";
    if (g.ratingItem > 3) return "rating out of range";
    if (std::string e = checkStacks(g); !e.empty()) return "at the start: " + e;

    // Replay every move, as the step button does, then continue the game from its end.
    while (g.moveNr <= g.lastMove) {
        const Move& m = g.moveOf(g.moveNr);
        if (checkMoveRules(g, m.src, m.dst, m.count) != MoveRule::ok) return "replay breaks a rule";
        stepForward(g, view);
    }
    if (std::string e = checkStacks(g); !e.empty()) return "after the replay: " + e;
    truncateMoveList(g, view);
    if (g.searchStart > g.moveNr) return "fixed moves beyond the position";

    // A short search from there must keep the model sound too, and make no move beyond the
    // limit: a list longer than the limit can only be cut back to the fixed moves.
    computeThresholds(g);
    const int deepest = std::max<int>(g.maxMoves, g.searchStart - 1);
    for (int slice = 0; slice < 3; ++slice) {
        const SliceResult r = searchSlice(g, 300);
        if (std::string e = checkStacks(g); !e.empty()) return "during the search: " + e;
        if (g.lastMove != g.moveNr - 1) return "search counters";
        if (g.lastMove > deepest) return "a line beyond the limit";
        if (r != SliceResult::budgetUsed) break;
    }
    return {};
}

}  // namespace bt::fuzz
