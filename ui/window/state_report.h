// Test hook: mirrors a few lines of the window's state into the file BRICKTOWERS_STATE_FILE
// names, so that a test driving the real program on a real display can follow it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <string>

namespace bt {

class MainWindow;

// The file holds one "name: value" line each for the message line, gameMode, level, moveNr,
// lastMove, searchState, the "show moves" box, animating and the move list (src-dst-count,
// blank-separated). It is replaced as a whole, never written in place, so a reader always sees
// one consistent state.
class StateReport : public QObject {
  public:
    // Null when the environment names no file: the hook is off.
    static StateReport* attach(MainWindow& form);

    // Writes the state if it differs from the last one written. The window calls it whenever
    // its message line changes; a short timer catches the other values.
    void refresh();

  private:
    StateReport(MainWindow& form, QString path);
    std::string snapshot();

    MainWindow& form_;
    const QString path_;
    std::string written_;
    QTimer timer_;
};

}  // namespace bt
