// The window that lists the player's records: per level the best, its date and the fewest possible.
#include "ui/records/records_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/proven_minimum.h"

namespace bt {

namespace {

enum Column { levelColumn, movesColumn, dateColumn, fewestColumn, columnCount };

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

QString fewestPossibleText(int level) {
    const LevelMinimum least = levelMinimum(level);
    if (least.proven()) return QString::number(least.lowerBound);
    return QStringLiteral("at least %1 (best line known: %2)")
        .arg(least.lowerBound)
        .arg(least.bestLine);
}

RecordsDialog::RecordsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recordsDialog"));
    setWindowTitle(QStringLiteral("Bricktowers records"));
    setAccessibleName(QStringLiteral("records"));
    setAccessibleDescription(
        QStringLiteral("the fewest moves you solved each level in, when, and the fewest possible"));
    table_ = new QTableWidget(kLevelCount, columnCount, this);
    table_->setObjectName(QStringLiteral("recordsTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("level"), QStringLiteral("your best"),
                                       QStringLiteral("date"), QStringLiteral("fewest possible")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAccessibleName(QStringLiteral("records table"));
    table_->setAccessibleDescription(QStringLiteral(
        "one row a level: your best number of moves, its date, the fewest possible"));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("recordsStatus"));
    status_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    resize(560, 330);
}

void RecordsDialog::showRecords(const RecordBook& book) {
    const std::optional<Records> records = book.read();
    for (int level = 1; level <= kLevelCount; ++level) {
        const int row = level - 1;
        const std::optional<Record> best = records ? (*records)[level] : std::nullopt;
        table_->setItem(row, levelColumn, cell(QString::number(level)));
        table_->setItem(row, movesColumn,
                        cell(best ? QString::number(best->moves) : QStringLiteral("-")));
        table_->setItem(row, dateColumn,
                        cell(best ? best->date.toString(Qt::ISODate) : QStringLiteral("-")));
        table_->setItem(row, fewestColumn, cell(fewestPossibleText(level)));
    }
    status_->setText(records ? QStringLiteral("Records are kept in %1").arg(book.fileName())
                             : QStringLiteral("The records file %1 cannot be read: no records are "
                                              "shown, and none are written to it.")
                                   .arg(book.fileName()));
    show();
    raise();
    activateWindow();
}

}  // namespace bt
