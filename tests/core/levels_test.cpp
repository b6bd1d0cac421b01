/*
 * Runs the solver on a few levels, limits and rating settings and prints the result, the trial
 * moves and the line found; nothing is asserted, so the printout is the only outcome.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "core/puzzle.h"
#include "core/rating.h"
#include "core/solver.h"
#include "core/move_list.h"
using namespace bt;
static void run(int level, int limit, int rating) {
  Game g; NullView v; g.level = level; buildMoveTable(g); setStartPosition(g, v); setMovesLimitRange(g, v);
  if (limit) { g.maxMoves = limit; }
  g.ratingItem = rating; setRatingExponent(g); computeThresholds(g);
  // Gives up once 201 slices have ended without a result; r is then printed as 0.
  int r; int slices = 0; while ((r = searchSlice(g)) == 0) { ++slices; if (slices > 200) break; }
  printf("level %d limit %d rating %d: r=%d last=%d trial=%lld line:", level, g.maxMoves, rating, r, g.lastMove, (long long)g.trialMoves);
  for (int i = 1; i <= g.lastMove; ++i) { auto m = g.moveOf(i); printf(" %d-%d-%d%s", m.src, m.dst, m.count, g.moveList[i].link ? "L" : ""); }
  printf("\n");
}
TEST(X, Y) { run(1,0,0); run(2,0,0); run(1,5,0); run(2,11,0); run(2,11,3); run(3,0,0); run(4,0,2); }
