// The player's best result per level, kept in the program's settings file.
#include "ui/records/record_book.h"

#include <QSettings>
#include <memory>

#include "core/game_state.h"
#include "ui/records/settings_file.h"

namespace bt {

namespace {

QString levelGroup(int level) {
    return QStringLiteral("records/level%1").arg(level);
}

// A value that is absent or cannot be a record leaves `record` empty; the answer says whether
// the file still makes sense.
bool readRecord(const QSettings& s, int level, std::optional<Record>& record) {
    const QString group = levelGroup(level);
    const QVariant moves = s.value(group + QStringLiteral("/moves"));
    const QVariant date = s.value(group + QStringLiteral("/date"));
    if (!moves.isValid() && !date.isValid()) return true;
    if (!moves.isValid() || !date.isValid()) return false;
    // A list or a group where a plain value belongs converts to no text at all.
    bool ok = false;
    const int n = moves.toString().toInt(&ok);
    if (!ok || n < 1 || n >= kMoveListSize) return false;
    const QDate d = QDate::fromString(date.toString(), Qt::ISODate);
    if (!d.isValid()) return false;
    record = Record{n, d};
    return true;
}

}  // namespace

std::optional<Records> readRecords(const QSettings& s) {
    Records records;
    for (int level = 1; level <= kLevelCount; ++level)
        if (!readRecord(s, level, records[level])) return std::nullopt;
    return records;
}

std::optional<Records> RecordBook::read() const {
    const std::unique_ptr<QSettings> s = openSettingsFile(fileName_);
    if (!s) return Records{};
    return settingsIntact(*s) ? readRecords(*s) : std::nullopt;
}

RecordBook::Offer RecordBook::offer(int level, int moves, QDate date) {
    if (level < 1 || level > kLevelCount || moves < 1) return Offer::notBetter;
    const std::unique_ptr<QSettings> s = openSettingsFile(fileName_);
    if (!s) return Offer::writeFailed;
    if (!settingsIntact(*s)) return Offer::fileDamaged;
    const std::optional<Records> records = readRecords(*s);
    const std::optional<Record>& best = (*records)[level];
    if (best && best->moves <= moves) return Offer::notBetter;
    const QString group = levelGroup(level);
    s->setValue(group + QStringLiteral("/moves"), moves);
    s->setValue(group + QStringLiteral("/date"), date.toString(Qt::ISODate));
    // Written whole to a new file that then takes the old one's place: a failed write leaves
    // the old file as it was.
    s->sync();
    return s->status() == QSettings::NoError ? Offer::kept : Offer::writeFailed;
}

QString RecordBook::fileName() const {
    const std::unique_ptr<QSettings> s = openSettingsFile(fileName_);
    return s ? s->fileName() : QString();
}

}  // namespace bt
