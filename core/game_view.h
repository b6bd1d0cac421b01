// What the puzzle core asks of the screen; the core never draws by itself.
#pragma once

#include <cstdint>
#include <string_view>

namespace bt {

class GameView {
  public:
    virtual ~GameView() = default;
    virtual void clearStackWell(int stack) = 0;
    virtual void drawBlock(int stack, int row, int color) = 0;
    virtual void startForwardFlight(int moveNumber) = 0;
    virtual void startBackwardFlight(int moveNumber) = 0;
    virtual void showMoveList() = 0;
    virtual void repaintMoveList() = 0;  // whole panel, at the toolkit's next paint
    virtual void setMessage(std::string_view text) = 0;
    virtual void setMovesLimitRange(int min, int max, int position) = 0;
};

// Serves tests and headless tools.
class NullView final : public GameView {
  public:
    void clearStackWell(int) override {}
    void drawBlock(int, int, int) override {}
    void startForwardFlight(int) override {}
    void startBackwardFlight(int) override {}
    void showMoveList() override {}
    void repaintMoveList() override {}
    void setMessage(std::string_view) override {}
    void setMovesLimitRange(int, int, int) override {}
};

}  // namespace bt
