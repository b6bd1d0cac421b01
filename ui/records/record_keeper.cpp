// Whether a solved game is the player's own work, and what its solve means for the records.
#include "ui/records/record_keeper.h"

#include "core/proven_minimum.h"
#include "core/puzzle.h"

namespace bt {

void RecordKeeper::newGame() {
    own_.clear();
    helped_ = false;
}

void RecordKeeper::gameLoaded() {
    own_.clear();
    helped_ = true;
}

QString RecordKeeper::playerMoved(const Game& g, QDate today) {
    const int made = g.moveNr - 1;
    if (made < 1) return {};
    // Take-backs shorten the list: the moves before the new one must still be the player's.
    bool ownBefore = static_cast<int>(own_.size()) >= made - 1;
    for (int i = 1; ownBefore && i < made; ++i)
        ownBefore = own_[static_cast<size_t>(i - 1)] == g.moveList[i].moveIndex;
    if (ownBefore) {
        own_.resize(static_cast<size_t>(made - 1));
        own_.push_back(g.moveList[made].moveIndex);
    } else {
        own_.clear();  // some earlier move is not the player's: this game never counts
        helped_ = true;
    }
    if (helped_ || !isSolved(g)) return {};
    const RecordBook::Offer offer = book_.offer(g.level, made, today);
    if (offer == RecordBook::Offer::notBetter) return {};
    return recordNotice(g.level, made, offer);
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

}  // namespace bt
