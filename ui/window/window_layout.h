// The main window's fixed layout: where each control stands, its font and colours, and its make.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QWidget;

namespace bt {

class BoardView;
class ButtonGrid;
class EventLabel;
class MovesLimitSelector;
class MovesPanel;
struct Session;

inline constexpr int kFormWidth = 911;
inline constexpr int kFormHeight = 633;

inline const QColor kBlue(0, 0, 255);
inline const QColor kRed(255, 0, 0);
inline const QColor kGray(128, 128, 128);
inline const QColor kSilver(192, 192, 192);

// The window's controls, each named after the control it stands for: tests find them by name.
struct WindowControls {
    EventLabel* logo = nullptr;  // the maker's logo
    QLabel* softwareLabel = nullptr;
    EventLabel* link = nullptr;  // the maker's web address, a link
    EventLabel* openIcon = nullptr;
    EventLabel* saveIcon = nullptr;
    EventLabel* printIcon = nullptr;
    EventLabel* printerSetupIcon = nullptr;
    ButtonGrid* modeButtons = nullptr;  // the four modes
    QLabel* levelsLabel = nullptr;
    ButtonGrid* levelButtons = nullptr;  // the seven levels
    QLabel* movesLimitLabel = nullptr;
    QLabel* movesLimitText = nullptr;  // the moves limit the selector shows
    MovesLimitSelector* movesLimitSelector = nullptr;
    QToolButton* helpButton = nullptr;
    BoardView* board = nullptr;
    MovesPanel* movesPanel = nullptr;
    QLabel* messageLabel = nullptr;
    QGroupBox* ratingGroup = nullptr;
    QButtonGroup* ratingButtons = nullptr;
    QCheckBox* showNumbersBox = nullptr;
    QCheckBox* showMovesBox = nullptr;      // the search's progress on the board
    QCheckBox* shortestLineBox = nullptr;   // go proves the shortest line instead
    QCheckBox* warnWhenStuckBox = nullptr;  // a lost position is said after each move
    QToolButton* resetButton = nullptr;
    QToolButton* backButton = nullptr;
    QToolButton* goButton = nullptr;
    QToolButton* statisticsButton = nullptr;
};

// Sets up `form` (title, size, colour, font) and makes its controls where they stand, in the
// order that gives their stacking and tab order. `address` is the maker's web address.
WindowControls buildWindowControls(QWidget& form, Session& session, const QString& address);

QFont arialFont(int pixelSize, bool bold);
// A disabled control keeps the style's grey text, so that it looks disabled.
void setTextColor(QWidget* w, const QColor& color);
void styleLink(EventLabel* label, const QColor& color, bool bold, bool underline);

}  // namespace bt
