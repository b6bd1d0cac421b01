// Puzzle files on disk: what is read of a file, safe replacing, and the saved games we keep.
#include "io/puzzle_file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>

#include "tests/io/puzzle_images.h"

namespace bt {
namespace {

// Saves and loads games in a temporary folder and compares the files byte for byte with the image
// built in memory, the yardstick for a right save. The failure tests provoke real errors of the
// file system, such as short files, a size limit, a locked folder, a pipe and a socket, and check
// both the reported result and what is on disk afterwards. Raw reads and writes bypass the code
// under test, so a mistake there cannot cancel itself out. The last test takes stored games
// instead of fresh ones.
QByteArray imageBytes(const Game& g) {
    const auto bytes = buildPuzzleImage(g).bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kFileBytes);
}

// ASSERT needs a function returning void; a failure leaves this helper only, not the test that
// called it.
void writeRaw(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

// An unreadable file gives an empty array, which then fails the comparison with a 624-byte image.
QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so each starts with its own empty folder, removed
// when the fixture goes.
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
    // 724 bytes: the 100 extra ones must not disturb the load.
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
    // The empty name stands for the folder itself, so a missing file and a path that is no file
    // are both covered.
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
    // The parent folder does not exist, so no file can be created there at all.
    EXPECT_FALSE(savePuzzleFile(path("no such folder/old.brtw"), g).ok);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const FileResult onFolder = savePuzzleFile(path("folder"), g);
    EXPECT_FALSE(onFolder.ok);
    EXPECT_FALSE(onFolder.error.empty());
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());

    // A file size limit makes the write itself fail, whoever runs the test.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write return an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // 100 bytes is less than the 624 of an image. Only the soft limit drops; the hard one stays,
    // so the old value can be set again without privileges.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult tooBig = savePuzzleFile(path("old.brtw"), g);
    // Limit and handler are restored before the checks, so that a failing check cannot leave them
    // in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_TRUE(tooBig.error.starts_with(path("old.brtw").toStdString() + ": ")) << tooBig.error;
    EXPECT_EQ(readRaw(path("old.brtw")), old);
    // The listing also shows that no partly written file stays beside the old one; the folder made
    // above is filtered out.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.brtw"});
}

// Runs `body` as a user without privileges, in a child process when the test runs as root (for
// whom a read-only folder is no obstacle); returns the child's answer, 0..255.
int asUnprivileged(const std::function<int()>& body) {
    // Without root the permissions already bind this process, so no child is needed.
    if (geteuid() != 0) return body();
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(255);
        // _exit skips destructors and exit handlers, so the child does not remove the temporary
        // folder that the parent still uses.
        _exit(body());
    }
    int status = 0;
    // A failed fork or a child ended by a signal also gives 255, which no combination of the
    // answer bits below can equal.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 255;
    return WEXITSTATUS(status);
}

