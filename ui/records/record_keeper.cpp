// Whether a solved game is the player's own work, and what its solve means for the records.
#include "ui/records/record_keeper.h"

#include "core/deal.h"
#include "core/proven_minimum.h"
#include "core/puzzle.h"

namespace bt {

// Each move is checked against a kept list of the player's own moves, and a solve reaches a book
// only while that list matches and no help was taken. playerMoved keeps the list and sends deal 0
// to the record book, while numbered deals go on to dealMoved and the deal book. The deal fields
// live from the first move on a deal until leaveDealGame clears them, which has to happen before a
// new game's state is set. setPar may come before or after the solve; fewestCounted_ keeps either
// order from counting twice.
RecordKeeper::~RecordKeeper() {
    leaveDealGame();
}

void RecordKeeper::newGame() {
    leaveDealGame();
    own_.clear();
    helped_ = false;
    par_.reset();
}

void RecordKeeper::gameLoaded() {
    leaveDealGame();
    own_.clear();
    helped_ = true;
    par_.reset();
}

void RecordKeeper::leaveDealGame() {
    // Tested before the fields are cleared, as it reads them. With deal_ back at 0, a second call
    // ends no streak.
    if (deal_ != 0 && solvedIn_ == 0 && !streakEnded_) deals_.streakEnded(dealLevel_);
    dealLevel_ = 0;
    deal_ = 0;
    solvedIn_ = 0;
    fewestCounted_ = false;
    streakEnded_ = false;
}

void RecordKeeper::setPar(std::optional<int> fewest) {
    par_ = fewest;
    // An empty par_ equals no number, so it returns here too. Solved in 14, a later par of 14
    // counts; a par of 12 waits for a solve in 12.
    if (deal_ == 0 || solvedIn_ == 0 || fewestCounted_ || par_ != solvedIn_) return;
    fewestCounted_ = true;
    deals_.solvedInFewest(dealLevel_);
}

QString RecordKeeper::playerMoved(const Game& g, QDate today, QDate utcToday) {
    const int made = g.moveNr - 1;
    if (made < 1) return {};
    // Take-backs shorten the list: the moves before the new one must still be the player's.
    bool ownBefore = static_cast<int>(own_.size()) >= made - 1;
    // The move list counts from 1, own_ from 0. With five own moves, two taken back and one made,
    // made is 4: moves 1 to 3 are compared with own_[0] to own_[2], then own_ is cut to three and
    // the new move added.
    for (int i = 1; ownBefore && i < made; ++i)
        ownBefore = own_[static_cast<size_t>(i - 1)] == g.moveList[i].moveIndex;
    if (ownBefore) {
        own_.resize(static_cast<size_t>(made - 1));
        own_.push_back(g.moveList[made].moveIndex);
    } else {
        own_.clear();  // some earlier move is not the player's: this game never counts
        helped_ = true;
    }
    // Goes before the help test, because a deal played with help still counts as played and can
    // end a streak.
    if (g.deal != 0) return dealMoved(g, made, utcToday);
    if (helped_ || !isSolved(g)) return {};
    const RecordBook::Offer offer = book_.offer(g.level, made, today);
    if (offer == RecordBook::Offer::notBetter) return {};
    return recordNotice(g.level, made, offer);
}

QString RecordKeeper::dealMoved(const Game& g, int made, QDate utcToday) {
    if (g.level < 1 || g.level > kLevelCount || g.deal > kMaxDeal) return {};
    // The window begins a new game for every deal chosen; a board that changed deal without one
    // is a new game all the same.
    if (deal_ != 0 && (dealLevel_ != g.level || deal_ != g.deal)) leaveDealGame();
    if (deal_ == 0) {
        dealLevel_ = g.level;
        deal_ = g.deal;
        deals_.played(dealLevel_, deal_);
    }
    if (!isSolved(g)) return {};
    if (helped_) {
        if (solvedIn_ == 0 && !streakEnded_) {
            streakEnded_ = true;
            deals_.streakEnded(dealLevel_);
        }
        return {};
    }
    // After take-backs only a shorter solve goes on: after 20 moves, 18 is passed to the book, 20
    // or 22 gives no notice.
    if (solvedIn_ != 0 && solvedIn_ <= made) return {};
    const bool first = solvedIn_ == 0;
    solvedIn_ = made;
    // An invalid date tells the book that this is not the deal of the day.
    const QDate day =
        utcToday.isValid() && g.deal == dayDeal(g.level, DealDate{utcToday.year(), utcToday.month(),
                                                                  utcToday.day()})
            ? utcToday
            : QDate();
    const bool inFewest = !fewestCounted_ && par_ == made;
    if (inFewest) fewestCounted_ = true;
    DealBook::Outcome outcome = DealBook::Outcome::kept;
    if (first)
        outcome = deals_.solved(dealLevel_, deal_, made, inFewest, day);
    else {
        outcome = deals_.solvedAgain(dealLevel_, deal_, made, day);
        // The fewest is added only after a kept solve, so that an earlier failure stays the
        // outcome the notice reports.
        if (inFewest && outcome == DealBook::Outcome::kept)
            outcome = deals_.solvedInFewest(dealLevel_);
    }
    return dealNotice(dealLevel_, deal_, made, outcome);
}

QString recordNotice(int level, int moves, RecordBook::Offer offer) {
    const LevelMinimum least = levelMinimum(level);
    QString text = QStringLiteral("new best for level %1: %2 moves; ").arg(level).arg(moves);
    if (least.proven())
        text += QStringLiteral("the fewest possible is %1").arg(least.lowerBound);
    else
        text += QStringLiteral("the fewest possible is at least %1").arg(least.lowerBound);
    if (offer == RecordBook::Offer::fileDamaged)
        text += QStringLiteral(" (not kept: the records file cannot be read)");
    else if (offer == RecordBook::Offer::writeFailed)
        text += QStringLiteral(" (not kept: the records file cannot be written)");
    return text;
}

QString dealNotice(int level, uint32_t deal, int moves, DealBook::Outcome outcome) {
    QString text = QStringLiteral("deal %1 solved in %2 moves")
                       .arg(QString::fromStdString(dealName(level, deal)))
                       .arg(moves);
    if (outcome == DealBook::Outcome::fileDamaged)
        text += QStringLiteral(" (not kept: the records file cannot be read)");
    else if (outcome == DealBook::Outcome::writeFailed)
        text += QStringLiteral(" (not kept: the records file cannot be written)");
    return text;
}

}  // namespace bt
