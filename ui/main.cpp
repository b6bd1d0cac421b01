// The program: the main, statistics and help windows, and the event loop until the main one closes.
#include <QApplication>

#include "ui/help/helpform.h"
#include "ui/main_window.h"
#include "ui/stat_form.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // They name the settings file, where the player's records are kept.
    QApplication::setOrganizationName(QStringLiteral("bricktowers"));
    QApplication::setOrganizationDomain(QStringLiteral("bricktowers.example.org"));
    QApplication::setApplicationName(QStringLiteral("Bricktowers"));
    bt::Tform1 form1;
    // Both go with the main window.
    auto* statform = new bt::Tstatform(&form1);
    form1.setStatForm(statform);
    auto* helpform = new bt::Thelpform(&form1);
    form1.setHelpForm(helpform);
    form1.show();
    return app.exec();
}
