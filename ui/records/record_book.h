// The player's best result per level, kept in the program's settings file.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/level_table.h"
#include "ui/records/deal_book.h"

class QSettings;

namespace bt {

struct Record {
    int moves = 0;
    QDate date;
};

// Indexed 1..kLevelCount like the level table; a level never solved has none.
using Records = std::array<std::optional<Record>, kLevelCount + 1>;

// The records live under records/level<N>/moves and records/level<N>/date (an ISO date). A file
// that cannot be read, or holds a record or a deal statistic that does not parse, counts as
// damaged: the book then shows no records and never writes to it, so that nothing the player had
// is lost by our hand. Every call reads the file again: another running copy of the game may have
// written it.
class RecordBook {
  public:
    enum class Offer : uint8_t {
        notBetter,    // a record as good or better is kept
        kept,         // the new record is written
        fileDamaged,  // a new record, not written: the file could not be read
        writeFailed,  // a new record, not written: the file could not be written
    };

    // The settings file of the application's organisation and name, in the user's scope.
    RecordBook() = default;
    // An explicit settings file, for tools and tests.
    explicit RecordBook(QString fileName) : fileName_(std::move(fileName)) {}

    // All records, or nothing when the file is damaged.
    std::optional<Records> read() const;
    // A solve of `level` in `moves` moves on `date`: kept when it beats the level's record.
    Offer offer(int level, int moves, QDate date);
    QString fileName() const;
    // The deal statistics, kept in the same file.
    DealBook dealBook() const { return DealBook(fileName_); }

  private:
    QString fileName_;
};

// The records a settings file holds, or nothing when one of them does not parse.
std::optional<Records> readRecords(const QSettings& s);

}  // namespace bt
