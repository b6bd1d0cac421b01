// The player's statistics of numbered deals per level, kept beside the records in the settings
// file.
#include "ui/records/deal_book.h"

#include <QSet>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <memory>

#include "core/deal.h"
#include "core/game_state.h"
#include "ui/records/settings_file.h"

namespace bt {

namespace {

// Turns the deal statistics into settings keys and back, and applies each game event to them.
// Reading is strict: one value that does not parse makes the whole result empty, while an absent
// one counts as zero or as no entry. Every event goes through change(), which opens the file,
// reads all statistics into memory, runs the caller's edit, trims the two lists, rewrites the
// whole group and syncs. No statistics are held between calls, so the edits can be small functions
// that touch only the DealStats they are given.
const QString kDeals = QStringLiteral("deals");
const QString kRecent = QStringLiteral("deals/recent");
const QString kBestPrefix = QStringLiteral("deals/best/");
const QString kDayPrefix = QStringLiteral("deals/day/");

QString levelKey(int level, const char* count) {
    return QStringLiteral("deals/level%1/%2").arg(level).arg(QLatin1String(count));
}

// Both the writer and parseName use this spelling, so a name that is written is also one that is
// accepted when read.
QString nameOf(int level, uint32_t deal) {
    return QString::fromStdString(dealName(level, deal));
}

// A count, a number of moves or a level as the file holds it: plain text of digits in range. A
// list or a group where a plain value belongs converts to no text at all.
std::optional<int> number(const QVariant& v, int least, int most) {
    bool ok = false;
    const int n = v.toString().toInt(&ok);
    if (!ok || n < least || n > most) return std::nullopt;
    return n;
}

// Splits at the first dash: "5-1234567" gives level 5 and deal 1234567, with best left at 0 for
// readBest to fill. A missing dash gives index -1 and a leading one 0, so the test below 1 rejects
// both.
std::optional<PlayedDeal> parseName(const QString& name) {
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    if (dash < 1) return std::nullopt;
    bool levelOk = false;
    bool dealOk = false;
    const int level = name.left(dash).toInt(&levelOk);
    const uint32_t deal = name.mid(dash + 1).toUInt(&dealOk);
    if (!levelOk || !dealOk || level < 1 || level > kLevelCount || deal < 1 || deal > kMaxDeal)
        return std::nullopt;
    // One spelling a deal: "05-7" and "5-007" are not names we write.
    if (name != nameOf(level, deal)) return std::nullopt;
    return PlayedDeal{level, deal, 0};
}

// Fills c through pointers to its fields. An absent key leaves the field at its default 0, which
// is what lets writeStats skip levels with nothing counted.
bool readCounts(const QSettings& s, int level, DealCounts& c) {
    const std::pair<const char*, int*> fields[] = {
        {"played", &c.played},
        {"solved", &c.solved},
        {"fewest", &c.fewest},
        {"streak", &c.streak},
        {"longestStreak", &c.longestStreak},
        {"daysSolved", &c.daysSolved},
    };
    for (const auto& [key, field] : fields) {
        const QVariant v = s.value(levelKey(level, key));
        if (!v.isValid()) continue;
        const std::optional<int> n = number(v, 0, std::numeric_limits<int>::max());
        if (!n) return false;
        *field = *n;
    }
    return true;
}

// The order of the names is the order of play, so it is kept as read. A repeated name is refused
// because the other functions count on one entry a deal.
bool readRecent(const QSettings& s, std::vector<PlayedDeal>& recent) {
    const QVariant v = s.value(kRecent);
    if (!v.isValid()) return true;
    if (v.typeId() != QMetaType::QString) return false;
    QSet<QString> seen;
    for (const QString& name : v.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::optional<PlayedDeal> played = parseName(name);
        if (!played || seen.contains(name)) return false;
        seen.insert(name);
        recent.push_back(*played);
    }
    return true;
}

// deals/best/<L>-<N>: a deal the store no longer holds is let go at the next write.
bool readBest(const QSettings& s, const QString& key, DealStats& stats) {
    const std::optional<PlayedDeal> named = parseName(key.mid(kBestPrefix.size()));
    // At least 1, since 0 in PlayedDeal means not solved and is not written.
    const std::optional<int> moves = number(s.value(key), 1, kMoveListSize - 1);
    if (!named || !moves) return false;
    // Needs stats.recent already filled. A best whose deal is not in it matches nothing and is
    // still no error.
    for (PlayedDeal& p : stats.recent)
        if (p.level == named->level && p.deal == named->deal) p.best = *moves;
    return true;
}

// deals/day/<YYYY-MM-DD>/<L>
bool readDay(const QSettings& s, const QString& key, DealStats& stats) {
    // What follows the prefix must be exactly a date and a level. The comparison with
    // QString::number refuses a level such as "05", which would otherwise be a second key for
    // level 5.
    const QStringList parts = key.mid(kDayPrefix.size()).split(QLatin1Char('/'));
    if (parts.size() != 2) return false;
    const QDate date = QDate::fromString(parts[0], Qt::ISODate);
    const std::optional<int> level = number(parts[1], 1, kLevelCount);
    const std::optional<int> moves = number(s.value(key), 1, kMoveListSize - 1);
    if (!date.isValid() || !level || !moves || parts[1] != QString::number(*level)) return false;
    stats.days.push_back(DaySolve{date, *level, *moves});
    return true;
}

// Oldest date first, which change() relies on when it trims from the front.
bool earlier(const DaySolve& a, const DaySolve& b) {
    return a.date != b.date ? a.date < b.date : a.level < b.level;
}

void writeStats(QSettings& s, const DealStats& stats) {
    // Removing a group takes all its subkeys with it, so bests and days that were dropped from
    // stats do not linger in the file. Keys outside the group, such as the records, are untouched.
    s.remove(kDeals);
    for (int level = 1; level <= kLevelCount; ++level) {
        const DealCounts& c = stats.levels[static_cast<size_t>(level)];
        if (c.played == 0 && c.solved == 0 && c.fewest == 0 && c.streak == 0 &&
            c.longestStreak == 0 && c.daysSolved == 0)
            continue;
        s.setValue(levelKey(level, "played"), c.played);
        s.setValue(levelKey(level, "solved"), c.solved);
        s.setValue(levelKey(level, "fewest"), c.fewest);
        s.setValue(levelKey(level, "streak"), c.streak);
        s.setValue(levelKey(level, "longestStreak"), c.longestStreak);
        s.setValue(levelKey(level, "daysSolved"), c.daysSolved);
    }
    QStringList names;
    for (const PlayedDeal& p : stats.recent) {
        names.append(nameOf(p.level, p.deal));
        if (p.best > 0) s.setValue(kBestPrefix + names.back(), p.best);
    }
    if (!names.isEmpty()) s.setValue(kRecent, names.join(QLatin1Char(' ')));
    for (const DaySolve& d : stats.days)
        s.setValue(
            kDayPrefix + d.date.toString(Qt::ISODate) + QLatin1Char('/') + QString::number(d.level),
            d.moves);
}

// Finds the deal's entry or appends a new one at the newest end. The reference points into the
// vector and holds only until entries are added or removed.
PlayedDeal& entryOf(DealStats& stats, int level, uint32_t deal) {
    for (PlayedDeal& p : stats.recent)
        if (p.level == level && p.deal == deal) return p;
    return stats.recent.emplace_back(PlayedDeal{level, deal, 0});
}

void improveBest(DealStats& stats, int level, uint32_t deal, int moves) {
    PlayedDeal& p = entryOf(stats, level, deal);
    // 0 stands for no solve yet, so a plain minimum would stay at 0. Solves in 40, 35 and 50 moves
    // give 40, 35 and 35.
    p.best = p.best == 0 ? moves : std::min(p.best, moves);
}

// An invalid day means the deal was not a deal of the day, and nothing is recorded. A second solve
// for the same date and level can only lower its moves; daysSolved grows only with a new entry.
void solvedOnDay(DealStats& stats, int level, int moves, QDate day) {
    if (!day.isValid()) return;
    for (DaySolve& d : stats.days) {
        if (d.date == day && d.level == level) {
            d.moves = std::min(d.moves, moves);
            return;
        }
    }
    stats.days.push_back(DaySolve{day, level, moves});
    std::sort(stats.days.begin(), stats.days.end(), earlier);
    ++stats.levels[static_cast<size_t>(level)].daysSolved;
}

}  // namespace

std::optional<int> DealStats::best(int level, uint32_t deal) const {
    for (const PlayedDeal& p : recent)
        if (p.level == level && p.deal == deal && p.best > 0) return p.best;
    return std::nullopt;
}

std::optional<DealStats> readDealStats(const QSettings& s) {
    DealStats stats;
    for (int level = 1; level <= kLevelCount; ++level)
        if (!readCounts(s, level, stats.levels[static_cast<size_t>(level)])) return std::nullopt;
    // The recent deals come before the key loop, because readBest attaches each best to an entry
    // that must already exist.
    if (!readRecent(s, stats.recent)) return std::nullopt;
    for (const QString& key : s.allKeys()) {
        if (key.startsWith(kBestPrefix) && !readBest(s, key, stats)) return std::nullopt;
        if (key.startsWith(kDayPrefix) && !readDay(s, key, stats)) return std::nullopt;
    }
    // The day entries arrive in the order of the keys, so the order by date and level is set here.
    std::sort(stats.days.begin(), stats.days.end(), earlier);
    return stats;
}

std::optional<DealStats> DealBook::read() const {
    const std::unique_ptr<QSettings> s = openSettingsFile(fileName_);
    // With no settings to open the answer is empty statistics, as for a player who has not begun;
    // nothing at all is returned only for a damaged file.
    if (!s) return DealStats{};
    return settingsIntact(*s) ? readDealStats(*s) : std::nullopt;
}

DealBook::Outcome DealBook::played(int level, uint32_t deal) {
    return change([&](DealStats& stats) {
        ++stats.levels[static_cast<size_t>(level)].played;
        // A copy, not a reference: the erase below removes the entry itself. Putting the copy back
        // at the end makes the deal the newest and keeps its best.
        const PlayedDeal p = entryOf(stats, level, deal);
        std::erase_if(stats.recent,
                      [&](const PlayedDeal& q) { return q.level == level && q.deal == deal; });
        stats.recent.push_back(p);
    });
}

DealBook::Outcome DealBook::solved(int level, uint32_t deal, int moves, bool inFewest, QDate day) {
    return change([&](DealStats& stats) {
        DealCounts& c = stats.levels[static_cast<size_t>(level)];
        ++c.solved;
        if (inFewest) ++c.fewest;
        ++c.streak;
        // Taken after the streak has grown, so a run that goes from 3 to 4 lifts a longest of 3 to
        // 4 at once.
        c.longestStreak = std::max(c.longestStreak, c.streak);
        improveBest(stats, level, deal, moves);
        solvedOnDay(stats, level, moves, day);
    });
}

// Leaves solved, fewest and the streak alone, as solved() has already counted this game.
DealBook::Outcome DealBook::solvedAgain(int level, uint32_t deal, int moves, QDate day) {
    return change([&](DealStats& stats) {
        improveBest(stats, level, deal, moves);
        solvedOnDay(stats, level, moves, day);
    });
}

DealBook::Outcome DealBook::solvedInFewest(int level) {
    return change([&](DealStats& stats) { ++stats.levels[static_cast<size_t>(level)].fewest; });
}

DealBook::Outcome DealBook::streakEnded(int level) {
    // longestStreak stays, since it was raised with each solve.
    return change([&](DealStats& stats) { stats.levels[static_cast<size_t>(level)].streak = 0; });
}

DealBook::Outcome DealBook::change(const std::function<void(DealStats&)>& edit) {
    const std::unique_ptr<QSettings> s = openSettingsFile(fileName_);
    if (!s) return Outcome::writeFailed;
    // Checked before the edit runs, so a damaged file is left exactly as it is.
    if (!settingsIntact(*s)) return Outcome::fileDamaged;
    DealStats stats = *readDealStats(*s);
    edit(stats);
    // Both lists have their oldest entries in front. With 1001 recent deals the first one goes,
    // and its best with it; the level's counts are separate and do not shrink.
    if (stats.recent.size() > static_cast<size_t>(kRecentDeals))
        stats.recent.erase(stats.recent.begin(),
                           stats.recent.end() - static_cast<std::ptrdiff_t>(kRecentDeals));
    if (stats.days.size() > static_cast<size_t>(kDaySolves))
        stats.days.erase(stats.days.begin(),
                         stats.days.end() - static_cast<std::ptrdiff_t>(kDaySolves));
    writeStats(*s, stats);
    // Written whole to a new file that then takes the old one's place: a failed write leaves
    // the old file as it was.
    s->sync();
    // The status is read after sync(), because setValue alone does not report whether the file
    // could be written.
    return s->status() == QSettings::NoError ? Outcome::kept : Outcome::writeFailed;
}

}  // namespace bt
