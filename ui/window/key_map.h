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
    newDeal,     // a random deal of the level's size
    chooseDeal,  // the deal dialog
};

// A key pressed for keyboard play, read before the character it types.
enum class PlayKey : uint8_t {
    modifier,  // Shift, Ctrl, Alt or Meta alone: half of a key still to come
    digit,     // 1..9 without Ctrl or Alt: a stack
    escape,
    undo,  // Ctrl+Z
    redo,  // Ctrl+Y or Ctrl+Shift+Z
    other,
};
PlayKey playKey(int key, Qt::KeyboardModifiers modifiers);

// What `typed` (the character a key types; 8 backspace, 32 space) asks for in `mode`. One
// switch per mode, so that a key is added in one place.
KeyAction keyAction(GameMode mode, int typed, Qt::KeyboardModifiers modifiers);

}  // namespace bt
