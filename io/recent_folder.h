// The folder the file dialogs start in: the one a file was last chosen in during this run.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace bt {

// Shared by the open, save and PDF file dialogs. Held in memory only: every run starts in the
// home folder, and the toolkit's own memory of the last folder is never consulted.
class RecentFolder {
  public:
    QString path() const { return path_.isEmpty() ? QDir::homePath() : path_; }
    QString filePath(const QString& fileName) const { return QDir(path()).filePath(fileName); }
    // A file chosen in a dialog; a cancelled dialog (an empty name) changes nothing.
    void remember(const QString& chosenFile) {
        if (!chosenFile.isEmpty()) path_ = QFileInfo(chosenFile).absolutePath();
    }

  private:
    QString path_;
};

}  // namespace bt
