// The rules of a player's move, making and taking back moves, and the replay bookkeeping.
#include "core/move_list.h"

#include <gtest/gtest.h>

#include <random>

#include "core/level_setup.h"
#include "core/redo_list.h"
#include "game_fixture.h"

namespace bt {
namespace {

using test::newGame;
using test::stackOf;

// Puts the given bottom-first stacks on the board of g and derives their counts.
void setStacks(Game& g, const std::vector<std::vector<int>>& stacks) {
    // The lists count from 0, stacks and blocks from 1. Height and blocks must be in place before
    // the runs are derived from them.
    for (size_t s = 1; s <= stacks.size(); ++s) {
        Stack& st = g.stacks[s];
        st.height = static_cast<uint8_t>(stacks[s - 1].size());
        for (size_t p = 0; p < stacks[s - 1].size(); ++p)
            st.blocks[p + 1] = static_cast<uint8_t>(stacks[s - 1][p]);
        updateHomeRun(g, static_cast<int>(s));
        updateTopRun(g, static_cast<int>(s));
    }
}

// Each row names the one answer expected. Where the room is tested the colours match, so only the
// missing place can refuse the move. The row with three blocks also has too few blocks in its
// source, which shows that the count is judged before the height.
TEST(PlayerMoveRules, Table) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> stacks;  // level 1: three stacks of at most 4 blocks
        int src, dst, count;
        MoveRule expected;
    } const cases[] = {
        {"top block onto its colour", {{2, 3}, {1, 3}, {1, 2}}, 1, 2, 1, MoveRule::ok},
        {"colours differ", {{2, 3}, {1, 3}, {1, 2}}, 1, 3, 1, MoveRule::wrongColor},
        {"pair, upper of another colour", {{2, 3}, {1, 3}, {1, 2}}, 1, 3, 2, MoveRule::ok},
        {"pair judged by its lower block", {{2, 3}, {1, 3}, {1, 2}}, 1, 2, 2, MoveRule::wrongColor},
        {"same stack", {{2, 3}, {1, 3}, {1, 2}}, 1, 1, 1, MoveRule::sameStack},
        {"stack not in play", {{2, 3}, {1, 3}, {1, 2}}, 1, 4, 1, MoveRule::notInPlay},
        {"three blocks", {{2, 3}, {1, 3}, {1, 2}}, 1, 3, 3, MoveRule::badCount},
        {"empty source", {{}, {1, 3, 2, 3}, {1, 2}}, 1, 3, 1, MoveRule::tooFewBlocks},
        {"full destination", {{2, 3}, {1, 3, 1, 3}, {1, 2}}, 1, 2, 1, MoveRule::noRoom},
        {"one free place takes one block", {{3, 3}, {1, 2, 3}, {1, 2}}, 1, 2, 1, MoveRule::ok},
        {"one free place refuses a pair", {{3, 3}, {1, 2, 3}, {1, 2}}, 1, 2, 2, MoveRule::noRoom},
        {"empty stack takes its own colour", {{}, {1, 3, 2, 1}, {1, 2}}, 2, 1, 1, MoveRule::ok},
        {"empty stack refuses others", {{}, {1, 3, 1, 2}, {1, 2}}, 2, 1, 1, MoveRule::wrongColor},
        {"empty stack, pair with own lower", {{}, {1, 3, 1, 2}, {3}}, 2, 1, 2, MoveRule::ok},
    };
    for (const auto& c : cases) {
        // A new game for each row, so no stacks carry over from the row before.
        Game g = newGame(1);
        setStacks(g, c.stacks);
        EXPECT_EQ(checkPlayerMove(g, c.src, c.dst, c.count), c.expected) << c.what;
    }
}

TEST(PlayerMoveRules, MovesLimitAndTakeBack) {
    Game g = newGame(1, 5);
    NullView view;
    // Leads from 23 13 12 to 112 on stack 1, 233 on stack 2 and an empty stack 3, using up all
    // five moves.
    const int line[][3] = {{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1}, {3, 1, 2}};
    for (const auto& m : line) {
        ASSERT_EQ(checkPlayerMove(g, m[0], m[1], m[2]), MoveRule::ok);
        commitPlayerMove(g, m[0], m[1], m[2]);
    }
    EXPECT_EQ(g.moveNr, 6);
    // The pair 3, 3 may go onto the empty stack 3 by colour and room, so the limit alone refuses
    // it. Taking one move back makes the fifth move legal again.
    EXPECT_EQ(checkPlayerMove(g, 2, 3, 2), MoveRule::movesLimit);
    takeBack(g, view);
    EXPECT_EQ(checkPlayerMove(g, 3, 1, 2), MoveRule::ok);
}

