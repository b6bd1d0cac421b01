// The shortest search's face: the calls of ShortestSearch, answered by its inside.
#include "shortest_search.h"

#include <algorithm>
#include <new>
#include <thread>

#include "core/move_list.h"
#include "packed_position.h"
#include "search_checkpoint.h"
#include "shortest_search_impl.h"

namespace bt {

// Forwards the public calls to the Impl, which holds the root position, the best line, the bounds
// and the table. A search begins with start or resume, and run then advances it by a budget of
// positions. Results count the game's fixed moves as well, so a line or bound is a length in all.
ShortestSearch::ShortestSearch(std::size_t memoryBytes, int threads)
    : impl_(std::make_unique<Impl>(memoryBytes, std::max(threads, 1))) {}

ShortestSearch::~ShortestSearch() = default;

void ShortestSearch::start(const Game& g, ShortestGoal goal) {
    impl_->start(g, goal);
}

ShortestOutcome ShortestSearch::run(int64_t positions) {
    return impl_->run(positions);
}

ShortestOutcome ShortestSearch::outcome() const {
    return impl_->outcome_;
}

int ShortestSearch::lowerBound() const {
    // The inner bound counts only moves after the fixed ones: 12 fixed and a bound of 30 give 42.
    // kUnsolvable is passed on unshifted so that callers can still compare against it.
    return impl_->lowerBound_ >= kUnsolvable ? kUnsolvable : impl_->fixed_ + impl_->lowerBound_;
}

const ShortestLine& ShortestSearch::line() const {
    return impl_->line_;
}

int ShortestSearch::fixedMoves() const {
    return impl_->fixed_;
}

int64_t ShortestSearch::positions() const {
    return ownPositions() + impl_->helpers_.positions();
}

int64_t ShortestSearch::ownPositions() const {
    return impl_->positions_ + impl_->main_.positions() + impl_->shortener_.positions();
}

int ShortestSearch::threads() const {
    return 1 + impl_->helpers_.size();
}

int machineThreads() {
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int64_t ShortestSearch::cycles() const {
    return impl_->cycles_;
}

bool ShortestSearch::writeLine(Game& g) const {
    const ShortestLine& line = impl_->line_;
    const int fixed = impl_->fixed_;
    if (line.length == 0 || g.moveNr - 1 != fixed) return false;
    // An equal move count does not make it the same position, and the line replays only from the
    // root.
    if (!(PackedPosition::fromGame(g) == impl_->root_)) return false;
    // The line's moves are made as the player's, except that they do not fix the search's start.
    const uint8_t searchStart = g.searchStart;
    for (int i = fixed + 1; i <= line.length; ++i) {
        const Move& m = line.moves[i];
        commitPlayerMove(g, m.src, m.dst, m.count);
    }
    g.searchStart = searchStart;
    g.lastMove = static_cast<uint8_t>(g.moveNr - 1);  // also where the line adds no move
    return true;
}

bool ShortestSearch::saveCheckpoint(const CheckpointSink& sink) const {
    return impl_->root_.colors() > 0 && writeCheckpoint(*impl_, sink);
}

std::string ShortestSearch::resume(const Game& g, ShortestGoal goal,
                                   const CheckpointSource& source) {
    // The search is started on g before the checkpoint is read, so a refusal still replaces the
    // previous search.
    return resumeFromCheckpoint(*impl_, g, goal, source);
}

std::size_t ShortestSearch::memoryBytes() const {
    return impl_->table_.bytes() + impl_->beam_.memoryBytes();
}

void ShortestSearch::forget() {
    impl_->table_.clear();
    impl_->memo_.forget();
}

std::unique_ptr<ShortestSearch> makeShortestSearch(std::size_t memoryBytes, std::size_t leastBytes,
                                                   int threads) {
    std::size_t bytes = memoryBytes;
    for (;;) {
        try {
            return std::make_unique<ShortestSearch>(bytes, threads);
        } catch (const std::bad_alloc&) {
        }
        // Tested after the failed attempt, so leastBytes itself gets one try: 1000 with a least of
        // 300 tries 1000, 500, 300, then gives null.
        if (bytes <= leastBytes) return nullptr;
        bytes = std::max(bytes / 2, leastBytes);
    }
}

}  // namespace bt
