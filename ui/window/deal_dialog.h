// The small dialog that chooses a deal: a level, a deal number or the deal of the day.
#pragma once

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace bt {

// What the deal number field holds: a deal, or the words that say what is wrong with it. A
// deal's name ("5-1234567") is taken as well, its level with it; 0 is the level's own start.
struct DealInput {
    int level = 0;  // from a deal's name; 0 when only a number was typed
    uint32_t deal = 0;
    std::string error;  // empty when the text is a deal
};
DealInput readDealInput(const QString& text);

// Pre-filled with the game's level and deal, the number selected. Bad input is answered in the
// dialog, which stays open; only a good choice leaves it, through dealChosen().
class DealDialog : public QDialog {
    Q_OBJECT

  public:
    // `today` is the date (UTC) whose deal of the day the dialog offers.
    DealDialog(QWidget* parent, int level, uint32_t deal, QDate today);

    void accept() override;

  signals:
    void dealChosen(int level, uint32_t deal);

  private:
    void showDayDeal();

    QDate today_;
    QSpinBox* levelBox_;
    QLineEdit* numberEdit_;
    QCheckBox* dayBox_;
    QLabel* errorLabel_;
    QString typedNumber_;  // kept while the deal of the day fills the field
};

}  // namespace bt
