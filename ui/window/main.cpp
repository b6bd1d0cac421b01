// The program: the main, statistics and help windows, and the event loop until the main one closes.
#include <QApplication>

#include "ui/help/help_window.h"
#include "ui/stats/statistics_dialog.h"
#include "ui/window/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // They name the settings file, where the player's records are kept.
    QApplication::setOrganizationName(QStringLiteral("bricktowers"));
    QApplication::setOrganizationDomain(QStringLiteral("bricktowers.example.org"));
    QApplication::setApplicationName(QStringLiteral("Bricktowers"));
    bt::MainWindow form1;
    // Both go with the main window.
    auto* statform = new bt::StatisticsDialog(&form1);
    form1.setStatisticsDialog(statform);
    auto* helpform = new bt::HelpWindow(&form1);
    form1.setHelpWindow(helpform);
    form1.show();
    return app.exec();
}
