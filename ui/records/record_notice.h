// The line under the check boxes that tells of a new record, empty and hidden otherwise.
#pragma once

#include <QLabel>

namespace bt {

// It lies in a part of the window where nothing else is drawn: hidden, the window looks as it
// always did; shown, the message line above keeps its own text.
class RecordNotice : public QLabel {
    Q_OBJECT

  public:
    explicit RecordNotice(QWidget* form);

    // An empty text hides the line.
    void say(const QString& text);
};

}  // namespace bt
