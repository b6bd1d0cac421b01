// Moves limit range of a level.
#include "level_table.h"

namespace bt {

MovesLimitRange movesLimitRange(int level) {
    const float par = levelTable[level].parMoves;
    return {static_cast<uint8_t>(par * 0.75f), static_cast<uint8_t>(par * 1.25f)};
}

}  // namespace bt
