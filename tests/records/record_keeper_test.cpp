// Records and deal statistics: which solves count, what the settings file holds after them, and
// damaged files.
#include "ui/records/record_keeper.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "core/deal.h"
#include "core/game_view.h"
#include "core/level_setup.h"
#include "core/move_list.h"
#include "core/move_notation.h"
#include "core/puzzle.h"
#include "core/shortest/shortest_search.h"
#include "ui/records/records_dialog.h"

namespace {

constexpr const char* kShortestLevel1 = "1-3-2 2-1-2 3-2-2 1-2-1 3-1-2 2-3-2 1-2-1";
const QDate kDay1(2026, 3, 1);
const QDate kDay2(2026, 3, 2);
const QDate kDay3(2026, 3, 3);

bt::Game freshGame(int level, uint32_t deal = 0) {
    bt::Game g;
    bt::NullView view;
    bt::setUpLevel(g, view, level, deal);
    g.maxMoves = 20;  // room for a line longer than the shortest; the keeper never asks
    return g;
}

std::vector<bt::Move> movesOf(const char* line) {
    return bt::parseMoves(line).moves;
}

// The shortest line from the game's position, its fixed moves first.
std::vector<bt::Move> shortestFrom(const bt::Game& g) {
    bt::ShortestSearch search(std::size_t{16} << 20);
    search.start(g);
    while (search.run() == bt::ShortestOutcome::searching) {
    }
    if (search.outcome() != bt::ShortestOutcome::shortest) return {};
    const bt::ShortestLine& line = search.line();
    return {line.moves + 1, line.moves + 1 + line.length};
}

// A line from the start longer than its shortest: the shortest after a first move that lies on
// no shortest line.
std::vector<bt::Move> longerLine(const bt::Game& start, std::size_t shortest) {
    for (int i = 1; i <= start.moveTableSize; ++i) {
        const bt::Move m = start.moveTable[i];
        if (bt::checkPlayerMove(start, m.src, m.dst, m.count) != bt::MoveRule::ok) continue;
        bt::Game g = start;
        bt::commitPlayerMove(g, m.src, m.dst, m.count);
        const std::vector<bt::Move> line = shortestFrom(g);
        if (line.size() > shortest) return line;
    }
    return {};
}

// The player's hand: each move made as the board makes it, told to the keeper; the last
// notice is kept.
struct Player {
    explicit Player(bt::RecordKeeper& k) : keeper(k) {}

    bt::RecordKeeper& keeper;
    bt::Game game = freshGame(1);
    QString notice;

    void play(const std::vector<bt::Move>& line, QDate day) {
        for (const bt::Move& m : line) {
            QCOMPARE(bt::checkPlayerMove(game, m.src, m.dst, m.count), bt::MoveRule::ok);
            bt::commitPlayerMove(game, m.src, m.dst, m.count);
            notice = keeper.playerMoved(game, day, day);
        }
    }
    void restart() {
        game = freshGame(game.level, game.deal);
        keeper.newGame();
    }
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The deal games of a statistics case, one letter a game, each on a deal of level 2 of its own
// (deals 1, 2, ...), played by hand and told to the keeper as the window tells it:
//   S solved in the fewest moves, its par known from the start
//   s solved in the fewest moves, its par never known
//   P solved in the fewest moves, its par known only after the solve
//   L solved in more than the fewest moves
//   2 solved in more than the fewest, all taken back, solved in the fewest
//   u two moves made, then left
//   n left with no move made
//   h one move, a hint, then solved
//   f opened from a file, then solved by hand
//   q two moves, then the program closed (a new keeper goes on)
//   D the deal of the day, solved in the fewest moves
//   l the level's own start, solved
class DealGames {
  public:
    explicit DealGames(const QString& path) : path_(path) { keeper_.emplace(bt::RecordBook(path)); }

    bt::RecordKeeper& keeper() { return *keeper_; }
    QString notice() const { return notice_; }

    static constexpr int kLevel = 2;

