// A shortest search's checkpoint, written and read a piece at a time.
//
// The bounds in the table belong to positions, so they hold for any later search of the same
// question; with the lower bound proven and the best line they are all a search needs to go on.
// The format, integers little-endian:
//
//   magic "BTPROOF\n", format version (4 bytes)
//   the question: goal, colours, rows, moves the limit leaves after the fixed ones, the number
//     of fixed moves (1 byte each), the fixed moves (source, destination, count: 1 byte each),
//     the stacks after them (colours x 8 bytes, then colours x 1 byte of heights), the key of
//     that position (index, check: 8 bytes each) and the table's bucket count (8 bytes)
//   what is known: the lower bound after the fixed moves (1 byte, 255: unsolvable), the best
//     line's length in all (1 byte, 0: none) and its moves after the fixed ones (3 bytes each)
//   the table: for each bucket holding entries, the buckets skipped since the last one (a
//     base-128 number, low digits first), its entry count (1..8) and its entries (8 bytes each);
//     a skip of 0 with a count of 0 ends them
//   the entries in all (8 bytes), then a hash of every byte before it (8 bytes)
//
// Reading checks the question against the search's before it touches the table, and every count
// against its range; entries read before the hash turns out wrong are cleared again.
#include "search_checkpoint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "packed_position.h"
#include "position_key.h"
#include "transposition_table.h"

namespace bt {
namespace {

constexpr char kMagic[8] = {'B', 'T', 'P', 'R', 'O', 'O', 'F', '\n'};
constexpr uint32_t kVersion = 1;
// Bytes handed to the sink, or asked of the source, at a time.
constexpr std::size_t kChunk = std::size_t{1} << 16;

// A hash of a byte stream, mixed a word at a time so that a table of gigabytes is hashed in
// about a second.
class StreamHash {
  public:
    void add(uint8_t b) {
        word_ |= static_cast<uint64_t>(b) << (8 * filled_);
        if (++filled_ == 8) mix();
        ++bytes_;
    }
    uint64_t digest() {
        if (filled_ > 0) mix();
        word_ = bytes_;
        mix();
        return hash_;
    }

  private:
    void mix() {
        hash_ = (hash_ ^ word_) * 0x9fb21c651e98df25ULL;
        hash_ ^= hash_ >> 28;
        word_ = 0;
        filled_ = 0;
    }

    uint64_t hash_ = 0x243f6a8885a308d3ULL;
    uint64_t word_ = 0;
    int filled_ = 0;
    uint64_t bytes_ = 0;
};

class Writer {
  public:
    explicit Writer(const CheckpointSink& sink) : sink_(sink) { buffer_.reserve(kChunk); }

    void byte(uint8_t b) {
        hash_.add(b);
        raw(b);
    }
    void number(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void varint(uint64_t v) {
        for (; v >= 0x80; v >>= 7) byte(static_cast<uint8_t>(v | 0x80));
        byte(static_cast<uint8_t>(v));
    }
    // The hash of everything written, then the last piece to the sink.
    bool finish() {
        const uint64_t digest = hash_.digest();
        for (int i = 0; i < 8; ++i) raw(static_cast<uint8_t>(digest >> (8 * i)));
        flush();
        return ok_;
    }

  private:
    void raw(uint8_t b) {
        buffer_.push_back(b);
        if (buffer_.size() >= kChunk) flush();
    }
    void flush() {
        if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    const CheckpointSink& sink_;
    std::vector<uint8_t> buffer_;
    StreamHash hash_;
    bool ok_ = true;
};

class Reader {
  public:
    explicit Reader(const CheckpointSource& source) : source_(source), buffer_(kChunk) {}

    // After the stream ended early every read gives 0 and ended() says so.
    bool ended() const { return ended_; }
    uint8_t byte() {
        const uint8_t b = raw();
        if (!ended_) hash_.add(b);
        return b;
    }
    uint64_t number(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
        return v;
    }
    // False when the number runs past 64 bits.
    bool varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = byte();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return shift < 63 || b <= 1;
        }
        return false;
    }
    // The hash stored after the bytes read so far is theirs, and nothing follows it.
    bool hashMatches() {
        const uint64_t digest = hash_.digest();
        uint64_t stored = 0;
        for (int i = 0; i < 8; ++i) stored |= static_cast<uint64_t>(raw()) << (8 * i);
        return !ended_ && stored == digest && !fill();
    }

