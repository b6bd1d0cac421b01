// The written form of moves.
#include "move_notation.h"

namespace bt {

// Writes moves, the move list and the stacks as text, and reads moves back. formatLine runs to
// lastMove, so it includes moves that were stepped back over, while formatStacks shows the
// position as it stands now. parseMoves cuts the text into words and hands each to parseWord,
// which drops the link mark, so links are lost when a printed line is read back.
std::string formatMove(const Move& move, bool link) {
    std::string s = std::to_string(move.src) + '-' + std::to_string(move.dst) + '-' +
                    std::to_string(move.count);
    if (link) s += 'L';
    return s;
}

std::string formatLine(const Game& g) {
    std::string line;
    for (int i = 1; i <= g.lastMove; ++i) {
        if (i > 1) line += ' ';
        line += formatMove(g.moveOf(i), g.moveList[i].link != 0);
    }
    return line;
}

std::string formatStacks(const Game& g) {
    std::string text;
    for (int k = 1; k <= g.colors(); ++k) {
        if (k > 1) text += ' ';
        const Stack& st = g.stacks[k];
        if (st.height == 0) text += '-';
        // One character per block is enough, as colours go no higher than 9.
        for (int p = 1; p <= st.height; ++p) text += static_cast<char>('0' + st.blocks[p]);
    }
    return text;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "S-D-C" or "S-D-CL" with single digits.
bool parseWord(std::string_view w, Move& move) {
    // The mark goes before the length test, so "3-4-1L" is measured as five characters; "10-2-1"
    // has six and is refused.
    if (!w.empty() && w.back() == 'L') w.remove_suffix(1);
    if (w.size() != 5 || w[1] != '-' || w[3] != '-') return false;
    if (!isDigit(w[0]) || !isDigit(w[2]) || !isDigit(w[4])) return false;
    move = {static_cast<uint8_t>(w[0] - '0'), static_cast<uint8_t>(w[2] - '0'),
            static_cast<uint8_t>(w[4] - '0')};
    return true;
}

}  // namespace

ParsedMoves parseMoves(std::string_view text) {
    ParsedMoves parsed;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n') {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n')
            ++end;
        const std::string_view word = text.substr(pos, end - pos);
        Move move;
        if (!parseWord(word, move)) {
            parsed.error = "malformed move \"" + std::string(word) + "\" (expected S-D-C)";
            // One bad word empties the result, so a caller never gets half a line.
            parsed.moves.clear();
            return parsed;
        }
        parsed.moves.push_back(move);
        pos = end;
    }
    return parsed;
}

}  // namespace bt
