// The key map: what a typed key asks for in each mode.
#include "ui/window/key_map.h"

namespace bt {

PlayKey playKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return PlayKey::modifier;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (!ctrl && !modifiers.testFlag(Qt::AltModifier) && key >= Qt::Key_1 && key <= Qt::Key_9)
        return PlayKey::digit;
    if (key == Qt::Key_Escape) return PlayKey::escape;
    if (ctrl && !shift && key == Qt::Key_Z) return PlayKey::undo;
    if (ctrl && ((!shift && key == Qt::Key_Y) || (shift && key == Qt::Key_Z))) return PlayKey::redo;
    return PlayKey::other;
}

// What a typed key asks for. A take-back or a replay step during a drag is the board's to
// settle: a flight puts dragged blocks back in their slot before it starts. In the select mode
// only backspace, digits and letters pass on to the controls. `typed` is the character typed
// (8 backspace, 32 space). N and D choose a deal where a level may be chosen or a game is
// played; never while a search holds the game or while it is replayed.
KeyAction keyAction(GameMode mode, int typed, Qt::KeyboardModifiers) {
    if (typed == 'r' || typed == 'R') return KeyAction::showRecords;
    if (mode == GameMode::select || mode == GameMode::play) {
        if (typed == 'n' || typed == 'N') return KeyAction::newDeal;
        if (typed == 'd' || typed == 'D') return KeyAction::chooseDeal;
    }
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