  private:
    bool fill() {
        if (next_ < end_) return true;
        if (atEnd_) return false;
        next_ = 0;
        end_ = std::min(source_(buffer_.data(), buffer_.size()), buffer_.size());
        atEnd_ = end_ == 0;
        return !atEnd_;
    }
    uint8_t raw() {
        if (ended_ || !fill()) {
            ended_ = true;
            return 0;
        }
        return buffer_[next_++];
    }

    const CheckpointSource& source_;
    std::vector<uint8_t> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool ended_ = false;
    StreamHash hash_;
};

void writeMove(Writer& w, const Move& m) {
    w.byte(m.src);
    w.byte(m.dst);
    w.byte(m.count);
}

Move readMove(Reader& r) {
    Move m;
    m.src = r.byte();
    m.dst = r.byte();
    m.count = r.byte();
    return m;
}

// A table's size in MiB, or in KiB where that is not whole; buckets are of one cache line.
std::string sizeText(uint64_t buckets) {
    const uint64_t kib = buckets * 64 / 1024;
    return kib % 1024 == 0 ? std::to_string(kib / 1024) + " MiB" : std::to_string(kib) + " KiB";
}

const char kEndsEarly[] = "the checkpoint ends early";
const char kDamaged[] = "the checkpoint is damaged";

// The question a checkpoint answers; an empty string when it is the search's.
std::string readQuestion(Reader& r, const ShortestSearch::Impl& s) {
    char magic[sizeof kMagic];
    for (char& c : magic) c = static_cast<char>(r.byte());
    if (r.ended() || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return "not a checkpoint of a shortest-line search";
    const auto version = static_cast<uint32_t>(r.number(4));
    if (r.ended()) return kEndsEarly;
    if (version != kVersion)
        return "a checkpoint of format " + std::to_string(version) + "; this program reads " +
               std::to_string(kVersion);
    const int goal = r.byte();
    const int colors = r.byte();
    const int rows = r.byte();
    const int remaining = r.byte();
    const int fixed = r.byte();
    if (r.ended()) return kEndsEarly;
    if (goal != static_cast<int>(s.goal_))
        return "a checkpoint of another question (shortest line or any line)";
    if (colors != s.root_.colors() || rows != s.root_.rows())
        return "a checkpoint of another level";
    bool same = fixed == s.fixed_;
    for (int i = 1; i <= fixed; ++i) {
        const Move m = readMove(r);
        same = same && m.src == s.line_.moves[i].src && m.dst == s.line_.moves[i].dst &&
               m.count == s.line_.moves[i].count;
    }
    for (int i = 0; i < colors; ++i) same = same && r.number(8) == s.root_.word(i);
    for (int i = 0; i < colors; ++i) same = same && r.byte() == s.root_.height(i);
    const PositionKey key = s.keys_.key();
    same = same && r.number(8) == key.index;
    same = same && r.number(8) == key.check;
    if (r.ended()) return kEndsEarly;
    if (!same) return "a checkpoint of another position or other moves made";
    if (remaining != s.remaining_)
        return "a checkpoint for a moves limit of " + std::to_string(fixed + remaining) + ", not " +
               std::to_string(s.fixed_ + s.remaining_);
    const uint64_t buckets = r.number(8);
    if (r.ended()) return kEndsEarly;
    const uint64_t ours = s.table_.bucketCount();
    if (buckets != ours) {
        return "a checkpoint of a table of " + sizeText(buckets) + "; this search's table takes " +
               sizeText(ours) + " (see its memory)";
    }
    return {};
}

// The line read, where it replays from the root to the solution within the limit.
bool readLine(Reader& r, const ShortestSearch::Impl& s, ShortestLine& line) {
    line.length = r.byte();
    if (line.length == 0) return true;
    if (line.length <= s.fixed_ || line.length > s.fixed_ + s.remaining_) return false;
    PackedPosition p = s.root_;
    for (int i = 1; i <= s.fixed_; ++i) line.moves[i] = s.line_.moves[i];
    for (int i = s.fixed_ + 1; i <= line.length; ++i) {
        line.moves[i] = readMove(r);
        const Move& m = line.moves[i];
        if (m.src < 1 || m.src > p.colors() || m.dst < 1 || m.dst > p.colors() || m.count < 1 ||
            m.count > 2)
            return false;
        const PackedMove packed = toPackedMove(m);
        if (!p.allows(packed)) return false;
        p.apply(packed);
    }
    return p.solved();
}

// The table's entries; false when the records are not well formed.
bool readTable(Reader& r, TranspositionTable& table) {
    const uint64_t buckets = table.bucketCount();
    uint64_t next = 0;
    uint64_t entries = 0;
    uint64_t words[TranspositionTable::kWays];
    for (;;) {
        uint64_t skip = 0;
        if (!r.varint(skip)) return false;
        const int count = r.byte();
        if (r.ended()) return false;
        if (count == 0) {
            if (skip != 0) return false;
            break;
        }
        if (count > TranspositionTable::kWays || skip >= buckets - next) return false;
        for (int i = 0; i < count; ++i) words[i] = r.number(8);
        if (r.ended() || !table.restore(next + skip, words, count)) return false;
        next += skip + 1;
        entries += static_cast<uint64_t>(count);
    }
    return r.number(8) == entries && !r.ended();
}

}  // namespace

bool writeCheckpoint(const ShortestSearch::Impl& s, const CheckpointSink& sink) {
    Writer w(sink);
    for (const char c : kMagic) w.byte(static_cast<uint8_t>(c));
    w.number(kVersion, 4);
    w.byte(static_cast<uint8_t>(s.goal_));
    w.byte(static_cast<uint8_t>(s.root_.colors()));
    w.byte(static_cast<uint8_t>(s.root_.rows()));
    w.byte(static_cast<uint8_t>(s.remaining_));
    w.byte(static_cast<uint8_t>(s.fixed_));
    for (int i = 1; i <= s.fixed_; ++i) writeMove(w, s.line_.moves[i]);
    for (int i = 0; i < s.root_.colors(); ++i) w.number(s.root_.word(i), 8);
    for (int i = 0; i < s.root_.colors(); ++i) w.byte(static_cast<uint8_t>(s.root_.height(i)));
    const PositionKey key = s.keys_.key();
    w.number(key.index, 8);
    w.number(key.check, 8);
    w.number(s.table_.bucketCount(), 8);

    w.byte(static_cast<uint8_t>(std::min(s.lowerBound_, kUnsolvable)));
    const int length = s.line_.length > s.fixed_ ? s.line_.length : 0;
    w.byte(static_cast<uint8_t>(length));
    for (int i = s.fixed_ + 1; i <= length; ++i) writeMove(w, s.line_.moves[i]);

    uint64_t next = 0;
    uint64_t entries = 0;
    uint64_t words[TranspositionTable::kWays];
    for (std::size_t b = 0; b < s.table_.clearedBuckets(); ++b) {
        const int count = s.table_.entriesOf(b, words);
        if (count == 0) continue;
        w.varint(b - next);
        w.byte(static_cast<uint8_t>(count));
        for (int i = 0; i < count; ++i) w.number(words[i], 8);
        next = b + 1;
        entries += static_cast<uint64_t>(count);
    }
    w.varint(0);
    w.byte(0);
    w.number(entries, 8);
    return w.finish();
}

std::string resumeFromCheckpoint(ShortestSearch::Impl& s, const Game& g, ShortestGoal goal,
                                 const CheckpointSource& source) {
    // The first start sets up the root, its keys and the table for its level, which the
    // checkpoint's question is checked against.
    s.start(g, goal);
    Reader r(source);
    if (std::string why = readQuestion(r, s); !why.empty()) return why;
    const int lowerBound = r.byte();
    ShortestLine line;
    if (!readLine(r, s, line)) return r.ended() ? kEndsEarly : kDamaged;
    s.table_.clear();
    const bool tableRead = readTable(r, s.table_);
    if (!tableRead || !r.hashMatches()) {
        // A bound from a damaged file could cut the shortest line: none of them stays.
        s.table_.clear();
        s.start(g, goal);
        return r.ended() ? kEndsEarly : kDamaged;
    }
    // Asked again, the table now gives the root's bound as learnt.
    s.start(g, goal);
    s.takeProven(lowerBound, line);
    return {};
}

// What a checkpoint of this question holds: the lower bound after the fixed moves and the best
// line (length 0: none). With a line the first beams have nothing to add.
void ShortestSearch::Impl::takeProven(int lowerBound, const ShortestLine& line) {
    if (outcome_ != ShortestOutcome::searching) return;
    lowerBound_ = std::max(lowerBound_, lowerBound);
    if (line.length > 0 && (line_.length == 0 || line.length < line_.length)) line_ = line;
    if (lowerBound_ > remaining_) {
        finish(ShortestOutcome::noSolution);
        return;
    }
    if (line_.length == 0) return;
    if (goal_ == ShortestGoal::anyLine) {
        finish(ShortestOutcome::lineFound);
    } else if (table_.ready()) {
        endBeams();
    }
}

}  // namespace bt
