// Reference search for tests: every step as the algorithm states it, no shortcuts.
#pragma once

#include "core/solver.h"

namespace bt::reference {

// As bt::searchSlice, but it leaves searchCycles alone.
SliceResult searchSlice(Game& g, int32_t budget = kSliceBudget);

}  // namespace bt::reference
