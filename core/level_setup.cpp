// A fresh level: move table, start position, empty move list, moves limit.
#include "level_setup.h"

#include "move_list.h"
#include "puzzle.h"

namespace bt {

void setUpLevel(Game& g, GameView& view, int level, uint32_t deal) {
    g.level = static_cast<uint8_t>(level);
    g.deal = deal;
    buildMoveTable(g);
    setStartPosition(g, view);
    clearMoveList(g, view);
    setMovesLimitRange(g, view);
}

}  // namespace bt