    // The deal played, 0 for the level's own start.
    uint32_t play(char kind) {
        keeper_->newGame();
        const uint32_t deal = kind == 'D'   ? bt::dayDeal(kLevel, {2026, 3, 1})
                              : kind == 'l' ? 0u
                                            : ++lastDeal_;
        game_ = freshGame(kLevel, deal);
        const std::vector<bt::Move> line = shortestFrom(game_);
        const int par = static_cast<int>(line.size());
        const std::vector<bt::Move> firstTwo(line.begin(), line.begin() + 2);
        switch (kind) {
            case 's':
                moves(line);
                break;
            case 'P':
                moves(line);
                keeper_->setPar(par);
                break;
            case 'L':
                keeper_->setPar(par);
                moves(longerLine(game_, line.size()));
                break;
            case '2':
                keeper_->setPar(par);
                moves(longerLine(game_, line.size()));
                while (game_.moveNr > 1) bt::takeBack(game_, view_);
                moves(line);
                break;
            case 'u':
                keeper_->setPar(par);
                moves(firstTwo);
                break;
            case 'n':
                keeper_->setPar(par);
                break;
            case 'h':
                keeper_->setPar(par);
                moves({line.front()});
                keeper_->hintAsked();
                moves({line.begin() + 1, line.end()});
                break;
            case 'f':
                keeper_->gameLoaded();
                keeper_->setPar(par);
                moves(line);
                break;
            case 'q':
                moves(firstTwo);
                keeper_.reset();
                keeper_.emplace(bt::RecordBook(path_));
                break;
            default:
                keeper_->setPar(par);
                moves(line);
                break;
        }
        if (kind != 'u' && kind != 'n' && kind != 'q' && !bt::isSolved(game_))
            QTest::qFail("the game is not solved", __FILE__, __LINE__);
        return deal;
    }

  private:
    void moves(const std::vector<bt::Move>& line) {
        for (const bt::Move& m : line) {
            if (bt::checkPlayerMove(game_, m.src, m.dst, m.count) != bt::MoveRule::ok)
                return QTest::qFail("a move the board refuses", __FILE__, __LINE__);
            bt::commitPlayerMove(game_, m.src, m.dst, m.count);
            notice_ = keeper_->playerMoved(game_, kDay1, kDay1);
        }
    }

    QString path_;
    std::optional<bt::RecordKeeper> keeper_;
    bt::Game game_;
    bt::NullView view_;
    uint32_t lastDeal_ = 0;
    QString notice_;
};

bt::DealCounts countsOf(const bt::RecordKeeper& keeper, int level) {
    const std::optional<bt::DealStats> stats = keeper.book().dealBook().read();
    return stats ? stats->levels[static_cast<size_t>(level)]
                 : bt::DealCounts{-1, -1, -1, -1, -1, -1};
}

QString countsText(const bt::DealCounts& c) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(c.played)
        .arg(c.solved)
        .arg(c.fewest)
        .arg(c.streak)
        .arg(c.longestStreak)
        .arg(c.daysSolved);
}

}  // namespace

class RecordKeeperTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

  private slots:
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("records.ini"));
        QFile::remove(path_);
    }

    // A first solve is kept; a better one replaces it; a worse or an equal one leaves the
    // record and its date alone.
    void firstBetterWorseAndEqualSolves() {
        const std::vector<bt::Move> shortest = shortestFrom(freshGame(2));
        QCOMPARE(shortest.size(), 15u);
        const std::vector<bt::Move> longer = longerLine(freshGame(2), shortest.size());
        QVERIFY(longer.size() > 15);
        const int n = static_cast<int>(longer.size());
        bt::RecordKeeper keeper{bt::RecordBook(path_)};
        Player player(keeper);
        player.game = freshGame(2);

        struct Solve {
            std::vector<bt::Move> line;
            QDate day;
            QString notice;
            int kept;
            QDate keptDay;
        };
        const Solve solves[] = {
            {longer, kDay1,
             QStringLiteral("new best for level 2: %1 moves; the fewest possible is 15").arg(n), n,
             kDay1},
            {shortest, kDay2,
             QStringLiteral("new best for level 2: 15 moves; the fewest possible is 15"), 15,
             kDay2},
            {longer, kDay3, QString(), 15, kDay2},
            {shortest, kDay3, QString(), 15, kDay2},
        };
        for (const Solve& s : solves) {
            player.restart();
            player.play(s.line, s.day);
            QVERIFY(bt::isSolved(player.game));
            QCOMPARE(player.notice, s.notice);
            const std::optional<bt::Records> records = keeper.book().read();
            QVERIFY(records.has_value());
            QVERIFY((*records)[2].has_value());
            QCOMPARE((*records)[2]->moves, s.kept);
            QCOMPARE((*records)[2]->date, s.keptDay);
            QVERIFY(!(*records)[1].has_value());
        }
        QSettings file(path_, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("records/level2/moves")).toString(),
                 QStringLiteral("15"));
        QCOMPARE(file.value(QStringLiteral("records/level2/date")).toString(),
                 QStringLiteral("2026-03-02"));
    }

    // Help of any kind since the game began keeps the solve out of the records, until a new
    // game; moves taken back and made again by the player are still the player's.
    void onlyOwnMovesCount_data() {
        QTest::addColumn<QString>("help");
        QTest::addColumn<bool>("kept");
        for (const char* help : {"hint", "search", "file", "foreign move"})
            QTest::newRow(help) << QString::fromLatin1(help) << false;
        QTest::newRow("take-backs") << QStringLiteral("take-backs") << true;
        QTest::newRow("hint, then a new game") << QStringLiteral("hint, then a new game") << true;
    }
    void onlyOwnMovesCount() {
        QFETCH(QString, help);
        QFETCH(bool, kept);
        bt::RecordKeeper keeper{bt::RecordBook(path_)};
        Player player(keeper);
        player.restart();
        const std::vector<bt::Move> line = movesOf(kShortestLevel1);
        player.play({line.begin(), line.begin() + 3}, kDay1);
        bt::NullView view;
        if (help == QLatin1String("hint")) {
            keeper.hintAsked();
        } else if (help == QLatin1String("search")) {
            keeper.searchUsed();
        } else if (help == QLatin1String("file")) {
            keeper.gameLoaded();
        } else if (help == QLatin1String("hint, then a new game")) {
            keeper.hintAsked();
            player.restart();
            player.play({line.begin(), line.begin() + 3}, kDay1);
        } else if (help == QLatin1String("foreign move")) {
            // A game whose first moves were made with no word to the keeper, as a search or a
            // file puts them in the list.
            player.restart();
            for (int i = 0; i < 3; ++i)
                bt::commitPlayerMove(player.game, line[i].src, line[i].dst, line[i].count);
        } else {
            bt::takeBack(player.game, view);
            bt::takeBack(player.game, view);
            player.play({line.begin() + 1, line.begin() + 3}, kDay1);
        }
        player.play({line.begin() + 3, line.end()}, kDay1);
        QVERIFY(bt::isSolved(player.game));
        QCOMPARE(!player.notice.isEmpty(), kept);
        const std::optional<bt::Records> records = keeper.book().read();
        QVERIFY(records.has_value());
        QCOMPARE((*records)[1].has_value(), kept);
    }

    // A file that cannot be read, or whose records do not parse, shows no records and is
    // never written: its bytes stay as they were after a solve that would set a record.
    void damagedFileIsNeverWritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("moves not a number")
            << QByteArray("[records]\nlevel1\\moves=many\nlevel1\\date=2026-01-01\n");
        QTest::newRow("moves out of range")
            << QByteArray("[records]\nlevel1\\moves=0\nlevel1\\date=2026-01-01\n");
        QTest::newRow("date not a date")
            << QByteArray("[records]\nlevel1\\moves=9\nlevel1\\date=2026-13-45\n");
        QTest::newRow("date missing") << QByteArray("[records]\nlevel2\\moves=20\n");
        QTest::newRow("a list for a number")
            << QByteArray("[records]\nlevel1\\moves=8, 9\nlevel1\\date=2026-01-01\n");
        QTest::newRow("not a settings file")
            << QByteArray("[records\nlevel1\\moves=9\n\xff\xfe\x00\x01garbage", 35);
    }
    void damagedFileIsNeverWritten() {
        QFETCH(QByteArray, bytes);
        writeFile(path_, bytes);
        bt::RecordKeeper keeper{bt::RecordBook(path_)};
        QVERIFY(!keeper.book().read().has_value());
        Player player(keeper);
        player.restart();
        player.play(movesOf(kShortestLevel1), kDay1);
        QCOMPARE(player.notice,
                 QStringLiteral("new best for level 1: 7 moves; the fewest possible is 7 "
                                "(not kept: the records file cannot be read)"));
        QCOMPARE(bytesOf(path_), bytes);
    }

    // A file that cannot be written (its folder is a file) says so, and keeps nothing.
    void unwritableFileSaysSo() {
        writeFile(path_, "not a folder");
        bt::RecordKeeper keeper{bt::RecordBook(path_ + QStringLiteral("/records.ini"))};
        Player player(keeper);
        player.restart();
        player.play(movesOf(kShortestLevel1), kDay1);
        QCOMPARE(player.notice,
                 QStringLiteral("new best for level 1: 7 moves; the fewest possible is 7 "
                                "(not kept: the records file cannot be written)"));
        QCOMPARE(bytesOf(path_), QByteArray("not a folder"));
    }

    // Settings the file holds beside the records survive a new record.
    void otherSettingsSurvive() {
        writeFile(path_, "[other]\nkey=value\n");
        bt::RecordBook book(path_);
        QCOMPARE(book.offer(3, 30, kDay1), bt::RecordBook::Offer::kept);
        QSettings file(path_, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("other/key")).toString(), QStringLiteral("value"));
        QCOMPARE(file.value(QStringLiteral("records/level3/moves")).toInt(), 30);
    }

    // Deal games in a row and the counts of their level after the last is left: played, solved,
    // solved in the fewest, streak, longest streak, deals of the day solved.
    void dealStatistics_data() {
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("counts");
        const char* cases[][2] = {
            {"S", "1 1 1 1 1 0"},      {"s", "1 1 0 1 1 0"},    {"P", "1 1 1 1 1 0"},
            {"L", "1 1 0 1 1 0"},      {"2", "1 1 1 1 1 0"},    {"u", "1 0 0 0 0 0"},
            {"n", "0 0 0 0 0 0"},      {"l", "0 0 0 0 0 0"},    {"lS", "1 1 1 1 1 0"},
            {"Su", "2 1 1 0 1 0"},     {"SnS", "2 2 2 2 2 0"},  {"SSuS", "4 3 3 1 2 0"},
            {"ShS", "3 2 2 1 1 0"},    {"SSfS", "4 3 3 1 2 0"}, {"SSqS", "4 3 3 1 2 0"},
            {"SSSuSS", "6 5 5 2 3 0"}, {"DsD", "3 3 2 3 3 1"},
        };
        for (const auto& c : cases)
            QTest::newRow(c[0]) << QString::fromLatin1(c[0]) << QString::fromLatin1(c[1]);
    }
    void dealStatistics() {
        QFETCH(QString, games);
        QFETCH(QString, counts);
        DealGames player(path_);
        for (const QChar kind : games) {
            player.play(kind.toLatin1());
            if (QTest::currentTestFailed()) return;
        }
        player.keeper().newGame();
        QCOMPARE(countsText(countsOf(player.keeper(), DealGames::kLevel)), counts);
        QCOMPARE(countsText(countsOf(player.keeper(), 3)), QStringLiteral("0 0 0 0 0 0"));
        // A deal's solve never reaches the level records.
        const std::optional<bt::Records> records = player.keeper().book().read();
        QVERIFY(records.has_value());
        QCOMPARE((*records)[DealGames::kLevel].has_value(), games.contains(QLatin1Char('l')));
    }

    // The file's layout, read back by other programs: the counts, the deals played lately with
    // the player's best, the deal of the day solved; and the notice of a deal solved.
    void dealSettingsLayout() {
        DealGames player(path_);
        const uint32_t longDeal = player.play('L');
        const QString longName = QStringLiteral("2-%1").arg(longDeal);
        QVERIFY(player.notice().startsWith("deal " + longName + " solved in "));
        const uint32_t leftDeal = player.play('u');
        const uint32_t dayDeal = player.play('D');
        QCOMPARE(dayDeal, bt::dayDeal(2, {2026, 3, 1}));
        const int dayPar = static_cast<int>(shortestFrom(freshGame(2, dayDeal)).size());
        QCOMPARE(player.notice(),
                 QStringLiteral("deal 2-%1 solved in %2 moves").arg(dayDeal).arg(dayPar));
        const bt::Game longStart = freshGame(2, longDeal);
        const int longer =
            static_cast<int>(longerLine(longStart, shortestFrom(longStart).size()).size());
        QSettings file(path_, QSettings::IniFormat);
        const QString dayName = QStringLiteral("2-%1").arg(dayDeal);
        const std::pair<QString, QString> values[] = {
            {"deals/level2/played", "3"},
            {"deals/level2/solved", "2"},
            {"deals/level2/fewest", "1"},
            {"deals/level2/streak", "1"},
            {"deals/level2/longestStreak", "1"},
            {"deals/level2/daysSolved", "1"},
            {"deals/recent", QStringLiteral("%1 2-%2 %3").arg(longName).arg(leftDeal).arg(dayName)},
            {"deals/best/" + longName, QString::number(longer)},
            {"deals/best/" + dayName, QString::number(dayPar)},
            {"deals/day/2026-03-01/2", QString::number(dayPar)},
        };
        for (const auto& [key, value] : values) QCOMPARE(file.value(key).toString(), value);
        QVERIFY(!file.contains(QStringLiteral("deals/best/2-%1").arg(leftDeal)));
        QVERIFY(!file.contains(QStringLiteral("deals/level1/played")));
        const std::optional<bt::DealStats> stats = player.keeper().book().dealBook().read();
        QVERIFY(stats.has_value());
        QCOMPARE(stats->best(2, longDeal), std::optional<int>(longer));
        QCOMPARE(stats->best(2, leftDeal), std::nullopt);
    }

    // The store keeps the last deals played, one entry a deal: a deal played again moves to the
    // newest end with its best, and the oldest goes with its best.
    void dealStoreIsBounded() {
        const int kept = bt::DealBook::kRecentDeals;
        {
            QSettings file(path_, QSettings::IniFormat);
            QStringList names;
            for (int deal = 1; deal <= kept; ++deal) {
                names.append(QStringLiteral("3-%1").arg(deal));
                file.setValue(QStringLiteral("deals/best/3-%1").arg(deal), 40 + deal % 7);
            }
            file.setValue(QStringLiteral("deals/recent"), names.join(QLatin1Char(' ')));
        }
        bt::DealBook book(path_);
        QCOMPARE(book.played(3, 1), bt::DealBook::Outcome::kept);
        QCOMPARE(book.played(3, 5000), bt::DealBook::Outcome::kept);
        QCOMPARE(book.played(4, 1), bt::DealBook::Outcome::kept);
        const std::optional<bt::DealStats> stats = book.read();
        QVERIFY(stats.has_value());
        QCOMPARE(int(stats->recent.size()), kept);
        const auto name = [](const bt::PlayedDeal& p) {
            return QStringLiteral("%1-%2 %3").arg(p.level).arg(p.deal).arg(p.best);
        };
        QCOMPARE(name(stats->recent.front()), QStringLiteral("3-4 %1").arg(40 + 4 % 7));
        QCOMPARE(name(stats->recent[static_cast<size_t>(kept - 3)]),
                 QStringLiteral("3-1 %1").arg(40 + 1 % 7));
        QCOMPARE(name(stats->recent[static_cast<size_t>(kept - 2)]), QStringLiteral("3-5000 0"));
        QCOMPARE(name(stats->recent.back()), QStringLiteral("4-1 0"));
        QCOMPARE(stats->levels[3].played, 2);
        QCOMPARE(stats->levels[4].played, 1);
        QSettings file(path_, QSettings::IniFormat);
        QVERIFY(!file.contains(QStringLiteral("deals/best/3-2")));
        QVERIFY(!file.contains(QStringLiteral("deals/best/3-3")));
        QCOMPARE(file.value(QStringLiteral("deals/best/3-1")).toInt(), 40 + 1 % 7);
    }

    // Day solves beyond the bound go oldest first; a day's deal solved again keeps its best.
    void daySolvesAreBounded() {
        bt::DealBook book(path_);
        const int kept = bt::DealBook::kDaySolves;
        const QDate first(2020, 1, 1);
        {
            QSettings file(path_, QSettings::IniFormat);
            for (int i = 0; i < kept; ++i)
                file.setValue(
                    QStringLiteral("deals/day/%1/2").arg(first.addDays(i).toString(Qt::ISODate)),
                    20);
        }
        const QDate last = first.addDays(kept - 1);
        QCOMPARE(book.solved(2, 77, 18, false, last), bt::DealBook::Outcome::kept);
        QCOMPARE(book.solved(2, 78, 19, false, last.addDays(1)), bt::DealBook::Outcome::kept);
        const std::optional<bt::DealStats> stats = book.read();
        QVERIFY(stats.has_value());
        QCOMPARE(int(stats->days.size()), kept);
        QCOMPARE(stats->days.front().date, first.addDays(1));
        QCOMPARE(stats->days[static_cast<size_t>(kept - 2)].moves, 18);
        QCOMPARE(stats->days.back().date, last.addDays(1));
        QCOMPARE(stats->levels[2].daysSolved, 1);
        QCOMPARE(stats->levels[2].solved, 2);
    }

    // A deal statistic that does not parse damages the whole file as a record does: no record,
    // no statistic is shown, and nothing is written after a deal game or a level's solve.
    void damagedDealsAreNeverWritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("count not a number") << QByteArray("[deals]\nlevel1\\played=many\n");
        QTest::newRow("count below zero") << QByteArray("[deals]\nlevel2\\streak=-1\n");
        QTest::newRow("a list for a count") << QByteArray("[deals]\nlevel1\\solved=1, 2\n");
        QTest::newRow("recent not a name") << QByteArray("[deals]\nrecent=1-1 1-x\n");
        QTest::newRow("recent beyond the deals") << QByteArray("[deals]\nrecent=1-16777216\n");
        QTest::newRow("recent level 8") << QByteArray("[deals]\nrecent=8-5\n");
        QTest::newRow("recent twice") << QByteArray("[deals]\nrecent=1-1 1-1\n");
        QTest::newRow("best not a number") << QByteArray("[deals]\nrecent=1-1\nbest\\1-1=few\n");
        QTest::newRow("best of no name") << QByteArray("[deals]\nbest\\deal=9\n");
        QTest::newRow("day not a date") << QByteArray("[deals]\nday\\2026-02-30\\1=9\n");
        QTest::newRow("day level 0") << QByteArray("[deals]\nday\\2026-02-03\\0=9\n");
        QTest::newRow("day moves 0") << QByteArray("[deals]\nday\\2026-02-03\\1=0\n");
    }
    void damagedDealsAreNeverWritten() {
        QFETCH(QByteArray, bytes);
        writeFile(path_, bytes);
        DealGames player(path_);
        QVERIFY(!player.keeper().book().read().has_value());
        QVERIFY(!player.keeper().book().dealBook().read().has_value());
        player.play('S');
        QVERIFY(player.notice().endsWith(
            QStringLiteral(" (not kept: the records file cannot be read)")));
        player.play('u');
        player.play('l');
        QVERIFY(player.notice().endsWith(
            QStringLiteral(" (not kept: the records file cannot be read)")));
        player.keeper().newGame();
        QCOMPARE(bytesOf(path_), bytes);
    }

    // Where the fewest moves are not proven, the words claim only the bound.
    void noticeTexts_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("offer");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("fewest");
        using Offer = bt::RecordBook::Offer;
        QTest::newRow("proven") << 3 << 28 << int(Offer::kept)
                                << "new best for level 3: 28 moves; the fewest possible is 26"
                                << "26";
        QTest::newRow("bound only")
            << 7 << 95 << int(Offer::kept)
            << "new best for level 7: 95 moves; the fewest possible is at least 85"
            << "at least 85 (best line known: 88)";
        QTest::newRow("not written")
            << 6 << 70 << int(Offer::writeFailed)
            << "new best for level 6: 70 moves; the fewest possible is 68 (not kept: "
               "the records file cannot be written)"
            << "68";
    }
    void noticeTexts() {
        QFETCH(int, level);
        QFETCH(int, moves);
        QFETCH(int, offer);
        QFETCH(QString, notice);
        QFETCH(QString, fewest);
        QCOMPARE(bt::recordNotice(level, moves, static_cast<bt::RecordBook::Offer>(offer)), notice);
        QCOMPARE(bt::fewestPossibleText(level), fewest);
    }
};

QTEST_MAIN(RecordKeeperTest)
#include "record_keeper_test.moc"
