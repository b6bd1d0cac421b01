// The checkpoint of a shortest search: what it has proven and its best line, as bytes.
#pragma once

#include <string>

#include "shortest_search.h"
#include "shortest_search_impl.h"

namespace bt {

// Writes the checkpoint of the search started last; false when the sink failed.
bool writeCheckpoint(const ShortestSearch::Impl& search, const CheckpointSink& sink);
// Starts the search on g and goal and takes what the checkpoint read from `source` holds (see
// ShortestSearch::resume); an empty string when taken, else why it was refused.
std::string resumeFromCheckpoint(ShortestSearch::Impl& search, const Game& g, ShortestGoal goal,
                                 const CheckpointSource& source);

}  // namespace bt
