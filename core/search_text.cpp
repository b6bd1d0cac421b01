// The shortest-line search's texts.
#include "search_text.h"

namespace bt {

std::string shortestProgressText(int lowerBound, int bestSoFar) {
    std::string text =
        "searching in progress... no line under " + std::to_string(lowerBound) + " moves";
    // Zero or a negative count adds nothing, so the text then ends at "moves".
    if (bestSoFar > 0) text += "; best so far " + std::to_string(bestSoFar);
    return text;
}

std::string hintText(const Move& move, bool shortest, int lineLength) {
    // lineLength is read only when shortest is false; a proven line's hint leaves it out.
    const std::string kind =
        shortest ? "hint (shortest): "
                 : "hint (best line found, " + std::to_string(lineLength) + " moves): ";
    // The stack numbers are printed as the move holds them, with no offset added.
    return kind + std::to_string(move.count) + (move.count == 1 ? " block" : " blocks") +
           " from stack " + std::to_string(move.src) + " to stack " + std::to_string(move.dst);
}

std::string lostText(int takeBackTo) {
    // 1 still names a move to take back to; only 0 and below give this text.
    if (takeBackTo < 1) return "no solution within the moves limit";
    return "no solution from here; take back to move " + std::to_string(takeBackTo);
}

}  // namespace bt
