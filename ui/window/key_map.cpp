// The key map: what a typed key asks for in each mode.
#include "ui/window/key_map.h"

namespace bt {

// What a typed key asks for. A take-back or a replay step during a drag is the board's to
// settle: a flight puts dragged blocks back in their slot before it starts. In the select mode
// only backspace, digits and letters pass on to the controls. `typed` is the character typed
// (8 backspace, 32 space).
KeyAction keyAction(GameMode mode, int typed, Qt::KeyboardModifiers) {
    if (typed == 'r' || typed == 'R') return KeyAction::showRecords;
    switch (mode) {
        case GameMode::play:
            if (typed == 8) return KeyAction::takeBack;
            if (typed == 'h' || typed == 'H') return KeyAction::hint;
            return KeyAction::swallow;
        case GameMode::replay:
            if (typed == 8) return KeyAction::stepBack;
            if (typed == 32) return KeyAction::stepForward;
            return KeyAction::swallow;
        case GameMode::search:
            return KeyAction::swallow;
        default:
            if (typed == 8 || (typed >= '0' && typed <= '9') || (typed >= 65 && typed <= 122))
                return KeyAction::pass;
            return KeyAction::swallow;
    }
}

}  // namespace bt