// The folder takes no new file. A writable old file is written in place; a read-only one stays,
// with one error that names the file once.
TEST_F(PuzzleFileIo, ReadOnlyFolder) {
    const QByteArray old = imageBytes(test::levelOneSolved());
    const Game g = test::levelThreeInPlay();
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString writable = path("locked/writable.brtw");
    const QString readOnly = path("locked/read-only.brtw");
    writeRaw(writable, old);
    writeRaw(readOnly, old);
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto exe = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // QTemporaryDir makes its folder for the owner alone. Opened for reading and passing through,
    // it lets the unprivileged child reach the files inside.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), all | exe));
    ASSERT_TRUE(QFile::setPermissions(path("locked"), all | exe));
    // Write permission for everyone, since under root the file belongs to root while the child
    // runs as another user.
    ASSERT_TRUE(QFile::setPermissions(writable, all | write));
    ASSERT_TRUE(QFile::setPermissions(readOnly, all));

    // A failed EXPECT in a child process would not reach the parent's report, so the results
    // travel back as bits of the exit code.
    const int answer = asUnprivileged([&] {
        const FileResult inPlace = savePuzzleFile(writable, g);
        const FileResult refused = savePuzzleFile(readOnly, g);
        const std::string name = readOnly.toStdString();
        // A second search from one place past the first hit finds a repeated name; the error must
        // hold it exactly once.
        const size_t first = refused.error.find(name);
        const bool namedOnce =
            first != std::string::npos && refused.error.find(name, first + 1) == std::string::npos;
        return (inPlace.ok ? 1 : 0) | (refused.ok ? 2 : 0) | (namedOnce ? 4 : 0);
    });
    // The owner may write again before the checks, so the temporary folder can be removed even
    // when one fails.
    QFile::setPermissions(path("locked"), all | exe | QFileDevice::WriteOwner);
    QFile::setPermissions(dir.path(), all | exe | QFileDevice::WriteOwner);
    // 5 is wanted: the writable file saved, the read-only one refused, its name given once.
    EXPECT_EQ(answer, 1 | 4) << "1: written in place, 2: read-only file written, 4: named once";
    EXPECT_EQ(readRaw(writable), imageBytes(g));
    EXPECT_EQ(readRaw(readOnly), old);
    // Hidden files count too, so a leftover temporary file with a leading dot would make three.
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A named pipe or a socket is neither read (a pipe would block the reader until someone writes
// to it) nor replaced by a saved file.
TEST_F(PuzzleFileIo, SpecialFilesAreRefused) {
    const QString pipe = path("pipe.brtw");
    const QString socketPath = path("socket.brtw");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // sun_path is a short fixed array. Strictly less keeps room for the closing zero, which the
    // empty initializer has already set.
    ASSERT_LT(static_cast<size_t>(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), static_cast<size_t>(socketName.size()));
    // bind() creates the socket's entry in the folder; nothing has to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        QString file;
        const char* reason;
        bool (*stillThere)(mode_t);
    } const cases[] = {
        {pipe, "not a regular file (a named pipe)", [](mode_t m) { return S_ISFIFO(m); }},
        {socketPath, "not a regular file (a socket)", [](mode_t m) { return S_ISSOCK(m); }},
    };
    for (const Case& c : cases) {
        // Load and save must give the same text: the path, a colon and the reason.
        const std::string expected = c.file.toStdString() + ": " + c.reason;
        // The load runs on its own thread, so that a blocking open shows as a timeout instead of
        // hanging the test.
        auto opened = std::async(std::launch::async, [&] { return loadPuzzleFile(c.file, {}); });
        if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let a blocked reader go before the test reports it.
            ::close(::open(QFile::encodeName(c.file).constData(), O_WRONLY | O_NONBLOCK));
            // FAIL returns from the test, and the destructor of a future from std::async waits for
            // its thread; a reader still blocked would hang it here.
            FAIL() << "opening " << expected << " blocked";
        }
        const LoadOutcome out = opened.get();
        EXPECT_EQ(out.status, LoadStatus::ioError);
        EXPECT_EQ(out.message, expected);

        const FileResult saved = savePuzzleFile(c.file, test::levelOneSolved());
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, expected);
        struct stat info {};
        // Taken after the refused save: the mode tells whether the path is still a pipe or socket,
        // or was replaced by a regular file.
        ASSERT_EQ(::stat(QFile::encodeName(c.file).constData(), &info), 0);
        EXPECT_TRUE(c.stillThere(info.st_mode)) << expected;
    }
    ::close(sock);
}

// The saved games kept as seeds for input tests must stay readable.
TEST(SavedGames, AllLoad) {
    const QDir data(QStringLiteral(PUZZLE_DATA_DIR));
    const QStringList names = data.entryList({"*.brtw"}, QDir::Files);
    // Without this, a wrong or empty data folder would pass, since the loop would check nothing.
    EXPECT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const LoadOutcome out = loadPuzzleFile(data.filePath(name), Game{});
        EXPECT_EQ(out.status, LoadStatus::loaded) << name.toStdString() << ": " << out.message;
        // Loading alone would accept a longer file, so the exact size is checked separately.
        EXPECT_EQ(readRaw(data.filePath(name)).size(), kFileBytes) << name.toStdString();
        // Saved again, every game is the same file byte for byte, the deal number included.
        ASSERT_TRUE(out.game);
        EXPECT_EQ(readRaw(data.filePath(name)), imageBytes(*out.game)) << name.toStdString();
    }
}

}  // namespace
}  // namespace bt
