// The line under the check boxes that names the deal on the board and its fewest moves.
#include "ui/window/par_line.h"

#include <QEvent>

#include "core/deal.h"

namespace bt {

namespace {

// Turns a proof's progress and the player's record into words and shows them in a label that lies
// where the record notice lies. The text comes in through say(), while an event filter on the
// notice runs showIfFree() again whenever the notice is shown or hidden.
constexpr const char* kDot = " \u00b7 ";

std::string boundsText(const ParProgress& par) {
    if (par.proven()) return "fewest possible " + std::to_string(par.bestLine);
    // With a lower bound of 0 the text stays empty, even if bestLine is set.
    if (par.lowerBound == 0) return {};
    std::string text = "at least " + std::to_string(par.lowerBound);
    if (par.bestLine != 0) text += ", best known " + std::to_string(par.bestLine);
    return text;
}

}  // namespace

std::string parLineText(const ParProgress& par, bool inPlay, std::optional<int> best) {
    const std::string bounds = boundsText(par);
    if (par.deal != 0)
        return "deal " + dealName(par.level, par.deal) + (bounds.empty() ? "" : kDot + bounds);
    if (!inPlay) return {};
    std::string text = bounds;
    if (best)
        text += (text.empty() ? "your best " : std::string(kDot) + "your best ") +
                std::to_string(*best);
    return text;
}

ParLine::ParLine(QWidget* form, QWidget& recordNotice) : QLabel(form), recordNotice_(recordNotice) {
    setObjectName(QStringLiteral("parline"));
    // Copied once, so the notice must already have its final geometry here.
    setGeometry(recordNotice.geometry());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hide();
    recordNotice.installEventFilter(this);
}

void ParLine::say(const std::string& text) {
    setText(QString::fromStdString(text));
    showIfFree();
}

void ParLine::showIfFree() {
    setVisible(!text().isEmpty() && recordNotice_.isHidden());
}

bool ParLine::eventFilter(QObject* watched, QEvent* event) {
    // These events follow the notice's own show and hide calls even while the window is off
    // screen, which is also what isHidden() reports.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        showIfFree();
    return QLabel::eventFilter(watched, event);
}

}  // namespace bt
