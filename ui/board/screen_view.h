// What the puzzle core draws and says, sent to the board, the moves panel and the window.
#pragma once

#include <QObject>
#include <string>
#include <string_view>

#include "core/game_view.h"

namespace bt {

class BoardView;
class MovesPanel;

// The board and the moves panel are drawn directly; what the core says and the moves limit's
// range go out as signals, which the window connects to the message line and the selector.
class ScreenView final : public QObject, public GameView {
    Q_OBJECT

  public:
    ScreenView(BoardView& board, MovesPanel& panel) : board_(board), panel_(panel) {}
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

    void clearStackWell(int stack) override;
    void drawBlock(int stack, int row, int color) override;
    void startForwardFlight(int moveNumber) override;
    void startBackwardFlight(int moveNumber) override;
    void showMoveList() override;
    void repaintMoveList() override;
    void setMessage(std::string_view text) override;
    void setMovesLimitRange(int min, int max, int position) override;

  signals:
    void messageSaid(const std::string& text);
    void movesLimitRangeSet(int min, int max, int position);

  private:
    BoardView& board_;
    MovesPanel& panel_;
};

}  // namespace bt
