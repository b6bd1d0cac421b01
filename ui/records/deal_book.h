// The player's statistics of numbered deals per level, kept beside the records in the settings
// file.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/level_table.h"

class QSettings;

namespace bt {

// The counts of one level's deals. A deal game is the play of one deal from its start until
// another game begins (another deal or level, a reset in play, a file opened, the program
// closed). `played` counts deal games with a move made by hand in play; `solved` those solved by
// the player's own moves alone; `fewest` those among them solved in the proven fewest moves.
// `streak` counts the deal games solved one after another; a played deal game that ends without
// such a solve ends it, and so does a solve that does not count. `daysSolved` counts the
// different deals of the day solved, each on its own day.
struct DealCounts {
    int played = 0;
    int solved = 0;
    int fewest = 0;
    int streak = 0;
    int longestStreak = 0;
    int daysSolved = 0;
};

// A deal played lately and the player's fewest moves on it, 0 while it was never solved.
struct PlayedDeal {
    int level = 0;
    uint32_t deal = 0;
    int best = 0;
};

// The deal of the day `date` of `level`, solved that day in `moves` at best.
struct DaySolve {
    QDate date;
    int level = 0;
    int moves = 0;
};

struct DealStats {
    std::array<DealCounts, kLevelCount + 1> levels;  // indexed 1..kLevelCount
    std::vector<PlayedDeal> recent;                  // oldest first, one entry a deal
    std::vector<DaySolve> days;                      // by date, then level

    // The player's fewest moves on a deal of `recent`, nothing when not solved or not kept.
    std::optional<int> best(int level, uint32_t deal) const;
};

// The statistics live under deals/ of the settings file:
// - deals/level<L>/played, solved, fewest, streak, longestStreak, daysSolved: the counts, 0 when
//   absent;
// - deals/recent = "5-1234567 3-17 ...": the names of the deals played lately, oldest first;
// - deals/best/<L>-<N> = moves: the fewest moves of a deal of deals/recent, when solved;
// - deals/day/<YYYY-MM-DD>/<L> = moves: a deal of the day (UTC) solved on its day.
// The last kRecentDeals deals played and the last kDaySolves day solves are kept; older ones are
// dropped. A value that does not parse makes the whole file damaged, as a record that does not:
// then nothing is shown and nothing is written to it. Every call reads the file again.
class DealBook {
  public:
    static constexpr int kRecentDeals = 1000;
    static constexpr int kDaySolves = 1000;

    enum class Outcome : uint8_t {
        kept,         // written
        fileDamaged,  // not written: the file could not be read
        writeFailed,  // not written: the file could not be written
    };

    // The settings file of the application's organisation and name, in the user's scope.
    DealBook() = default;
    // An explicit settings file, for tools and tests.
    explicit DealBook(QString fileName) : fileName_(std::move(fileName)) {}

    // All statistics, or nothing when the file is damaged.
    std::optional<DealStats> read() const;

    // Each call takes a level of 1..kLevelCount and a deal of 1..kMaxDeal.
    // Deal `deal` of `level` was played: counted, and moved to the newest end of the store.
    Outcome played(int level, uint32_t deal);
    // The first solve that counts of a deal game in `moves` (`inFewest`: the proven fewest);
    // `day` is valid when the deal is the deal of that day.
    Outcome solved(int level, uint32_t deal, int moves, bool inFewest, QDate day);
    // A later, shorter solve of the same deal game: only the bests change.
    Outcome solvedAgain(int level, uint32_t deal, int moves, QDate day);
    // The fewest moves of a deal game already solved were proven to be its moves.
    Outcome solvedInFewest(int level);
    Outcome streakEnded(int level);

  private:
    Outcome change(const std::function<void(DealStats&)>& edit);

    QString fileName_;
};

// The statistics a settings file holds, or nothing when any of them does not parse.
std::optional<DealStats> readDealStats(const QSettings& s);

}  // namespace bt
