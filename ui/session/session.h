// State the main window shares with its widgets: the game, the mode and the busy flags.
#pragma once

#include <cstdint>

#include "core/game_state.h"

namespace bt {

enum class GameMode : uint8_t { play = 0, replay = 1, search = 2, select = 3 };

// The mode buttons stand in the order of the modes.
constexpr uint8_t modeButton(GameMode mode) {
    return static_cast<uint8_t>(mode);
}
constexpr GameMode modeOfButton(uint8_t button) {
    return static_cast<GameMode>(button);
}

struct Session {
    Game game;
    GameMode gameMode = GameMode::select;
    bool animating = false;    // a flight or a print is under way: input is ignored
    bool showNumbers = false;  // the "show numbers" box: numbers on the blocks in the wells
};

}  // namespace bt
