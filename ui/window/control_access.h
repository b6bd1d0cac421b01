// Names and descriptions for assistive technology, and the keyboard's way to every control.
#pragma once

class QWidget;

namespace bt {

// Gives each control of the main window, found by its object name, an accessible name and
// description, and makes it a tab stop. Tab stops take no focus from a mouse click, so that
// the window looks after a click as it did before.
void describeControls(QWidget& form);

// Return, Enter or Space on a focused control does what a click on it does: a button, a check
// box, an arrow, a picture or the link, or the keyboard's button of a button grid. False when
// the focus is on none of them.
bool activateFocusedControl(QWidget& form);

}  // namespace bt
