// Records: which solves are kept, what the settings file holds after them, and damaged files.
#include "ui/records/record_keeper.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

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

bt::Game freshGame(int level) {
    bt::Game g;
    bt::NullView view;
    bt::setUpLevel(g, view, level);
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

// A line of the level longer than its shortest: the shortest after a first move that lies on
// no shortest line.
std::vector<bt::Move> longerLine(int level, std::size_t shortest) {
    const bt::Game start = freshGame(level);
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
        game = freshGame(game.level);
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
        const std::vector<bt::Move> longer = longerLine(2, shortest.size());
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
            << "new best for level 7: 95 moves; the fewest possible is at least 83"
            << "at least 83 (best line known: 88)";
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
