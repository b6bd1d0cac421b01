// Keys typed while blocks fly, kept to be played in order once they land.
#pragma once

#include <QtCore/qnamespace.h>

#include <cstddef>
#include <deque>
#include <optional>

namespace bt {

// A key press as the window's key preview sees it: the key, its modifiers and the character it
// types (8 backspace, 32 space; -1 for none).
struct TypedKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    int typed = -1;
};

// A flight lasts up to a second; a keyboard player types on meanwhile. Only the keys that act
// on the board are kept: the digits, Esc, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, Backspace, Space
// and H. Each of them means something only in the order typed, and a lost one leaves every
// later digit out of step. Other keys (R, Tab, Return, letters for a control) open a window or
// move the focus: typed during a flight they are swallowed, as they always were.
class TypeAhead {
  public:
    // Enough for a few moves typed ahead; a key beyond it is swallowed.
    static constexpr std::size_t kCapacity = 16;

    static bool keeps(const TypedKey& k);
    // Keeps `k` when it is a key to keep and there is room; true when it was kept.
    bool push(const TypedKey& k);
    // The first key kept, taken out; none when empty.
    std::optional<TypedKey> take();
    void clear() { keys_.clear(); }
    std::size_t size() const { return keys_.size(); }

  private:
    std::deque<TypedKey> keys_;
};

}  // namespace bt
