// State the main window shares with its widgets: the game, the mode and the busy flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/game_state.h"

namespace bt {

enum class GameMode : uint8_t { play, replay, search, select };

// The mode buttons, in the order they stand in.
inline constexpr GameMode kModeButtons[] = {GameMode::play, GameMode::replay, GameMode::search,
                                            GameMode::select};

constexpr uint8_t modeButton(GameMode mode) {
    std::size_t button = 0;
    while (button + 1 < std::size(kModeButtons) && kModeButtons[button] != mode) ++button;
    return static_cast<uint8_t>(button);
}
// A button the grid does not have is taken for the select button.
constexpr GameMode modeOfButton(uint8_t button) {
    return std::size_t{button} < std::size(kModeButtons) ? kModeButtons[button] : GameMode::select;
}

struct Session {
    Game game;
    GameMode gameMode = GameMode::select;
    bool animating = false;    // a flight or a print is under way: input is ignored
    bool showNumbers = false;  // the "show numbers" box: numbers on the blocks in the wells
};

}  // namespace bt
