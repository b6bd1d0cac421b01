// Keys typed while blocks fly, kept to be played in order once they land.
#include "ui/window/type_ahead.h"

#include "ui/window/key_map.h"

namespace bt {

bool TypeAhead::keeps(const TypedKey& k) {
    const PlayKey kind = playKey(k.key, k.modifiers);
    if (kind == PlayKey::digit || kind == PlayKey::escape || kind == PlayKey::undo ||
        kind == PlayKey::redo)
        return true;
    return k.typed == 8 || k.typed == 32 || k.typed == 'h' || k.typed == 'H';
}

bool TypeAhead::push(const TypedKey& k) {
    if (!keeps(k) || keys_.size() >= kCapacity) return false;
    keys_.push_back(k);
    return true;
}

std::optional<TypedKey> TypeAhead::take() {
    if (keys_.empty()) return std::nullopt;
    const TypedKey k = keys_.front();
    keys_.pop_front();
    return k;
}

}  // namespace bt
