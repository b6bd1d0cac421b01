// Playing with the keys: digits pick blocks off a stack and drop them on another; redo.
#pragma once

#include "core/redo_list.h"
#include "ui/session/session.h"

namespace bt {

class BoardView;

inline constexpr const char* kMsgNothingToLift = "no block of this stack can move";

// A key selection is a drag without the mouse: the board holds the blocks lifted and hatched,
// and a drop on another stack ends in a flight. The rules are the drag's: what can be lifted,
// what may be dropped where, and the moves limit at the pick.
class KeySelection {
  public:
    KeySelection(BoardView& board, Session& session) : board_(board), session_(session) {}

    bool held() const;
    int stack() const;  // 0 when nothing is held
    int count() const;  // 0 when nothing is held

    // A digit key naming a stack of the level: picks up, takes one more or one less, or drops
    // on it. Stacks the level does not have are ignored.
    void digit(int stack);
    // The top block; pressed again on the stack that is held, the top two, then one again.
    // Counts the drag could not lift are skipped.
    void pickStack(int stack);
    // The held blocks fly to `stack` when the rules allow it; else they go back and the message
    // line says why.
    void dropOn(int stack);
    // The held blocks go back to their slots; a mouse drag is left alone.
    void cancel();
    // Makes the move taken back last once more, as a flight; false when there is none.
    bool redo();
    RedoList& redoList() { return redo_; }

  private:
    void say(const char* text);

    BoardView& board_;
    Session& session_;
    RedoList redo_;
};

}  // namespace bt
