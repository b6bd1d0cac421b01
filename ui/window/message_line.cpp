// The window's message line: its text, notices that hold back a search's progress, and advice.
#include "ui/window/message_line.h"

#include <QLabel>

#include "ui/controls/text_accessible.h"

namespace bt {

MessageLine::MessageLine(QLabel& label, QObject* parent) : QObject(parent), label_(label) {
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    // A search that stopped meanwhile has said so, which cleared the held progress.
    connect(&noticeTimer_, &QTimer::timeout, this, [this] {
        // Empty means no progress came in during the notice, whose text then stays on the line.
        if (!heldProgress_.empty()) setText(heldProgress_, false);
        heldProgress_.clear();
    });
}

QString MessageLine::text() const {
    return label_.text();
}

void MessageLine::show(std::string_view text) {
    setText(text, false);
}

void MessageLine::showAdvice(std::string_view text) {
    setText(text, true);
}

void MessageLine::dropAdvice(std::string_view replacement) {
    // Replacing the advice also clears the flag, so a second call changes nothing.
    if (advice_) setText(replacement, false);
}

void MessageLine::showNotice(std::string_view text, bool searchRunning) {
    setText(text, false);
    // A further notice restarts the full 3000 ms, and progress already held stays held.
    if (searchRunning) noticeTimer_.start();
}

void MessageLine::showSearchText(std::string_view text) {
    // Stopped and emptied first, or the timeout could put older progress over this text.
    noticeTimer_.stop();
    heldProgress_.clear();
    setText(text, false);
}

void MessageLine::showProgress(std::string_view text) {
    if (noticeTimer_.isActive()) {
        // Only the latest report is kept: of two arriving 1 s and 2 s into a notice, the second
        // appears at 3 s.
        heldProgress_ = text;
        return;
    }
    setText(text, false);
}

void MessageLine::setText(std::string_view text, bool advice) {
    // Set before the signal, so that a slot asking showsAdvice() gets the answer for the new text.
    advice_ = advice;
    const QString before = label_.text();
    label_.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    tellTextChanged(&label_, before, label_.text());
    emit textChanged();
}

}  // namespace bt
