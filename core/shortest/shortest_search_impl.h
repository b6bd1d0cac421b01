// The inside of a shortest search: its parts and the phases it runs them in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "any_line_turns.h"
#include "beam_search.h"
#include "deepening.h"
#include "helper_pool.h"
#include "line_memo.h"
#include "line_shortener.h"
#include "packed_position.h"
#include "position_key.h"
#include "shortest_search.h"
#include "symmetry_numbers.h"
#include "transposition_table.h"

namespace bt {

class ShortestSearch::Impl {
  public:
    Impl(std::size_t memoryBytes, int threads);

    void start(const Game& g, ShortestGoal goal);
    ShortestOutcome run(int64_t budget);

    // The phases of a search, in order: the first beams, the table made ready a piece per slice
    // (where the beams end before it is), the passes, and the end.
    enum class Phase { beam, preparing, deepening, done };
    // Whose turn it is while the search deepens.
    enum class Turn {
        pass,        // the search's own pass
        shortening,  // the line shortener's (shortest line)
        wideBeam,    // a wider beam's (any line)
    };

    void setRoot(const Game& g);
    bool askTable();
    bool joinLastLine();
    void startBeams();
    void runBeams(int64_t& budget);
    void prepareTable(int64_t& budget);
    void endBeams();
    void deepenInTurns(int64_t& budget, bool helping);
    void searchAnyLine(int64_t& budget);
    ShortestOutcome deepen(int64_t& budget);
    void startPass();
    bool endPass();
    int nextThreshold() const;
    void restartPass();
    void finish(ShortestOutcome o);
    void takeLine(const PackedMove* moves, int count);
    void takeHelperLine();
    void takeProven(int lowerBound, const ShortestLine& line);

    BeamSearch beam_;
    TranspositionTable table_;
    LineMemo memo_;  // the last line found, joined from positions near it
    Deepening main_;

    ShortestGoal goal_ = ShortestGoal::shortest;
    Phase phase_ = Phase::done;
    Turn turn_ = Turn::pass;
    int64_t quantum_ = 0;  // positions left in the current turn
    ShortestOutcome outcome_ = ShortestOutcome::noSolution;
    ShortestLine line_;
    int fixed_ = 0;
    int remaining_ = 0;      // moves the limit leaves after the fixed ones
    int lowerBound_ = 0;     // moves after the fixed ones
    int64_t positions_ = 0;  // the first beams' and the wider beams'
    int64_t cycles_ = 0;

    PackedPosition root_;
    SymmetryNumbers symmetries_;  // of root_; keys_ and the deepenings' copies use them
    SymmetricKeys keys_;
    int tableColors_ = 0;  // the level whose positions the table holds
    int threshold_ = 0;
    int beamTry_ = 0;
    AnyLineTurns anyLine_;

    LineShortener shortener_;
    HelperPool helpers_;  // last: its threads end before the table goes
};

}  // namespace bt
