// The settings file that holds the records and the deal statistics, and whether it is intact.
#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace bt {

// An explicit file, or the application's own in the user's scope. Without an organisation name
// (a test or a tool that set none) there is no file: the user's own records are never touched.
std::unique_ptr<QSettings> openSettingsFile(const QString& fileName);

// False for a file that cannot be read or holds a record or a statistic that does not parse:
// nothing is written to such a file, so that nothing the player had is lost by our hand.
bool settingsIntact(const QSettings& s);

}  // namespace bt
