// The player's best result per level, kept in the program's settings file.
#include "ui/records/record_book.h"

#include <QCoreApplication>
#include <QSettings>
#include <memory>

#include "core/game_state.h"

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

std::optional<Records> readAll(const QSettings& s) {
    if (s.status() != QSettings::NoError) return std::nullopt;
    Records records;
    for (int level = 1; level <= kLevelCount; ++level)
        if (!readRecord(s, level, records[level])) return std::nullopt;
    return records;
}

// Without an organisation name (a test or a tool that set none) there is no file: the user's
// own records are never touched by them.
std::unique_ptr<QSettings> openSettings(const QString& fileName) {
    if (!fileName.isEmpty()) return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    if (QCoreApplication::organizationName().isEmpty()) return nullptr;
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(),
                                       QCoreApplication::applicationName());
}

}  // namespace

std::optional<Records> RecordBook::read() const {
    const std::unique_ptr<QSettings> s = openSettings(fileName_);
    return s ? readAll(*s) : Records{};
}

RecordBook::Offer RecordBook::offer(int level, int moves, QDate date) {
    if (level < 1 || level > kLevelCount || moves < 1) return Offer::notBetter;
    const std::unique_ptr<QSettings> s = openSettings(fileName_);
    if (!s) return Offer::writeFailed;
    const std::optional<Records> records = readAll(*s);
    if (!records) return Offer::fileDamaged;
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
    const std::unique_ptr<QSettings> s = openSettings(fileName_);
    return s ? s->fileName() : QString();
}

}  // namespace bt
