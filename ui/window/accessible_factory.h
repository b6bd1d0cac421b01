// Interfaces for assistive technology of the window's own controls, made on Qt's request.
#pragma once

class QWidget;

namespace bt {

// Installs, once per process, the factory that gives the main window, its painted controls, its
// message lines and the help page interfaces of their own; every other control keeps Qt's.
void installAccessibleFactory();
// The buttons of `form` that open a modal window get a press that returns at once.
void replaceModalButtonInterfaces(QWidget& form);

}  // namespace bt
