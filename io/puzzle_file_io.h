// Puzzle files on disk: the image read from a file's first 624 bytes and written atomically.
#pragma once

#include <QString>
#include <string>

#include "core/game_state.h"
#include "io/file_image.h"
#include "io/puzzle_file.h"

namespace bt {

struct FileResult {
    bool ok = true;
    std::string error;  // on failure: the file's path and the system's description
};

// Only regular files, opened without blocking; bytes after the 624th are ignored and a
// shorter file is a failure.
FileResult readFileImage(const QString& path, FileImage& image);
// Only regular files. The old file, if any, is replaced only once the new one is completely
// written; where its folder takes no new file, a writable old file is written in place.
FileResult writeFileImage(const QString& path, const FileImage& image);

// Reads and checks a file; on LoadStatus::loaded the outcome's game replaces the live one.
LoadOutcome loadPuzzleFile(const QString& path, const Game& current);
// Writes the game as it stands; shows nothing on success.
FileResult savePuzzleFile(const QString& path, const Game& g);

}  // namespace bt
