// The moves panel for assistive technology: one list item per move of the list.
#include "ui/board/moves_panel_accessible.h"

#include "ui/board/moves_panel.h"

namespace bt {

QString moveName(const Game& game, int number) {
    const Move& m = game.moveOf(number);
    QString name = QStringLiteral("move %1: %2 to %3, %4 %5")
                       .arg(number)
                       .arg(m.src)
                       .arg(m.dst)
                       .arg(m.count)
                       .arg(m.count == 1 ? QStringLiteral("block") : QStringLiteral("blocks"));
    if (game.moveList[number].link != 0) name += QStringLiteral(", linked");
    return name;
}

MovesPanelAccessible::MovesPanelAccessible(MovesPanel* panel)
    : ItemsAccessible(panel, QAccessible::List) {}

MovesPanel* MovesPanelAccessible::panel() const {
    return static_cast<MovesPanel*>(control());
}

int MovesPanelAccessible::itemCount() const {
    const Game* g = panel()->game();
    return g != nullptr ? g->lastMove : 0;
}

QString MovesPanelAccessible::itemName(int index) const {
    return moveName(*panel()->game(), index + 1);
}

QAccessible::State MovesPanelAccessible::itemState(int index) const {
    QAccessible::State s = ItemsAccessible::itemState(index);
    s.selectable = true;
    s.selected = panel()->game()->moveNr == index + 1;
    return s;
}

// The row it stands on; a move scrolled out of the panel has no place on the screen.
QRect MovesPanelAccessible::itemRect(int index) const {
    const int row =
        index + 1 - MovesPanel::firstShownMove(panel()->game()->moveNr, panel()->rowsShown());
    if (row < 1 || row > panel()->rowsShown()) return {};
    return QRect(MovesPanel::columnEdges[0], 20 * row + 10, MovesPanel::columnEdges[5] - 10, 20);
}

}  // namespace bt