TEST(ApplyMove, PairKeepsItsOrder) {
    Game g = newGame(1);
    applyMove(g, 1, 3, 2, Direction::forward);  // (2, 3) onto (1, 2)
    EXPECT_EQ(stackOf(g, 3), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(stackOf(g, 1), std::vector<int>{});
    EXPECT_EQ(g.stacks[1].blocks[1], 0);  // vacated places are cleared
    // The 3 on top lies on a 2, so the top run is one block although two were moved.
    EXPECT_EQ(g.stacks[3].topRun, 1);
    // Both stacks that the move touched get a link, with the same value.
    EXPECT_EQ(g.stacks[3].links[1], 1);
    EXPECT_EQ(g.stacks[1].links[1], 1);
}

// Random legal play on every level, then every move undone in reverse order: each stack is
// back exactly as it was, derived counts and links included.
TEST(ApplyMove, ForwardThenBackwardRestoresEverything) {
    // A fixed seed gives the same walks on every run; 70 walks make ten for each of the seven
    // levels.
    std::mt19937 rng(7);
    size_t checked = 0;
    for (int walk = 0; walk < 70; ++walk) {
        const int level = walk % 7 + 1;
        SCOPED_TRACE(level);
        Game g = newGame(level);
        // Raises the limit to the size of the move list, so that it does not end a walk early.
        g.maxMoves = kMoveListSize;
        std::vector<Game> before;
        std::vector<Move> made;
        for (int step = 0; step < 120; ++step) {
            std::vector<Move> legal;
            for (int i = 1; i <= g.moveTableSize; ++i) {
                const Move& m = g.moveTable[i];
                if (checkPlayerMove(g, m.src, m.dst, m.count) == MoveRule::ok) legal.push_back(m);
            }
            if (legal.empty()) break;
            const Move m = legal[rng() % legal.size()];
            // Copied before the move, so that the last entry of `before` always belongs to the
            // last entry of `made`.
            before.push_back(g);
            applyMove(g, m.src, m.dst, m.count, Direction::forward);
            // applyMove leaves the move number to its caller. On the way back it is lowered before
            // the call, so each move is undone under the number it was made with.
            ++g.moveNr;
            made.push_back(m);
        }
        checked += made.size();
        while (!made.empty()) {
            const Move m = made.back();
            made.pop_back();
            --g.moveNr;
            // Source and destination change places: the blocks go from where the move put them to
            // where they came from.
            applyMove(g, m.dst, m.src, m.count, Direction::backward);
            const Game& old = before.back();
            for (int s = 1; s <= g.colors(); ++s) {
                const Stack& a = g.stacks[s];
                const Stack& b = old.stacks[s];
                ASSERT_EQ(stackOf(g, s), stackOf(old, s)) << "stack " << s;
                ASSERT_EQ(a.homeRun, b.homeRun);
                ASSERT_EQ(a.topRun, b.topRun);
                ASSERT_EQ(a.linkCount, b.linkCount);
                // Only links up to linkCount are compared; entries beyond it do not belong to the
                // stack.
                for (int l = 1; l <= a.linkCount; ++l) ASSERT_EQ(a.links[l], b.links[l]);
            }
            before.pop_back();
        }
    }
    // Keeps the test from passing on walks that ended after a few moves; 70 walks of 120 steps
    // could make 8400.
    EXPECT_GT(checked, 1000u);
}

// Remembers the source stack's height at the moment a flight starts.
class FlightWatch : public test::RecordingView {
  public:
    // Holds a reference, not a copy, because the callbacks have to see the game as it is at that
    // very moment; g must outlive the view.
    explicit FlightWatch(const Game& g) : g_(g) {}
    int heightAtFlight = -1;
    void startBackwardFlight(int m) override {
        // A move taken back flies off the stack it went to, so the destination is the one to look
        // at.
        heightAtFlight = g_.stacks[g_.moveOf(m).dst].height;
        RecordingView::startBackwardFlight(m);
    }
    void startForwardFlight(int m) override {
        heightAtFlight = g_.stacks[g_.moveOf(m).src].height;
        RecordingView::startForwardFlight(m);
    }

  private:
    const Game& g_;
};

TEST(TakeBack, BookkeepingAndFlightBeforeTheChange) {
    Game g = newGame(1);
    commitPlayerMove(g, 1, 3, 2);
    commitPlayerMove(g, 2, 1, 2);
    EXPECT_EQ(g.lastMove, 2);
    // The search may begin only after the player's own moves, so searchStart stays one past
    // lastMove.
    EXPECT_EQ(g.searchStart, 3);
    FlightWatch view(g);
    takeBack(g, view);
    EXPECT_EQ(view.heightAtFlight, 2);  // stack 1 still held the pair when the flight started
    EXPECT_EQ(view.calls, (std::vector<std::string>{"backward 2", "list", "message "}));
    EXPECT_EQ(g.moveNr, 2);
    EXPECT_EQ(g.lastMove, 1);
    EXPECT_EQ(g.searchStart, 2);
    EXPECT_EQ(stackOf(g, 2), (std::vector<int>{1, 3}));
    takeBack(g, view);
    // Two take-backs with three calls each make the six calls expected below; this third one adds
    // none.
    takeBack(g, view);  // at move 1: nothing
    EXPECT_EQ(g.moveNr, 1);
    EXPECT_EQ(g.searchStart, 1);
    EXPECT_EQ(view.calls.size(), 6u);
}

TEST(Replay, StepsForwardAndBackWithoutTouchingTheList) {
    Game g = newGame(1);
    const Game start = g;
    NullView quiet;
    const int line[][3] = {{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1}, {3, 1, 2}};
    for (const auto& m : line) commitPlayerMove(g, m[0], m[1], m[2]);
    const Game played = g;

    // Puts the stacks back to the start but keeps the five moves in the list, which is what a
    // replay steps through.
    setStartPosition(g, quiet);
    FlightWatch view(g);
    stepBack(g, view);  // at move 1: nothing
    EXPECT_TRUE(view.calls.empty());
    for (int i = 0; i < 5; ++i) stepForward(g, view);
    stepForward(g, view);  // past the last move: nothing
    // Five steps with two calls each; the sixth, past the end, makes none.
    EXPECT_EQ(view.calls.size(), 10u);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(stackOf(g, s), stackOf(played, s));
    EXPECT_EQ(g.moveNr, 6);

    stepBack(g, view);
    stepBack(g, view);
    EXPECT_EQ(view.calls.back(), "list");
    // Moves 5 and 4 are undone, so move 4 is next, while lastMove and searchStart still describe
    // the whole list of five.
    EXPECT_EQ(g.moveNr, 4);
    EXPECT_EQ(g.lastMove, 5);
    EXPECT_EQ(g.searchStart, 6);
    EXPECT_EQ(stackOf(g, 1), (std::vector<int>{1, 3}));
    for (int i = 0; i < 3; ++i) stepBack(g, view);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(stackOf(g, s), stackOf(start, s));
}

TEST(Replay, LeavingItCutsTheListAndUnfixesMovesBeyondTheCut) {
    Game g = newGame(1);
    NullView view;
    const int line[][3] = {{1, 3, 2}, {2, 1, 2}, {3, 2, 2}, {1, 2, 1}, {3, 1, 2}};
    for (const auto& m : line) commitPlayerMove(g, m[0], m[1], m[2]);
    setStartPosition(g, view);
    stepForward(g, view);
    stepForward(g, view);
    test::RecordingView recorder;
    // Two of the five moves have been replayed, so the cut falls before move 3. searchStart was 6
    // and has to come down to 3, or it would lie beyond the end of the list.
    truncateMoveList(g, recorder);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"list"});
    EXPECT_EQ(g.lastMove, 2);
    EXPECT_EQ(g.moveNr, 3);
    EXPECT_EQ(g.searchStart, 3);
    // Looks through to the end of the list, so no trace of moves 3 to 5 may remain.
    for (int i = 3; i <= kMoveListSize; ++i) EXPECT_EQ(g.moveList[i].moveIndex, 0);
}

