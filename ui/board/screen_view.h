// What the puzzle core draws and says, sent to the board, the moves panel and the window.
#pragma once

#include <functional>
#include <string_view>

#include "core/game_view.h"

namespace bt {

class BoardView;
class MovesPanel;

// The window sets the two sinks: the message line and the moves-limit selector.
class ScreenView final : public GameView {
  public:
    ScreenView(BoardView& board, MovesPanel& panel) : board_(board), panel_(panel) {}
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

    std::function<void(std::string_view text)> messageSink;
    std::function<void(int min, int max, int position)> limitRangeSink;

    void clearStackWell(int stack) override;
    void drawBlock(int stack, int row, int color) override;
    void startForwardFlight(int moveNumber) override;
    void startBackwardFlight(int moveNumber) override;
    void showMoveList() override;
    void repaintMoveList() override;
    void setMessage(std::string_view text) override;
    void setMovesLimitRange(int min, int max, int position) override;

  private:
    BoardView& board_;
    MovesPanel& panel_;
};

}  // namespace bt
