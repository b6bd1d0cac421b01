// The settings file that holds the records and the deal statistics, and whether it is intact.
#include "ui/records/settings_file.h"

#include <QCoreApplication>
#include <QSettings>

#include "ui/records/deal_book.h"
#include "ui/records/record_book.h"

namespace bt {

std::unique_ptr<QSettings> openSettingsFile(const QString& fileName) {
    if (!fileName.isEmpty()) return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    if (QCoreApplication::organizationName().isEmpty()) return nullptr;
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(),
                                       QCoreApplication::applicationName());
}

bool settingsIntact(const QSettings& s) {
    return s.status() == QSettings::NoError && readRecords(s) && readDealStats(s);
}

}  // namespace bt
