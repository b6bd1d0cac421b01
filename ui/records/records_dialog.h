// The window that lists the player's records per level, and the statistics of the numbered deals.
#pragma once

#include <QDialog>

#include "ui/records/record_book.h"

class QLabel;
class QTableWidget;

namespace bt {

// Not modal: it may stay open beside the game. It reads the book each time it is shown.
class RecordsDialog : public QDialog {
    Q_OBJECT

  public:
    explicit RecordsDialog(QWidget* parent = nullptr);

    void showRecords(const RecordBook& book);

  private:
    void showDealStats(const std::optional<DealStats>& stats);

    QTableWidget* table_;
    QTableWidget* dealsTable_;
    QLabel* status_;
};

// The text of the table's last column: the proven minimum, or what is known of it.
QString fewestPossibleText(int level);

}  // namespace bt
