// Whether a solved game is the player's own work, and what its solve means for the records.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/game_state.h"
#include "ui/records/deal_book.h"
#include "ui/records/record_book.h"

namespace bt {

// A solve counts when every move of the list was made by the player in the play mode and no
// help was taken since the game began: no hint, no search, no moves read from a file. A new
// level or deal, or the play mode's reset, begins a new game.
//
// A level's own start (deal 0) goes to the level records. A numbered deal goes to the deal
// statistics alone (DealBook): the game is played at the first move the player makes on it;
// its first solve that counts is solved, and solved in the fewest when its moves are the proven
// fewest (setPar), whether that proof comes before the solve or later in the same game. A game
// played and left without a solve that counts ends the level's streak: when a solve with help
// is made, or when the game ends (newGame, gameLoaded, the keeper's end with the program).
class RecordKeeper {
  public:
    explicit RecordKeeper(RecordBook book = RecordBook())
        : book_(std::move(book)), deals_(book_.dealBook()) {}
    ~RecordKeeper();
    RecordKeeper(const RecordKeeper&) = delete;
    RecordKeeper& operator=(const RecordKeeper&) = delete;

    // Also forgets the par: give the new game's par after this call.
    void newGame();
    void hintAsked() { helped_ = true; }
    void searchUsed() { helped_ = true; }
    void gameLoaded();

    // The proven fewest moves of the game in play, when known; nothing while unknown. A par
    // that matches a solve already counted in this game counts it as solved in the fewest.
    void setPar(std::optional<int> fewest);

    // After a move the player made, last in the list: the notice of a new record or of a deal
    // solved, empty when the move sets none. `today` dates a record; `utcToday` decides whether
    // the deal is the deal of the day.
    QString playerMoved(const Game& g, QDate today, QDate utcToday);

    const RecordBook& book() const { return book_; }

  private:
    QString dealMoved(const Game& g, int made, QDate utcToday);
    // The end of a deal game: one played and never solved so that it counts ends the streak.
    void leaveDealGame();

    RecordBook book_;
    DealBook deals_;
    std::vector<uint8_t> own_;  // the player's moves from the start, as move-table indices
    bool helped_ = false;
    std::optional<int> par_;

    // The deal game in play, once played.
    int dealLevel_ = 0;
    uint32_t deal_ = 0;  // 0 while the game is not a deal played
    int solvedIn_ = 0;   // the fewest moves of its solves that count, 0 before the first
    bool fewestCounted_ = false;
    bool streakEnded_ = false;
};

// The sentence that tells the player of a new record: the moves, the fewest possible (or the
// bound known so far), and why it was not kept when it was not.
QString recordNotice(int level, int moves, RecordBook::Offer offer);

// The sentence that tells of a deal solved so that it counts, and why it was not kept when not.
QString dealNotice(int level, uint32_t deal, int moves, DealBook::Outcome outcome);

}  // namespace bt
