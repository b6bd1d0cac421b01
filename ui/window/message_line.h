// The window's message line: its text, notices that hold back a search's progress, and advice.
#pragma once

#include <QObject>
#include <QTimer>
#include <string>
#include <string_view>

class QLabel;

namespace bt {

// Every text the window shows on its message line passes here. Advice (a hint, the wait for
// one, the stuck warning) is about one position: it is taken off the line once the board has
// moved on, so that it never names a move that no longer fits.
class MessageLine : public QObject {
    Q_OBJECT

  public:
    // How long the answer to a command stays on the message line before a running search's
    // progress takes it over again.
    static constexpr int kNoticeMs = 3000;

    explicit MessageLine(QLabel& label, QObject* parent = nullptr);

    QString text() const;
    // A text of its own, replacing whatever the line showed.
    void show(std::string_view text);
    // A text about the position on the board now.
    void showAdvice(std::string_view text);
    bool showsAdvice() const { return advice_; }
    // The board has changed: advice still on the line gives way to `replacement`.
    void dropAdvice(std::string_view replacement);

    // The answer to a command that leaves a running search alone (a cancelled or refused open):
    // the search's progress waits a while behind it.
    void showNotice(std::string_view text, bool searchRunning);
    // The search's own texts: every one but its progress replaces a notice at once.
    void showSearchText(std::string_view text);
    void showProgress(std::string_view text);

  signals:
    void textChanged();

  private:
    void setText(std::string_view text, bool advice);

    QLabel& label_;
    bool advice_ = false;
    QTimer noticeTimer_;        // runs while a notice holds the message line
    std::string heldProgress_;  // the search's progress reported meanwhile
};

}  // namespace bt
