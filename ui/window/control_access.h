// Names and descriptions for assistive technology, and the keyboard's way to every control.
#pragma once

class QWidget;

namespace bt {

// Gives each control of the main window, found by its object name, an accessible name and
// description, and makes it a tab stop. Tab stops take no focus from a mouse click, so that
// the window looks after a click as it did before.
void describeControls(QWidget& form);

// Return or Enter on a focused button, check box or arrow that acts within the window does what
// a click on it does; false when the focus is on none.
bool activateFocusedControl(QWidget& form);

}  // namespace bt
