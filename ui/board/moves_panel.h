// The moves panel: the moves of the list in rows, with a marker at the current position.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/game_state.h"

namespace bt {

class MovesPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 175;
    static constexpr int kHeight = 440;
    // Left edge of column 1, then the right edge of each column: nr, frm, to, cnt, link.
    static constexpr uint8_t columnEdges[6] = {10, 45, 75, 105, 135, 160};

    explicit MovesPanel(const Game* game = nullptr, QWidget* parent = nullptr);

    // The model the rows are read from: the live game, or a copy while a search runs on it.
    void setGame(const Game* game) { game_ = game; }
    const Game* game() const { return game_; }

    // In device pixels, at the scale of the screen (see device_pixels.h).
    const QImage& canvas() const { return canvas_; }
    int rowsShown() const { return rowsShown_; }
    // The move shown on the row before row 1: the window of rows always holds moveNr.
    static int firstShownMove(int moveNr, int rowsShown);
    // The 10 x 18 marker picture: a red triangle pointing right on white, white transparent,
    // drawn at `scale` device pixels per logical pixel.
    static QImage moveMarkerImage(int scale = 1);

    // The whole panel afresh: frame, then the rows and the marker (none without a game).
    void redrawPanel();
    void drawMovesFrame();
    void showMoveList();
    void drawMoveMarker(int row);
    void clearMoveRow(int row);
    void drawMoveRow(int row, int number, int moveIndex, int link);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void paintFrame();
    // Tells assistive technology of each move whose row has changed since it was last told.
    void tellMoves();
    // The canvas at the screen's scale, drawn afresh when the scale changed.
    void matchScreenScale();
    void updateArea(int x, int y, int w, int h);

    const Game* game_;
    QImage canvas_;
    QImage marker_;
    QFont font_;
    int rowsShown_;
    std::vector<QString> toldMoves_;
};

}  // namespace bt
