// Reading a checkpoint through a plain file descriptor and writing it through QSaveFile.
#include "checkpoint_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace bt {
namespace {

// "path: reason", naming the file once: some of the toolkit's descriptions name it already.
std::string failed(const std::string& path, const std::string& why) {
    return why.find(path) != std::string::npos ? why : path + ": " + why;
}

std::string notRegularFile(mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "a special file";
    return std::string("not a regular file (") + kind + ")";
}

}  // namespace

// A named pipe would block the reader until someone writes to it, so the file is opened
// without blocking and checked before anything is read.
std::string startFromCheckpoint(const std::string& path, ShortestSearch& search, const Game& g) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return failed(path, std::strerror(errno));
        search.start(g);
        return {};
    }
    if (!S_ISREG(info.st_mode)) return failed(path, notRegularFile(info.st_mode));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(path, std::strerror(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(path, notRegularFile(info.st_mode));
    }
    int readError = 0;
    const std::string why =
        search.resume(g, ShortestGoal::shortest, [&](uint8_t* bytes, std::size_t count) {
            for (;;) {
                const ssize_t got = ::read(fd, bytes, count);
                if (got >= 0) return static_cast<std::size_t>(got);
                if (errno == EINTR) continue;
                readError = errno;
                return std::size_t{0};
            }
        });
    ::close(fd);
    if (readError != 0) return failed(path, std::strerror(readError));
    return why.empty() ? why : failed(path, why);
}

// Never written in place: a stop during the write leaves the checkpoint before it whole.
std::string writeCheckpointFile(const std::string& path, const ShortestSearch& search) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return failed(path, notRegularFile(info.st_mode));
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    // Unbuffered, so that every failed write is seen here: commit() ignores a failure of the
    // final flush of a buffered write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, file.errorString().toStdString());
    const bool written = search.saveCheckpoint([&](const uint8_t* bytes, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            const qint64 put = file.write(reinterpret_cast<const char*>(bytes) + done,
                                          static_cast<qint64>(count - done));
            if (put <= 0) return false;
            done += static_cast<std::size_t>(put);
        }
        return true;
    });
    if (!written) {
        const std::string why = file.errorString().toStdString();
        file.cancelWriting();
        return failed(path, why);
    }
    if (!file.commit()) return failed(path, file.errorString().toStdString());
    return {};
}

}  // namespace bt
