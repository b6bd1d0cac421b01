// Playing with the keys: digits pick blocks off a stack and drop them on another; redo.
#pragma once

#include <QString>

#include "core/redo_list.h"
#include "ui/board/board_drag.h"
#include "ui/board/flight.h"
#include "ui/session/session.h"

namespace bt {

inline constexpr const char* kMsgMovesLimit = "moves limit reached, take move back";
inline constexpr const char* kMsgNothingToLift = "no block of this stack can move";

// What a key selection asks of the board it plays on: the drag's rules and state, the blocks
// it holds, and the moves it makes.
class KeyPlayBoard {
  public:
    virtual DragState dragState() const = 0;
    // The blocks held, while the drag state says so.
    virtual const Flight& flight() const = 0;
    virtual bool canLift(int stack, int row) const = 0;
    virtual void holdForKeys(int stack, int count) = 0;
    virtual void cancelDragNow() = 0;
    virtual void flyPlayerMove(int src, int dst, int count) = 0;
    // A text for the message line.
    virtual void say(const QString& text) = 0;

  protected:
    ~KeyPlayBoard() = default;
};

// A key selection is a drag without the mouse: the board holds the blocks lifted and hatched,
// and a drop on another stack ends in a flight. The rules are the drag's: what can be lifted,
// what may be dropped where, and the moves limit at the pick.
class KeySelection {
  public:
    KeySelection(KeyPlayBoard& board, Session& session) : board_(board), session_(session) {}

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

    KeyPlayBoard& board_;
    Session& session_;
    RedoList redo_;
};

}  // namespace bt
