// Building the image of a game and reading a game back from an image.
#include "io/puzzle_file.h"

#include <algorithm>
#include <filesystem>

#include "core/game_view.h"
#include "core/level_table.h"
#include "core/move_list.h"
#include "core/puzzle.h"
#include "core/rating.h"

namespace bt {
namespace {

constexpr uint16_t kNumbersPos = 12;
constexpr uint16_t kEntriesPos = 20;

LoadOutcome refused(LoadStatus status, const char* message) {
    return {status, message, std::nullopt};
}

// The moves 1..lastMove must be moves a player could make one after another from the start
// position. The moves limit is not asked: the game itself saves a list longer than the limit
// when the limit is lowered after a search, and the limit holds only for moves still to be
// made.
bool movesReplay(Game g) {
    NullView view;
    setStartPosition(g, view);
    for (int i = 1; i <= g.lastMove; ++i) {
        const Move& m = g.moveOf(i);
        if (checkMoveRules(g, m.src, m.dst, m.count) != MoveRule::ok) return false;
        applyMove(g, m.src, m.dst, m.count, Direction::forward);
        ++g.moveNr;
    }
    return true;
}

// What the rest of the program relies on; 0 when the game is refused, otherwise the least
// searchStart it allows (firstSearchableMove). Link marks and thresholds are kept as read: the
// search reads a link only to undo a chain it may change anyway, and recomputes the thresholds
// before it runs, so no value of theirs can lead outside a bound.
int soundGame(const Game& g) {
    const MovesLimitRange range = movesLimitRange(g.level);
    if (g.maxMoves < range.min || g.maxMoves > range.max) return 0;
    if (g.lastMove > kMoveListSize) return 0;
    for (int i = 1; i <= g.lastMove; ++i) {
        const int index = g.moveList[i].moveIndex;
        if (index < 1 || index > g.moveTableSize) return 0;
    }
    if (!movesReplay(g)) return 0;
    return firstSearchableMove(g, g.lastMove);
}

}  // namespace

FileImage buildPuzzleImage(const Game& g) {
    FileImage image;
    image.clear();
    image.putString(fileSignature);
    image.bytePos = kNumbersPos;
    image.putByte(g.level);
    image.putByte(g.ratingItem);
    image.putByte(g.maxMoves);
    image.putByte(g.lastMove);
    image.putByte(g.searchStart);
    // Bytes 17 to 19: the deal number, little-endian; a level's own start leaves them zero.
    for (int shift = 0; shift < 24; shift += 8)
        image.putByte(static_cast<uint8_t>(g.deal >> shift));
    image.bytePos = kEntriesPos;
    for (int i = 1; i <= kMoveListSize; ++i) {
        const MoveListEntry& e = g.moveList[i];
        image.putByte(e.moveIndex);
        image.putByte(e.link);
        image.putByte(e.threshold);
        image.putByte(0);
    }
    image.fileBuffer[kChecksumWord] = image.computeChecksum();
    return image;
}

LoadOutcome readPuzzleImage(FileImage image, const Game& current, std::string_view path) {
    if (image.computeChecksum() != image.fileBuffer[kChecksumWord])
        return refused(LoadStatus::checksumError, kMsgChecksumError);
    image.bytePos = 0;
    if (image.getString() != fileSignature)
        return refused(LoadStatus::gameDataError, kMsgGameDataError);

    image.bytePos = kNumbersPos;
    const uint8_t level = image.getByte();
    if (level < 1 || level > kLevelCount)
        return refused(LoadStatus::gameDataError, kMsgGameDataError);
    Game g = current;
    g.level = level;
    buildMoveTable(g);
    g.ratingItem = std::min<uint8_t>(image.getByte(), 3);
    setRatingExponent(g);
    g.maxMoves = image.getByte();
    g.lastMove = image.getByte();
    g.searchStart = image.getByte();
    // Every 24-bit number is a deal (0 the level's own start), so the three bytes need no check.
    g.deal = 0;
    for (int shift = 0; shift < 24; shift += 8) g.deal |= uint32_t{image.getByte()} << shift;
    image.bytePos = kEntriesPos;
    for (int i = 1; i <= kMoveListSize; ++i) {
        MoveListEntry& e = g.moveList[i];
        e.moveIndex = image.getByte();
        e.link = image.getByte();
        e.threshold = image.getByte();
        image.getByte();
    }
    const int searchable = soundGame(g);
    if (searchable == 0) return refused(LoadStatus::gameDataError, kMsgGameDataError);

    // At 0 the search would take back a move before the first; above lastMove+1 it would
    // count moves as fixed that the list does not hold; below a move that broke a home run it
    // would take that move back as its own and leave the stack's counts wrong.
    g.searchStart = std::clamp<uint8_t>(g.searchStart, static_cast<uint8_t>(searchable),
                                        static_cast<uint8_t>(g.lastMove + 1));
    NullView view;
    setStartPosition(g, view);
    const std::string name = std::filesystem::path(path).filename().string();
    return {LoadStatus::loaded, kMsgGameLoaded + name, std::move(g)};
}

}  // namespace bt
