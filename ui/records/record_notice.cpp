// The line under the check boxes that tells of a new record, empty and hidden otherwise.
#include "ui/records/record_notice.h"

#include "ui/controls/text_accessible.h"

namespace bt {

RecordNotice::RecordNotice(QWidget* form) : QLabel(form) {
    setObjectName(QStringLiteral("recordnotice"));
    // Below the lower row of check boxes, right of the rating test, to the window's right edge.
    setGeometry(136, 612, 761, 18);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 160));
    setPalette(p);
    hide();
}

void RecordNotice::say(const QString& text) {
    const QString before = this->text();
    setText(text);
    setVisible(!text.isEmpty());
    if (text != before) tellTextChanged(this, before, text);
}

}  // namespace bt
