// Reading and writing puzzle files through QFile and QSaveFile.
#include "io/puzzle_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>

namespace bt {
namespace {

// "path: reason", naming the file once: some of the toolkit's descriptions name it already.
FileResult failed(const QString& path, const QString& description) {
    if (description.contains(path)) return {false, description.toStdString()};
    return {false, (path + QStringLiteral(": ") + description).toStdString()};
}

QString notRegularFile(mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "a special file";
    return QStringLiteral("not a regular file (%1)").arg(QLatin1String(kind));
}

}  // namespace

// Only regular files are read. A named pipe would block the reader until someone writes to
// it, so the file is opened without blocking and checked before anything is read; the first
// look by name gives a device or a socket, which cannot even be opened, a plain answer too.
FileResult readFileImage(const QString& path, FileImage& image) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) return failed(path, qt_error_string(errno));
    if (!S_ISREG(info.st_mode)) return failed(path, notRegularFile(info.st_mode));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(path, qt_error_string(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(path, notRegularFile(info.st_mode));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(path, file.errorString());
    }
    std::array<uint8_t, kFileBytes> data{};
    qint64 n = 0;
    while (n < kFileBytes) {
        const qint64 got = file.read(reinterpret_cast<char*>(data.data()) + n, kFileBytes - n);
        if (got < 0) return failed(path, file.errorString());
        if (got == 0) break;
        n += got;
    }
    if (n < kFileBytes)
        return failed(path, QStringLiteral("the file holds only %1 bytes; a puzzle file holds %2")
                                .arg(n)
                                .arg(kFileBytes));
    image = FileImage::fromBytes(data);
    return {};
}

// A new file is written beside the old one and takes its place once complete. Where the folder
// takes no new file but the old file may be written, it is written in place instead. A pipe, a
// socket or a device is left alone: replacing it with a file would destroy it. (A folder is
// never replaced; the toolkit names that case itself.)
FileResult writeFileImage(const QString& path, const FileImage& image) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode) &&
        !S_ISDIR(info.st_mode))
        return failed(path, notRegularFile(info.st_mode));
    const std::array<uint8_t, kFileBytes> data = image.bytes();
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered, so that every failed write is seen here: commit() ignores a failure of the
    // final flush of a buffered write and would put a cut-off file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, file.errorString());
    qint64 n = 0;
    while (n < kFileBytes) {
        const qint64 put =
            file.write(reinterpret_cast<const char*>(data.data()) + n, kFileBytes - n);
        if (put <= 0) {
            const QString why = file.errorString();
            file.cancelWriting();
            return failed(path, why);
        }
        n += put;
    }
    if (!file.commit()) return failed(path, file.errorString());
    return {};
}

LoadOutcome loadPuzzleFile(const QString& path, const Game& current) {
    FileImage image;
    const FileResult read = readFileImage(path, image);
    if (!read.ok) return {LoadStatus::ioError, read.error, std::nullopt};
    return readPuzzleImage(image, current, path.toStdString());
}

FileResult savePuzzleFile(const QString& path, const Game& g) {
    return writeFileImage(path, buildPuzzleImage(g));
}

}  // namespace bt
