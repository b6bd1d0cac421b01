// The line under the check boxes that names the deal on the board and its fewest moves.
#pragma once

#include <QLabel>
#include <optional>
#include <string>

#include "ui/search/par_prover.h"

namespace bt {

// The line's words. A level's own start is named only in play: "fewest possible 26 · your best
// 28" (`best`, the player's record, left out when there is none). A deal is named in every mode:
// "deal 5-1234567 · fewest possible 49", or while not proven "deal 5-1234567 · at least 44, best
// known 52", or before any line "deal 5-1234567 · at least 44".
std::string parLineText(const ParProgress& par, bool inPlay, std::optional<int> best);

// It shares its place with the record notice, which keeps it while it stands: shown, this line
// hides; hidden, this line comes back. Empty, the line is hidden and the window looks as it
// always did.
class ParLine : public QLabel {
    Q_OBJECT

  public:
    ParLine(QWidget* form, QWidget& recordNotice);

    void say(const std::string& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showIfFree();

    QWidget& recordNotice_;
};

}  // namespace bt
