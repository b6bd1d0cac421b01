// The statistics window: moves, search time and trial moves of the current game.
#pragma once

#include <QDialog>
#include <cstdint>

#include "core/game_state.h"

class QLabel;

namespace bt {

class StatisticsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit StatisticsDialog(QWidget* parent = nullptr);

    // Fills the value labels from the game as it stands, places the window 50 pixels right of
    // and below the main window's frame and runs it modally; returns when it is closed.
    void showStatistics(QWidget* mainWindow, const Game& game, double ticksPerMicrosecond);
    void setValues(int lastMove, int64_t milliseconds, int64_t trialMoves);

    QLabel* movesCaption;
    QLabel* movesValue;
    QLabel* timeCaption;
    QLabel* timeValue;
    QLabel* trialMovesCaption;
    QLabel* trialMovesValue;
    QLabel* closeHint;

  protected:
    // Only Esc closes the window; Enter and every other key are swallowed.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace bt