TEST(MoveList, ClearKeepsThresholds) {
    Game g = newGame(1);
    commitPlayerMove(g, 1, 3, 2);
    // Thresholds share their entries with the moves but do not depend on them, so clearing may
    // wipe only the move part.
    const uint8_t threshold = g.moveList[8].threshold;
    test::RecordingView view;
    clearMoveList(g, view);
    EXPECT_EQ(view.calls, std::vector<std::string>{"repaint list"});
    EXPECT_EQ(g.moveList[1].moveIndex, 0);
    EXPECT_EQ(g.moveList[8].threshold, threshold);
    EXPECT_EQ(g.moveNr, 1);
    EXPECT_EQ(g.lastMove, 0);
    EXPECT_EQ(g.searchStart, 1);
}

TEST(MoveList, RedrawSkipsNothingButEmptyPlaces) {
    Game g = newGame(1);
    commitPlayerMove(g, 1, 3, 2);
    test::RecordingView view;
    redrawStacks(g, view);
    // After the move stack 1 is empty and gets only its clearing. The others are cleared first and
    // then drawn from the bottom up, each block as stack, row and colour.
    const std::vector<std::string> expected = {"clear 1",     "clear 2",     "block 2 1 1",
                                               "block 2 2 3", "clear 3",     "block 3 1 1",
                                               "block 3 2 2", "block 3 3 2", "block 3 4 3"};
    EXPECT_EQ(view.calls, expected);
}

