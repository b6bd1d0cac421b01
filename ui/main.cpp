// The program: the main window, then the help window, and the event loop until the window closes.
#include <QApplication>

#include "ui/help/helpform.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bt::Tform1 form1;
    auto* helpform = new bt::Thelpform(&form1);  // goes with the main window
    form1.setHelpForm(helpform);
    form1.show();
    return app.exec();
}
