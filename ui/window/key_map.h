// The key map: what a typed key asks for in each mode.
#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

#include "ui/session/session.h"

namespace bt {

// What a key typed in the window asks for.
enum class KeyAction : uint8_t {
    pass,         // on to the control it is aimed at
    swallow,      // nowhere
    showRecords,  // the player's records
    takeBack,     // the last move of the play mode
    hint,
    stepBack,  // the replay mode's
    stepForward,
};

// What `typed` (the character a key types; 8 backspace, 32 space) asks for in `mode`. One
// switch per mode, so that a key is added in one place.
KeyAction keyAction(GameMode mode, int typed, Qt::KeyboardModifiers modifiers);

}  // namespace bt
