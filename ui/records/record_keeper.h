// Whether a solved game is the player's own work, and what its solve means for the records.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/game_state.h"
#include "ui/records/record_book.h"

namespace bt {

// A solve counts when every move of the list was made by the player in the play mode and no
// help was taken since the game began: no hint, no search, no moves read from a file. A new
// level or the play mode's reset begins a new game.
class RecordKeeper {
  public:
    explicit RecordKeeper(RecordBook book = RecordBook()) : book_(std::move(book)) {}

    void newGame();
    void hintAsked() { helped_ = true; }
    void searchUsed() { helped_ = true; }
    void gameLoaded();

    // After a move the player made, last in the list: the notice of a new record, empty when
    // the move sets none.
    QString playerMoved(const Game& g, QDate today);

    const RecordBook& book() const { return book_; }

  private:
    RecordBook book_;
    std::vector<uint8_t> own_;  // the player's moves from the start, as move-table indices
    bool helped_ = false;
};

// The sentence that tells the player of a new record: the moves, the fewest possible (or the
// bound known so far), and why it was not kept when it was not.
QString recordNotice(int level, int moves, RecordBook::Offer offer);

}  // namespace bt
