// A game written to and read from the image of a puzzle file, with the checks a read must pass.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "io/file_image.h"

namespace bt {

inline constexpr std::string_view fileSignature = "bricktowers";
inline constexpr std::string_view fileExtension = "brtw";

inline constexpr const char* kMsgChecksumError = "data checksum error";
inline constexpr const char* kMsgGameDataError = "game data error";
inline constexpr const char* kMsgGameLoaded = "game loaded: ";

enum class LoadStatus { loaded, ioError, checksumError, gameDataError };

struct LoadOutcome {
    LoadStatus status = LoadStatus::ioError;
    // loaded, checksumError, gameDataError: the text for the message line;
    // ioError: the system's description of the failure, for an error box.
    std::string message;
    // Only when loaded: the whole game to adopt, set at the level's start position.
    std::optional<Game> game;
};

// The image of g as it stands: signature, level, rating item, moves limit, lastMove,
// searchStart, the deal number, all 150 move-list entries and the checksum.
FileImage buildPuzzleImage(const Game& g);

// Checks the image and builds the game it holds. The result starts from `current` so that
// what a file does not hold (the search counters) is kept; `path` gives the name shown.
// A refused image leaves nothing changed: the caller adopts `game` only when loaded.
LoadOutcome readPuzzleImage(FileImage image, const Game& current, std::string_view path);

}  // namespace bt
