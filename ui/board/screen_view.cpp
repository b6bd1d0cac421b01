// What the puzzle core draws and says, sent to the board, the moves panel and the window.
#include "ui/board/screen_view.h"

#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"

namespace bt {

void ScreenView::clearStackWell(int stack) {
    board_.clearStackWell(stack);
}

void ScreenView::drawBlock(int stack, int row, int color) {
    board_.drawBlock(stack, row, color);
}

void ScreenView::startForwardFlight(int moveNumber) {
    board_.startForwardFlight(moveNumber);
}

void ScreenView::startBackwardFlight(int moveNumber) {
    board_.startBackwardFlight(moveNumber);
}

void ScreenView::showMoveList() {
    panel_.showMoveList();
}

void ScreenView::repaintMoveList() {
    panel_.redrawPanel();
}

void ScreenView::setMessage(std::string_view text) {
    emit messageSaid(std::string(text));
}

void ScreenView::setMovesLimitRange(int min, int max, int position) {
    emit movesLimitRangeSet(min, max, position);
}

}  // namespace bt
