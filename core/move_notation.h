// The written form of moves: "src-dst-count", with an "L" on a move that carries on a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game_state.h"

namespace bt {

// "3-4-1", or "3-4-1L" when `link` is set.
std::string formatMove(const Move& move, bool link = false);
// Moves 1..lastMove of the list, separated by blanks, each with its link mark.
std::string formatLine(const Game& g);

// The stacks in play as they stand, separated by blanks, each stack's colours bottom first as
// digits ("23 13 12" at level 1's start; an empty stack is "-").
std::string formatStacks(const Game& g);

struct ParsedMoves {
    std::vector<Move> moves;
    std::string error;  // empty when every word was a move; else names the first bad word
};

// Words of one-digit "S-D-C" separated by blanks; a trailing "L" is allowed and dropped, so a
// printed line reads back. Only the form is checked: the rules are the game's to ask.
ParsedMoves parseMoves(std::string_view text);

}  // namespace bt
