// The small dialog that chooses a deal: a level, a deal number or the deal of the day.
#include "ui/window/deal_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/deal.h"
#include "core/level_table.h"

namespace bt {

namespace {

// Turns typed text into a level and a deal number, and offers both in a dialog. readDealInput does
// the checking and returns a failure as words. DealDialog::accept either shows those words and
// stays open, or closes and emits dealChosen. While the day box is ticked, showDayDeal fills the
// disabled number field, so accept reads the same field either way.
const std::string kRange = "from 1 to " + std::to_string(kMaxDeal);

// Digits only, at most 8 of them: the value then fits in 32 bits.
bool readNumber(const QString& text, uint32_t& value) {
    // Eight digits give at most 99999999, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 8) return false;
    // After a bad character the value holds the digits read so far, so it counts only when true is
    // returned.
    value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        value = value * 10 + static_cast<uint32_t>(c.unicode() - '0');
    }
    return true;
}

// Accepts any length, and empty text too, which the caller rules out first. Checking this apart
// from readNumber lets an overlong number get the range message instead of the digits-only one.
bool allDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

DealInput readDealInput(const QString& typed) {
    DealInput input;
    QString text = typed.trimmed();
    if (text.isEmpty()) {
        input.error = "type a deal number, " + kRange;
        return input;
    }
    // Splits at the first dash: "5-1234567" gives level 5 and leaves "1234567". A second dash
    // stays in the rest and fails the digits check; a leading dash leaves an empty level, which
    // readNumber refuses.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        uint32_t level = 0;
        if (!readNumber(text.left(dash), level) || level < 1 || level > kLevelCount) {
            input.error = "a deal's name is its level, 1 to 7, a dash and its number";
            return input;
        }
        input.level = static_cast<int>(level);
        text = text.mid(dash + 1);
    }
    if (text.isEmpty() || !allDigits(text)) {
        input.error = "the deal number is written in digits only";
        return input;
    }
    if (!readNumber(text, input.deal) || input.deal > kMaxDeal)
        input.error = "the deal number runs " + kRange;
    return input;
}

DealDialog::DealDialog(QWidget* parent, int level, uint32_t deal, QDate today)
    : QDialog(parent), today_(today) {
    setObjectName(QStringLiteral("dealDialog"));
    setWindowTitle(QStringLiteral("Bricktowers deal"));
    setAccessibleName(QStringLiteral("choose a deal"));
    levelBox_ = new QSpinBox(this);
    levelBox_->setObjectName(QStringLiteral("dealLevel"));
    levelBox_->setRange(1, kLevelCount);
    levelBox_->setValue(level);
    numberEdit_ = new QLineEdit(QString::number(deal), this);
    numberEdit_->setObjectName(QStringLiteral("dealNumber"));
    dayBox_ = new QCheckBox(
        QStringLiteral("deal of the day (%1, UTC)").arg(today.toString(Qt::ISODate)), this);
    dayBox_->setObjectName(QStringLiteral("dealOfTheDay"));
    errorLabel_ = new QLabel(this);
    errorLabel_->setObjectName(QStringLiteral("dealError"));
    errorLabel_->setWordWrap(true);
    QPalette red = errorLabel_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    errorLabel_->setPalette(red);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("dealButtons"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&level"), levelBox_);
    form->addRow(QStringLiteral("deal &number"), numberEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(dayBox_);
    layout->addWidget(errorLabel_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &DealDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DealDialog::reject);
    // A new level has a different deal of the day to look up; a number the user typed is left
    // alone.
    connect(levelBox_, &QSpinBox::valueChanged, this, [this] {
        if (dayBox_->isChecked()) showDayDeal();
    });
    connect(dayBox_, &QCheckBox::toggled, this, [this](bool on) {
        numberEdit_->setEnabled(!on);
        if (on) {
            // Must be saved before showDayDeal overwrites the field, as unticking the box puts
            // this text back.
            typedNumber_ = numberEdit_->text();
            showDayDeal();
        } else {
            numberEdit_->setText(typedNumber_);
        }
    });
    // textEdited is emitted for the user's typing but not for setText, so filling the field from
    // code leaves the message standing.
    connect(numberEdit_, &QLineEdit::textEdited, errorLabel_, &QLabel::clear);
    numberEdit_->setFocus();
    numberEdit_->selectAll();
}

void DealDialog::showDayDeal() {
    // Uses the date given at construction, so the deal keeps matching the date in the box's
    // caption even past midnight.
    const DealDate date{today_.year(), today_.month(), today_.day()};
    numberEdit_->setText(QString::number(dayDeal(levelBox_->value(), date)));
}

void DealDialog::accept() {
    const DealInput input = readDealInput(numberEdit_->text());
    if (!input.error.empty()) {
        errorLabel_->setText(QString::fromStdString(input.error));
        numberEdit_->setFocus();
        numberEdit_->selectAll();
        return;
    }
    // A level typed in a deal's name wins over the box: with the box at 3, "5-12" chooses level 5,
    // deal 12.
    const int level = input.level != 0 ? input.level : levelBox_->value();
    // Closes first, so slots directly connected to dealChosen run with the dialog already hidden.
    QDialog::accept();
    emit dealChosen(level, input.deal);
}

}  // namespace bt
