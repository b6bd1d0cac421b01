// State the main window shares with its widgets: the game, the mode and the busy flags.
#pragma once

#include <cstdint>

#include "core/game_state.h"

namespace bt {

enum GameMode : uint8_t { modePlay = 0, modeReplay = 1, modeSearch = 2, modeSelect = 3 };

struct Session {
    Game game;
    uint8_t gameMode = modeSelect;
    bool animating = false;    // a flight or a print is under way: input is ignored
    bool showNumbers = false;  // the "show numbers" box: numbers on the blocks in the wells
};

}  // namespace bt
