// Reading and writing puzzle files through QFile and QSaveFile.
#include "io/puzzle_file_io.h"

#include <QFile>
#include <QSaveFile>

namespace bt {
namespace {

FileResult failed(const QString& path, const QString& description) {
    return {false, (path + QStringLiteral(": ") + description).toStdString()};
}

}  // namespace

FileResult readFileImage(const QString& path, FileImage& image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failed(path, file.errorString());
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

FileResult writeFileImage(const QString& path, const FileImage& image) {
    const std::array<uint8_t, kFileBytes> data = image.bytes();
    QSaveFile file(path);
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
