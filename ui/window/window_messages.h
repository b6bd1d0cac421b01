// The texts the main window puts on its message line and its go button.
#pragma once

namespace bt {

// The product name is in double quotes and no blank follows the full stop.
inline constexpr const char* kMsgWelcome =
    "Welcome at the \"Bricktowers\" puzzle.select level, moves limit ...";
inline constexpr const char* kMsgSelectMode = "select level, moves limit ...";
inline constexpr const char* kMsgPlayMode = "player searches for solution";
inline constexpr const char* kMsgReplayMode = "click \"step\" or press <space> to replay";

// Hints and the stuck warning in the play mode.
inline constexpr const char* kMsgLookingForHint = "looking for a hint...";
inline constexpr const char* kMsgNoSolutionHere = "no solution from here";

inline constexpr const char* kGoCaptionStartup = "GO";
inline constexpr const char* kGoCaptionStep = "step";

// The other texts of the message line come from the parts that show them: the search driver
// (kMsgStartSearch, kMsgSearching, kMsgPaused, kMsgSolved, kMsgNoSolution), the board
// (kMsgMovesLimit) and the puzzle core (kMsgSolvedByPlayer, and the empty line of a take-back).

}  // namespace bt
