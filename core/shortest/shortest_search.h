// The shortest line from a position under the player's rules, proven, found in slices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/game_state.h"

namespace bt {

inline constexpr std::size_t kDefaultShortestMemory = std::size_t{512} << 20;
// The least memory makeShortestSearch settles for.
inline constexpr std::size_t kLeastShortestMemory = std::size_t{16} << 20;
// Positions per slice: about 10 to 20 ms on the 2-core development machine.
inline constexpr int64_t kShortestSliceBudget = 25'000;

enum class ShortestGoal : uint8_t {
    shortest,  // a shortest line, proven
    anyLine,   // any line within the moves limit, or the proof that there is none
};

enum class ShortestOutcome : uint8_t {
    searching,   // not finished; line() holds the best line so far when its length is not 0
    shortest,    // line() is a shortest line: no line has fewer moves
    lineFound,   // anyLine: line() is a line within the moves limit
    noSolution,  // proven: no line within the moves limit
};

struct ShortestLine {
    int length = 0;  // total moves, the fixed ones included; 0 when there is no line
    Move moves[kMoveListSize + 1] = {};  // 1..length
};

// Takes the next piece of a checkpoint's bytes; false when they cannot be kept.
using CheckpointSink = std::function<bool(const uint8_t* bytes, std::size_t count)>;
// Gives up to `count` more bytes of a checkpoint; returns how many, 0 at its end.
using CheckpointSource = std::function<std::size_t(uint8_t* bytes, std::size_t count)>;

// One search object serves many searches one after another: its memory is reserved once, by the
// constructor, and its table of learnt bounds stays valid from one search to the next (the
// bounds belong to positions, not to a search), so that repeated questions about positions of
// one game get faster. It also keeps the last line it found: a question for any line from a
// position a move or two from that line is answered at once with a line through it. All its
// state is its own: a worker thread can own one.
class ShortestSearch {
  public:
    // `memoryBytes` caps the memory the search uses: most of it holds learnt bounds, a part
    // the quick first search for a line (beam search). The room is reserved here; memory is
    // taken only as a level's searches need it (the table's part for the level at the first
    // search of that level, the beam's pages as it fills them). Throws std::bad_alloc when the
    // system cannot reserve the room.
    //
    // With `threads` above 1, threads - 1 helper threads, made here, share the search's pass
    // while run() runs (and only then), taking the moves in the opposite order, on its table: the
    // bounds they learn cut the search's part of the pass, and a line they meet is taken. The
    // answer stays the same; which shortest line is found, and the positions count, may change
    // from run to run. With one thread the search is the same on every run.
    explicit ShortestSearch(std::size_t memoryBytes = kDefaultShortestMemory, int threads = 1);
    ~ShortestSearch();
    ShortestSearch(const ShortestSearch&) = delete;
    ShortestSearch& operator=(const ShortestSearch&) = delete;

    // Searches from the position after moves 1..g.moveNr-1 of g, which stay fixed; a line has
    // at most g.maxMoves moves in all. Allocates nothing; the first search of a level takes the
    // table's part for it (see the constructor). The game is copied: g may change after.
    void start(const Game& g, ShortestGoal goal = ShortestGoal::shortest);
    // Works on until the search ends or about `positions` more positions have been looked at.
    // Pausing means not calling it; a slice boundary changes nothing in the answer.
    ShortestOutcome run(int64_t positions = kShortestSliceBudget);

    ShortestOutcome outcome() const;
    bool finished() const { return outcome() != ShortestOutcome::searching; }
    // Proven: every line through the fixed moves has at least this many moves in all;
    // 255 when the position cannot be solved at all.
    int lowerBound() const;
    // The best line found so far (length 0 when none), the fixed moves first.
    const ShortestLine& line() const;
    int fixedMoves() const;
    // Positions looked at by the search and its helpers.
    int64_t positions() const;
    // Positions looked at by the search's own thread, which run() counts: its beams and its turns
    // at shortening the best line take the same share of them whatever the helpers add.
    int64_t ownPositions() const;
    int threads() const;

    // Time spent inside run(), in cycle counter ticks.
    int64_t cycles() const;

    // Writes line() into g, which must show the position the search started from: move list
    // entries from g.moveNr on (link 0, thresholds untouched), the stacks and links as after the
    // moves, lastMove the line's last move and moveNr := lastMove+1, as the game's own search
    // leaves a solution; searchStart stays. The counters are the caller's (positions() belong
    // in trialMoves, cycles() in searchCycles). False, with g unchanged, when there is no line
    // or g shows another position.
    bool writeLine(Game& g) const;

    // A checkpoint of the search started last, taken between calls of run(): the bounds its
    // table has learnt, its lower bound and its best line, all a search of the same question
    // needs to go on where this one stands, in another process too. Takes memory for its
    // buffer (a checkpoint is written between slices). False when the sink failed, or when no
    // search was started.
    bool saveCheckpoint(const CheckpointSink& sink) const;
    // start(g, goal), then what a checkpoint of the same question holds: the same position after
    // the same fixed moves, moves limit, goal and table size (the memory given decides it). Its
    // bounds replace the table's; its lower bound and best line are taken, and with a line the
    // search goes straight on to the passes. An empty string when taken; else one line saying
    // why not, and the search stands as after start(g, goal), its learnt bounds possibly
    // forgotten. Takes memory for its buffer, and clears the whole table at once rather than a
    // piece per slice.
    std::string resume(const Game& g, ShortestGoal goal, const CheckpointSource& source);

    // Memory for the table of learnt bounds of the level searched last and for the beam search
    // (reserved; only its pages in use are taken), in bytes.
    std::size_t memoryBytes() const;
    // Forgets the learnt bounds and the last line found (to measure a search from scratch).
    void forget();

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// A search with `memoryBytes`, or, where the system cannot give that much, with half as much and
// so on down to `leastBytes`; null when not even that is to be had.
std::unique_ptr<ShortestSearch> makeShortestSearch(std::size_t memoryBytes,
                                                   std::size_t leastBytes = kLeastShortestMemory,
                                                   int threads = 1);

// The threads the machine runs at once (at least 1).
int machineThreads();

}  // namespace bt