// Takes the last move back and tells the redo list, as the board does.
void takeBackInto(Game& g, RedoList& redo) {
    // The list is told after the take-back, when the game already stands where the move can be
    // made again.
    NullView view;
    takeBack(g, view);
    redo.tookBack(g);
}

// Makes the list's next move again, as a player's move.
void redoFrom(Game& g, RedoList& redo) {
    // next only looks at the move; redone takes it off the list before the move is committed. An
    // ASSERT that fails here leaves this helper, not the test that called it.
    const auto m = redo.next(g);
    ASSERT_TRUE(m.has_value());
    ASSERT_EQ(checkPlayerMove(g, m->src, m->dst, m->count), MoveRule::ok);
    redo.redone();
    commitPlayerMove(g, m->src, m->dst, m->count);
}

// Take-backs are made again in their own order; the list holds only where it was left.
TEST(RedoList, GivesTakenBackMovesUntilTheGameGoesElsewhere) {
    Game g = test::newGame(1);
    NullView view;
    const char* line = "1-3-2 2-1-2 3-2-2 1-2-1";
    for (const Move& m : parseMoves(line).moves) {
        ASSERT_EQ(checkPlayerMove(g, m.src, m.dst, m.count), MoveRule::ok);
        commitPlayerMove(g, m.src, m.dst, m.count);
    }
    RedoList redo;
    EXPECT_FALSE(redo.next(g));
    // Takes back moves 4, 3 and 2, so move 2 lies on top and is the first to be made again.
    takeBackInto(g, redo);
    takeBackInto(g, redo);
    takeBackInto(g, redo);
    EXPECT_EQ(redo.size(), 3);
    redoFrom(g, redo);
    redoFrom(g, redo);
    takeBackInto(g, redo);  // carries on the list: move 3 goes back on top
    redoFrom(g, redo);
    redoFrom(g, redo);
    EXPECT_EQ(test::lineOf(g), line);
    EXPECT_FALSE(redo.next(g));

    // Another move forgets the moves taken back before it, also once it is taken back itself.
    takeBackInto(g, redo);
    takeBackInto(g, redo);
    // takeBack lowers lastMove but leaves the entry itself, so the move can still be read at
    // moveNr.
    const Move other = g.moveOf(g.moveNr);  // the move just taken back, made again by hand
    commitPlayerMove(g, other.src, other.dst, other.count);
    // Even the same move, when made by hand and not through the list, ends what could be redone.
    EXPECT_FALSE(redo.next(g));
    takeBackInto(g, redo);
    // Only the move made by hand is left; the two taken back before it are gone.
    EXPECT_EQ(redo.size(), 1);

    // A reset or a new level leaves the game elsewhere: nothing to redo there.
    clearMoveList(g, view);
    setStartPosition(g, view);
    // The list still holds a move, but it no longer fits where the game stands; forget then
    // empties it.
    EXPECT_FALSE(redo.next(g));
    redo.forget();
    EXPECT_EQ(redo.size(), 0);
}

// A deal of the same level, back at move 1 where a take-back left the list: nothing to redo there.
TEST(RedoList, HoldsOnlyOnTheStartItWasLeftOn) {
    Game g = test::newGame(1);
    NullView view;
    const Move first = parseMoves("1-3-2").moves[0];
    ASSERT_EQ(checkPlayerMove(g, first.src, first.dst, first.count), MoveRule::ok);
    commitPlayerMove(g, first.src, first.dst, first.count);
    RedoList redo;
    takeBackInto(g, redo);
    EXPECT_TRUE(redo.next(g));
    // Deal 5 also stands at move 1 of level 1, so level and move number alone cannot tell it from
    // the start the list was left on.
    setUpLevel(g, view, 1, 5);
    EXPECT_FALSE(redo.next(g));
}

}  // namespace
}  // namespace bt
