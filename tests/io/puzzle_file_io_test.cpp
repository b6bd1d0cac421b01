// Puzzle files on disk: what is read of a file, safe replacing, and the saved games we keep.
#include "io/puzzle_file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "tests/io/puzzle_images.h"

namespace bt {
namespace {

QByteArray imageBytes(const Game& g) {
    const auto bytes = buildPuzzleImage(g).bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kFileBytes);
}

void writeRaw(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PuzzleFileIo : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(PuzzleFileIo, SavedFileIsTheImage) {
    const Game g = test::levelThreeInPlay();
    ASSERT_TRUE(savePuzzleFile(path("a.brtw"), g).ok);
    EXPECT_EQ(readRaw(path("a.brtw")), imageBytes(g));
    const LoadOutcome out = loadPuzzleFile(path("a.brtw"), Game{});
    ASSERT_EQ(out.status, LoadStatus::loaded) << out.message;
    EXPECT_EQ(out.message, "game loaded: a.brtw");
}

TEST_F(PuzzleFileIo, OnlyTheFirst624BytesAreRead) {
    const QByteArray image = imageBytes(test::levelOneSolved());
    writeRaw(path("long.brtw"), image + QByteArray(100, '\xAA'));
    EXPECT_EQ(loadPuzzleFile(path("long.brtw"), Game{}).status, LoadStatus::loaded);

    struct Case {
        const char* name;
        QByteArray data;
        const char* error;  // the end of the description
    } const cases[] = {
        {"short.brtw", image.left(623), "holds only 623 bytes; a puzzle file holds 624"},
        {"empty.brtw", QByteArray(), "holds only 0 bytes; a puzzle file holds 624"},
    };
    for (const Case& c : cases) {
        writeRaw(path(c.name), c.data);
        const LoadOutcome out = loadPuzzleFile(path(c.name), Game{});
        EXPECT_EQ(out.status, LoadStatus::ioError) << c.name;
        EXPECT_FALSE(out.game);
        EXPECT_TRUE(out.message.ends_with(c.error)) << out.message;
    }
    for (const char* name : {"missing.brtw", ""}) {
        const LoadOutcome out = loadPuzzleFile(name[0] != 0 ? path(name) : dir.path(), Game{});
        EXPECT_EQ(out.status, LoadStatus::ioError) << out.message;
        EXPECT_FALSE(out.message.empty());
    }
}

// No failed save may cost the file that was there before.
TEST_F(PuzzleFileIo, FailedSaveKeepsTheOldFile) {
    const QByteArray old = imageBytes(test::levelOneSolved());
    const Game g = test::levelThreeInPlay();

    writeRaw(path("old.brtw"), old);
    EXPECT_FALSE(savePuzzleFile(path("no such folder/old.brtw"), g).ok);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const FileResult onFolder = savePuzzleFile(path("folder"), g);
    EXPECT_FALSE(onFolder.ok);
    EXPECT_FALSE(onFolder.error.empty());
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());

    // A file size limit makes the write itself fail, whoever runs the test.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult tooBig = savePuzzleFile(path("old.brtw"), g);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_TRUE(tooBig.error.starts_with(path("old.brtw").toStdString() + ": ")) << tooBig.error;
    EXPECT_EQ(readRaw(path("old.brtw")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.brtw"});
}

TEST_F(PuzzleFileIo, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder does not stop it";
    const QByteArray old = imageBytes(test::levelOneSolved());
    writeRaw(path("old.brtw"), old);
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(savePuzzleFile(path("old.brtw"), test::levelThreeInPlay()).ok);
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readRaw(path("old.brtw")), old);
}

// The saved games kept as seeds for input tests must stay readable.
TEST(SavedGames, AllLoad) {
    const QDir data(QStringLiteral(PUZZLE_DATA_DIR));
    const QStringList names = data.entryList({"*.brtw"}, QDir::Files);
    EXPECT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const LoadOutcome out = loadPuzzleFile(data.filePath(name), Game{});
        EXPECT_EQ(out.status, LoadStatus::loaded) << name.toStdString() << ": " << out.message;
        EXPECT_EQ(readRaw(data.filePath(name)).size(), kFileBytes) << name.toStdString();
    }
}

}  // namespace
}  // namespace bt
