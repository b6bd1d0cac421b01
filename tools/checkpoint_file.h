// Checkpoints of bricktowers-solve's shortest search on disk: read from a regular file only,
// written beside the old one, which is replaced only once the new one is complete.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/shortest/shortest_search.h"

namespace bt {

// Starts `search` on g for a shortest line: from the checkpoint in `path` where that file
// exists, afresh where it does not. An empty string when started; else one line naming the
// file and why it was refused.
std::string startFromCheckpoint(const std::string& path, ShortestSearch& search, const Game& g);
// Writes the checkpoint of `search` to `path`; an empty string, or the file and why not.
std::string writeCheckpointFile(const std::string& path, const ShortestSearch& search);

}  // namespace bt
